#pragma once

#include "toolkit/control.h"

enum class TTextAlign : unsigned char { Left, Center, Right };
enum class TTextLayout : unsigned char { Top, Center, Bottom };

// A caption drawn on its parent. With AutoSize it takes the size of its text.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl& parent, const std::wstring& caption = {});

    void SetAutoSize(bool autoSize);
    void SetWordWrap(bool wordWrap);
    void SetAlignment(TTextAlign alignment);
    void SetLayout(TTextLayout layout);
    // Draws on the parent's picture instead of filling its own colour first.
    void SetTransparent(bool transparent);
    // An ampersand marks the next letter, as in menus.
    void SetShowAccelChar(bool show);

    void Paint(HDC dc) override;

protected:
    void TextChanged() override { AdjustSize(); }
    void FontChanged() override;

private:
    UINT DrawFlags() const;
    void AdjustSize();

    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    TTextAlign alignment_ = TTextAlign::Left;
    TTextLayout layout_ = TTextLayout::Top;
};

#pragma once

#include "toolkit/control.h"

enum class TBevel : unsigned char { None, Lowered, Raised };

// A container with optional bevels and a centred caption.
class TPanel : public TCustomControl {
public:
    explicit TPanel(TWinControl& parent, const std::wstring& caption = {});

    void SetBevels(TBevel outer, TBevel inner = TBevel::None);
    // Room between the bevels and the aligned children.
    void SetBorderWidth(int width);
    bool ShowCaption = true;

    TBounds AlignArea() const override;
    bool CanFocus() const override { return false; }
    void Paint(HDC dc) override;

private:
    int Inset() const;

    TBevel outer_ = TBevel::Raised;
    TBevel inner_ = TBevel::None;
    int borderWidth_ = 0;
};

#pragma once

#include "toolkit/control.h"

// A frame with a caption in its top edge around a group of controls. It may take the focus, so that a derived box
// can answer keys.
class TGroupBox : public TCustomControl {
public:
    explicit TGroupBox(TWinControl& parent, const std::wstring& caption = {});

    // Height of a line of the caption's font.
    int TextHeight() const;
    TBounds AlignArea() const override;
    void Paint(HDC dc) override;
    bool CanFocus() const override;
};

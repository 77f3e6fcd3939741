#pragma once

#include "toolkit/button.h"
#include "toolkit/gdi_handles.h"

// A push button with a picture before its caption, drawn by us so that the picture's margin is exact.
class TBitBtn : public TButton {
public:
    explicit TBitBtn(TWinControl& parent, const std::wstring& caption = {});

    void SetGlyph(TIconHandle glyph, int size);
    // Pixels from the left edge to the picture; -1 centres picture and caption together.
    int Margin = -1;
    int Spacing = 4;
    void SetFlat(bool flat);

    bool DrawItem(DRAWITEMSTRUCT& item) override;

private:
    TIconHandle glyph_;
    int glyphSize_ = 0;
    bool flat_ = false;
};

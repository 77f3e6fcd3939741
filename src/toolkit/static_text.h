#pragma once

#include "toolkit/control.h"

// The system's static text. Like a label with word wrap it takes the size of its text, wrapped at the width that it
// had; unlike a label it is a window of its own, so screen readers and other programs can read it. An ampersand is
// shown as it is.
class TStaticText : public TWinControl {
public:
    explicit TStaticText(TWinControl& parent, const std::wstring& text = {});

protected:
    void TextChanged() override { FitToText(); }
    void FontChanged() override;

private:
    void FitToText();
};

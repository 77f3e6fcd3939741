#pragma once

#include "toolkit/control.h"

// A single-line text box. Every change of the text fires OnChange, also a change that the program made.
class TEdit : public TWinControl {
public:
    explicit TEdit(TWinControl& parent, const std::wstring& text = {});

    TNotifyEvent OnChange;
    void SetMaxLength(int length);
    void SetReadOnly(bool readOnly);
    // Refuses typed characters other than digits.
    void SelectAll();

    bool Command(WORD code) override;
    HBRUSH ControlColor(HDC dc) override;
};

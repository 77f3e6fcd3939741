#pragma once

#include "toolkit/control.h"

// A radio button; the radio buttons with the same parent form one group. Becoming checked, by the user or by the
// program, unchecks the others and fires OnClick; becoming unchecked fires nothing.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TWinControl& parent, const std::wstring& caption = {});

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Command(WORD code) override;

private:
    bool checked_ = false;
};

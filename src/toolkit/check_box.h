#pragma once

#include "toolkit/control.h"

enum class TCheckState : unsigned char { Unchecked = 0, Checked = 1, Grayed = 2 };

// A check box with an optional third, grayed state. Every change of the state fires OnClick, whether the user or
// the program made it.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TWinControl& parent, const std::wstring& caption = {});

    bool AllowGrayed = false;
    TCheckState State() const { return state_; }
    void SetState(TCheckState state);
    bool Checked() const { return state_ == TCheckState::Checked; }
    void SetChecked(bool checked) { SetState(checked ? TCheckState::Checked : TCheckState::Unchecked); }
    void SetFlat(bool flat) { SetStyle(BS_FLAT, flat); }

    bool Command(WORD code) override;

private:
    TCheckState state_ = TCheckState::Unchecked;
};

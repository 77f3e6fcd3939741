#pragma once

#include "toolkit/control.h"
#include "toolkit/form.h"

// A push button. A click sets the form's modal result when it has one; Enter presses the default button and Esc the
// cancel button.
class TButton : public TWinControl {
public:
    explicit TButton(TWinControl& parent, const std::wstring& caption = {});

    TModalResult ModalResult = TModalResult::None;
    bool Default() const { return isDefault_; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return isCancel_; }
    void SetCancel(bool isCancel);
    void SetFlat(bool flat) { SetStyle(BS_FLAT, flat); }

    void Click() override;
    bool Command(WORD code) override;
    // The thick frame of the button that Enter presses.
    void ShowAsDefault(bool shown);

protected:
    TButton(TWinControl& parent, const std::wstring& caption, DWORD style);

private:
    bool isDefault_ = false;
    bool isCancel_ = false;
};

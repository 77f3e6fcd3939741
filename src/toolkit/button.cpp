/*
 * Wraps the system's button and ties it to its form: the form holds the default and cancel
 * buttons, and a click arrives as BN_CLICKED through Command, which calls Click.
 */
#include "toolkit/button.h"

TButton::TButton(TWinControl& parent, const std::wstring& caption) : TButton(parent, caption, BS_PUSHBUTTON) {}

TButton::TButton(TWinControl& parent, const std::wstring& caption, DWORD style)
    : TWinControl(parent, {WC_BUTTONW, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, caption}) {
    TabStop = true;
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool isDefault) {
    isDefault_ = isDefault;
    if (TForm* form = ParentForm()) {
        if (isDefault) {
            form->SetDefaultButton(this);
        } else if (form->DefaultButton() == this) {
            // Cleared only while the form still names this button, so that another button's role
            // survives.
            form->SetDefaultButton(nullptr);
        }
    }
}

void TButton::SetCancel(bool isCancel) {
    isCancel_ = isCancel;
    if (TForm* form = ParentForm()) {
        if (isCancel) {
            form->SetCancelButton(this);
        } else if (form->CancelButton() == this) {
            form->SetCancelButton(nullptr);
        }
    }
}

void TButton::ShowAsDefault(bool shown) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE));
    // Other button types, such as the owner-drawn one, keep their type bits, which BM_SETSTYLE
    // would replace.
    if ((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        SendMessageW(Handle(), BM_SETSTYLE, (style & ~BS_TYPEMASK) | (shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
    }
}

void TButton::Click() {
    // The modal result is set before OnClick runs, so a handler finds it there and may change it.
    if (ModalResult != TModalResult::None) {
        if (TForm* form = ParentForm()) {
            form->SetModalResult(ModalResult);
        }
    }
    TControl::Click();
}

bool TButton::Command(WORD code) {
    if (code == BN_CLICKED) {
        Click();
        return true;
    }
    return false;
}

#include "toolkit/radio_button.h"

TRadioButton::TRadioButton(TWinControl& parent, const std::wstring& caption)
    : TWinControl(parent, {WC_BUTTONW, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, 0, caption}) {
    TabStop = true;
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!checked) {
        return;
    }
    for (const auto& sibling : Parent()->Controls()) {
        if (auto* radio = dynamic_cast<TRadioButton*>(sibling.get()); radio != nullptr && radio != this) {
            radio->SetChecked(false);
        }
    }
    Click();
}

bool TRadioButton::Command(WORD code) {
    if (code == BN_CLICKED) {
        SetChecked(true);
        return true;
    }
    if (code == BN_DOUBLECLICKED) {
        DblClick();
        return true;
    }
    return false;
}

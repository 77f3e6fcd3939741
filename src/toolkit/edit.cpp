#include "toolkit/edit.h"

TEdit::TEdit(TWinControl& parent, const std::wstring& text)
    : TWinControl(parent, {WC_EDITW, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, text}) {
    TabStop = true;
    SetBounds(0, 0, 121, 21);
}

void TEdit::SetMaxLength(int length) {
    SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
}

void TEdit::SetReadOnly(bool readOnly) {
    SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

void TEdit::SelectAll() {
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

bool TEdit::Command(WORD code) {
    if (code == EN_CHANGE) {
        if (OnChange) {
            OnChange(*this);
        }
        return true;
    }
    return false;
}

HBRUSH TEdit::ControlColor(HDC) {
    // A text box keeps the system's window colours.
    return nullptr;
}

/*
 * Wraps the system's drop-down list: the items and the selection live in the window, and the
 * methods ask for them by message. Command turns CBN_SELCHANGE into OnChange.
 */
#include "toolkit/combo_box.h"

TComboBox::TComboBox(TWinControl& parent)
    : TWinControl(parent, {WC_COMBOBOXW, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST}) {
    TabStop = true;
    // For a drop-down combo box the height includes the opened list.
    SetBounds(0, 0, 145, 200);
}

int TComboBox::Add(const std::wstring& item) {
    return static_cast<int>(SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str())));
}

void TComboBox::Clear() {
    SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
}

int TComboBox::Count() const {
    return static_cast<int>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0));
}

std::wstring TComboBox::Item(int index) const {
    const auto length = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // CB_ERR is negative and comes back for an index out of range, which gives an empty text.
    if (length < 0) {
        return {};
    }
    // CB_GETLBTEXT also writes a terminating null, so the buffer has one character more until the
    // resize below.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int TComboBox::ItemIndex() const {
    return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TComboBox::SetDropDownCount(int count) {
    SendMessageW(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(count), 0);
}

bool TComboBox::Command(WORD code) {
    if (code == CBN_SELCHANGE) {
        if (OnChange) {
            OnChange(*this);
        }
        return true;
    }
    return false;
}

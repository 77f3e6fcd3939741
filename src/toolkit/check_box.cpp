/*
 * Keeps the state of a check box itself: BS_3STATE does not change its mark on a click, so Command
 * picks the next state and SetState sends the mark and fires the click.
 */
#include "toolkit/check_box.h"

TCheckBox::TCheckBox(TWinControl& parent, const std::wstring& caption)
    : TWinControl(parent, {WC_BUTTONW, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_3STATE, 0, caption}) {
    TabStop = true;
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetState(TCheckState state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    // Indexed by the value of TCheckState, so both must keep the same order.
    static constexpr WPARAM marks[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};
    SendMessageW(Handle(), BM_SETCHECK, marks[static_cast<int>(state)], 0);
    Click();
}

bool TCheckBox::Command(WORD code) {
    if (code != BN_CLICKED) {
        return false;
    }
    // Unchecked, then grayed when allowed, then checked, and round again.
    switch (state_) {
    case TCheckState::Unchecked:
        SetState(AllowGrayed ? TCheckState::Grayed : TCheckState::Checked);
        break;
    case TCheckState::Checked:
        SetState(TCheckState::Unchecked);
        break;
    case TCheckState::Grayed:
        SetState(TCheckState::Checked);
        break;
    }
    return true;
}

/*
 * Wraps the native up-down control, which itself holds the range, position and increment, so the
 * getters and setters are messages to it. A step by the arrows arrives twice: Notify sees it
 * before the position changes and keeps the direction, then Scrolled sees the finished step and
 * hands that direction to OnClick.
 */
#include "toolkit/up_down.h"

#include "toolkit/edit.h"

TUpDown::TUpDown(TWinControl& parent)
    : TWinControl(parent, {UPDOWN_CLASSW, WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS |
                                              UDS_NOTHOUSANDS}) {
    // A native up-down starts with its range reversed, so that the up arrow would count down.
    SendMessageW(Handle(), UDM_SETRANGE32, 0, 100);
    SetBounds(0, 0, 17, 21);
}

void TUpDown::SetAssociate(TEdit& edit) {
    SendMessageW(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit.Handle()), 0);
}

int TUpDown::Min() const {
    int min = 0;
    SendMessageW(Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&min), 0);
    return min;
}

int TUpDown::Max() const {
    int max = 0;
    SendMessageW(Handle(), UDM_GETRANGE32, 0, reinterpret_cast<LPARAM>(&max));
    return max;
}

void TUpDown::SetRange(int min, int max) {
    SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min), max);
}

int TUpDown::Position() const {
    return static_cast<int>(SendMessageW(Handle(), UDM_GETPOS32, 0, 0));
}

void TUpDown::SetPosition(int position) {
    SendMessageW(Handle(), UDM_SETPOS32, 0, position);
}

void TUpDown::SetIncrement(int increment) {
    UDACCEL step{0, static_cast<UINT>(increment)};
    SendMessageW(Handle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
}

bool TUpDown::Notify(NMHDR& header, LRESULT& result) {
    if (header.code == UDN_DELTAPOS) {
        lastUp_ = reinterpret_cast<NMUPDOWN&>(header).iDelta > 0;
        // FALSE lets the step happen; a nonzero result would cancel it.
        result = FALSE;
        return true;
    }
    return false;
}

bool TUpDown::Scrolled(WORD code) {
    // Releasing the arrow sends SB_ENDSCROLL as well, which must not count as another step.
    if (code == SB_THUMBPOSITION && OnClick) {
        OnClick(*this, lastUp_);
    }
    return true;
}

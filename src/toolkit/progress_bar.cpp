#include "toolkit/progress_bar.h"

TProgressBar::TProgressBar(TWinControl& parent) : TWinControl(parent, {PROGRESS_CLASSW, WS_CHILD | WS_VISIBLE}) {
    SetBounds(0, 0, 150, 16);
}

int TProgressBar::Min() const {
    return static_cast<int>(SendMessageW(Handle(), PBM_GETRANGE, TRUE, 0));
}

int TProgressBar::Max() const {
    return static_cast<int>(SendMessageW(Handle(), PBM_GETRANGE, FALSE, 0));
}

int TProgressBar::Position() const {
    return static_cast<int>(SendMessageW(Handle(), PBM_GETPOS, 0, 0));
}

void TProgressBar::SetRange(int min, int max) {
    SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min), max);
}

void TProgressBar::SetPosition(int position) {
    SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void TProgressBar::StepBy(int delta) {
    SendMessageW(Handle(), PBM_DELTAPOS, static_cast<WPARAM>(delta), 0);
}

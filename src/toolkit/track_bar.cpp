#include "toolkit/track_bar.h"

TTrackBar::TTrackBar(TWinControl& parent, bool vertical)
    : TWinControl(parent, {TRACKBAR_CLASSW, WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS |
                                                static_cast<DWORD>(vertical ? TBS_VERT : TBS_HORZ)}) {
    TabStop = true;
    SendMessageW(Handle(), TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
    SetBounds(0, 0, vertical ? 45 : 150, vertical ? 150 : 45);
}

int TTrackBar::Min() const {
    return static_cast<int>(SendMessageW(Handle(), TBM_GETRANGEMIN, 0, 0));
}

int TTrackBar::Max() const {
    return static_cast<int>(SendMessageW(Handle(), TBM_GETRANGEMAX, 0, 0));
}

int TTrackBar::Position() const {
    return static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0));
}

void TTrackBar::SetRange(int min, int max) {
    SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, min);
    SendMessageW(Handle(), TBM_SETRANGEMAX, TRUE, max);
    // The control keeps the position inside the range, which may move it.
    SendMessageW(Handle(), TBM_SETPOS, TRUE, Position());
    ReportChange();
}

void TTrackBar::SetPosition(int position) {
    SendMessageW(Handle(), TBM_SETPOS, TRUE, position);
    ReportChange();
}

void TTrackBar::SetFrequency(int frequency) {
    SendMessageW(Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(frequency), 0);
}

void TTrackBar::SetLineSize(int size) {
    SendMessageW(Handle(), TBM_SETLINESIZE, 0, size);
}

void TTrackBar::SetPageSize(int size) {
    SendMessageW(Handle(), TBM_SETPAGESIZE, 0, size);
}

void TTrackBar::SetThumbLength(int length) {
    SetStyle(TBS_FIXEDLENGTH, true);
    SendMessageW(Handle(), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(length), 0);
}

void TTrackBar::ReportChange() {
    const int position = Position();
    if (position != reported_) {
        reported_ = position;
        if (OnChange) {
            OnChange(*this);
        }
    }
}

bool TTrackBar::Scrolled(WORD) {
    ReportChange();
    return true;
}

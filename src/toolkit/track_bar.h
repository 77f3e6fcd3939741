#pragma once

#include "toolkit/control.h"

#include <commctrl.h>

// The native slider. Every change of the position fires OnChange, also one that the program made.
class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TWinControl& parent, bool vertical = false);

    int Min() const;
    int Max() const;
    int Position() const;
    void SetRange(int min, int max);
    void SetMin(int min) { SetRange(min, Max()); }
    void SetMax(int max) { SetRange(Min(), max); }
    void SetPosition(int position);
    void SetFrequency(int frequency);
    void SetLineSize(int size);
    void SetPageSize(int size);
    void SetThumbLength(int length);
    // The band of a selected range; off by default.
    void SetShowTicks(bool show) { SetStyle(TBS_NOTICKS, !show); }

    TNotifyEvent OnChange;
    bool Scrolled(WORD code) override;

private:
    void ReportChange();
    int reported_ = 0;
};

#pragma once

#include "toolkit/control.h"

#include <commctrl.h>

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TWinControl& parent);

    int Min() const;
    int Max() const;
    int Position() const;
    void SetRange(int min, int max);
    void SetPosition(int position);
    void StepBy(int delta);
    // One bar instead of blocks.
    void SetSmooth(bool smooth) { SetStyle(PBS_SMOOTH, smooth); }
};

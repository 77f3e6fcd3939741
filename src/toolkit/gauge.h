#pragma once

#include "toolkit/control.h"

// A drawn bar of progress with its percentage.
class TGauge : public TControl {
public:
    explicit TGauge(TWinControl& parent);

    int MaxValue() const { return max_; }
    int Progress() const { return progress_; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    void SetProgress(int value);
    void AddProgress(int delta) { SetProgress(progress_ + delta); }
    // Whole percent, 0 when the range is empty.
    int PercentDone() const;
    COLORREF ForeColor = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF BackColor = GetSysColor(COLOR_WINDOW);
    bool ShowText = true;

    void Paint(HDC dc) override;

private:
    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
};

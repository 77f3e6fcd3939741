#include "toolkit/gauge.h"

#include <algorithm>

TGauge::TGauge(TWinControl& parent) : TControl(&parent) {
    SetBounds(0, 0, 100, 16);
}

void TGauge::SetMinValue(int value) {
    min_ = value;
    max_ = std::max(max_, min_);
    SetProgress(progress_);
    Invalidate();
}

void TGauge::SetMaxValue(int value) {
    max_ = value;
    min_ = std::min(min_, max_);
    SetProgress(progress_);
    Invalidate();
}

void TGauge::SetProgress(int value) {
    value = std::clamp(value, min_, max_);
    if (value != progress_) {
        progress_ = value;
        Invalidate();
    }
}

int TGauge::PercentDone() const {
    return max_ > min_ ? static_cast<int>((static_cast<long long>(progress_ - min_) * 100) / (max_ - min_)) : 0;
}

void TGauge::Paint(HDC dc) {
    RECT rect = ClientRect();
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const int filled =
        max_ > min_
            ? static_cast<int>(static_cast<long long>(rect.right - rect.left) * (progress_ - min_) / (max_ - min_))
            : 0;
    RECT done = rect;
    done.right = rect.left + filled;
    RECT rest = rect;
    rest.left = done.right;
    const TBrush fore = SolidBrush(ForeColor);
    const TBrush back = SolidBrush(BackColor);
    FillRect(dc, &done, fore.Get());
    FillRect(dc, &rest, back.Get());
    if (ShowText) {
        const std::wstring text = std::to_wstring(PercentDone()) + L"%";
        SetBkMode(dc, TRANSPARENT);
        // The text is drawn twice, each time clipped to one side, so that it reads on both colours.
        for (const auto& [part, color] : {std::pair{done, BackColor}, std::pair{rest, ForeColor}}) {
            const int saved = SaveDC(dc);
            IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
            SetTextColor(dc, color);
            RECT all = rect;
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            RestoreDC(dc, saved);
        }
    }
}

#include "toolkit/group_box.h"

TGroupBox::TGroupBox(TWinControl& parent, const std::wstring& caption) : TCustomControl(parent) {
    SetText(caption);
    SetBounds(0, 0, 185, 105);
}

int TGroupBox::TextHeight() const {
    const TWindowDC screen = ClientDC(nullptr);
    const TSelect font(screen.Get().Dc, FontHandle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.Get().Dc, &metrics);
    return metrics.tmHeight;
}

TBounds TGroupBox::AlignArea() const {
    const int top = TextHeight() + 2;
    return {2, top, ClientWidth() - 4, ClientHeight() - top - 2};
}

bool TGroupBox::CanFocus() const {
    return TabStop && TWinControl::CanFocus();
}

void TGroupBox::Paint(HDC dc) {
    const int half = TextHeight() / 2;
    RECT frame = ClientRect();
    frame.top += half;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring caption = Text();
    if (!caption.empty()) {
        RECT text{8, 0, 0, 0};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_CALCRECT);
        text.right += 4;
        const TBrush back = SolidBrush(Color());
        FillRect(dc, &text, back.Get());
        OffsetRect(&text, 2, 0);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, Enabled() ? Font().Color : GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE);
    }
    TCustomControl::Paint(dc);
}

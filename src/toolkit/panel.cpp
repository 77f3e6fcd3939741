/*
 * Paints a panel from the outside in, outer bevel, border, inner bevel, then caption, and reports
 * through AlignArea the space left for aligned children.
 */
#include "toolkit/panel.h"

namespace {

// BF_ADJUST shrinks the caller's `rect` past the edge just drawn, so the next step in Paint starts
// inside it.
void DrawBevel(HDC dc, RECT& rect, TBevel bevel) {
    if (bevel != TBevel::None) {
        DrawEdge(dc, &rect, bevel == TBevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
}

} // namespace

TPanel::TPanel(TWinControl& parent, const std::wstring& caption) : TCustomControl(parent) {
    SetText(caption);
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevels(TBevel outer, TBevel inner) {
    outer_ = outer;
    inner_ = inner;
    Invalidate();
    Realign();
}

void TPanel::SetBorderWidth(int width) {
    borderWidth_ = width;
    Invalidate();
    Realign();
}

// Must match what Paint draws: one pixel per bevel plus the border. One bevel and a border of 3
// give 4, so a 185 x 41 client area leaves 177 x 33.
int TPanel::Inset() const {
    return (outer_ != TBevel::None ? 1 : 0) + (inner_ != TBevel::None ? 1 : 0) + borderWidth_;
}

TBounds TPanel::AlignArea() const {
    const int inset = Inset();
    return {inset, inset, ClientWidth() - 2 * inset, ClientHeight() - 2 * inset};
}

void TPanel::Paint(HDC dc) {
    RECT rect = ClientRect();
    DrawBevel(dc, rect, outer_);
    InflateRect(&rect, -borderWidth_, -borderWidth_);
    DrawBevel(dc, rect, inner_);
    const std::wstring caption = Text();
    if (ShowCaption && !caption.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, Enabled() ? Font().Color : GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    TCustomControl::Paint(dc);
}

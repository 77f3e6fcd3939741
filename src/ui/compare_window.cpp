/*
 * Draws its own copy of a photometric record through the callbacks in links_, so that a later
 * change of the main window's record does not reach the picture until FormShow runs again.
 * Painting ends in DrawCompareDiagram, which fills a square, and CanResize corrects the proposed
 * sizes to suit it.
 */
#include "ui/compare_window.h"

#include <algorithm>

TCompareWin::TCompareWin(TCompareWindowLinks links, TForm* owner) : TForm(owner), links_(std::move(links)) {
    SetStayOnTop(true);
    Position = TFormPosition::ScreenCenter;
    SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = true});
    SetBounds(0, 0, 334, 353);
    SetCaption(L"CompareWin");
    DoubleBuffered = true;
    OnShow = [this](TControl&) { FormShow(); };
    OnResize = [this](TControl&) { Invalidate(); };
    OnCanResize = [this](TControl&, int& width, int& height, bool& resize) { CanResize(width, height, resize); };
}

void TCompareWin::FormShow() {
    if (links_.CurrentRecord) {
        ies_ = links_.CurrentRecord();
    }
    // An empty caption leaves the former one standing.
    const std::wstring caption = links_.FocusedCaption ? links_.FocusedCaption() : std::wstring();
    if (!caption.empty()) {
        SetCaption(caption);
    }
    Invalidate();
}

int TCompareWin::PlaneIndex() const {
    const int plane = links_.PlaneIndex ? links_.PlaneIndex() : 0;
    // The main window may have moved on to another record: its plane 40 does not exist in a copy
    // with 37 angles, which then shows its plane of angle 0.
    if (plane >= 0 && static_cast<std::size_t>(plane) < ies_.HAngles.size()) {
        return plane;
    }
    return IndexOfZeroHPlane(ies_);
}

void TCompareWin::DrawCompareDiagram(HDC dc) {
    if (links_.Draw) {
        const int side = ClientHeight();
        links_.Draw(dc, side, side, ies_, CompareDrawFlags, PlaneIndex());
    }
}

void TCompareWin::DrawCompareDiagram() {
    if (Handle() != nullptr && Visible()) {
        const auto canvas = Canvas();
        DrawCompareDiagram(canvas.Get());
    }
}

void TCompareWin::Paint(HDC dc) {
    DrawCompareDiagram(dc);
}

void TCompareWin::CanResize(int& width, int& height, bool& resize) {
    const int dw = Width() - ClientWidth();
    const int dh = Height() - ClientHeight();
    // One edge alone proposes an unchanged side: that changes nothing, so only a corner resizes.
    resize = width != lastWidth_ && height != lastHeight_;
    // The proposed size includes the frame, the square does not. With a frame of 16 by 39, a
    // proposal of 400 by 420 leaves 384 by 381; the larger side wins and the window becomes 400 by
    // 423.
    if (resize) {
        const int side = std::max(width - dw, height - dh);
        width = dw + side;
        height = dh + side;
        resize = side > 100;
    }
    // Kept after a refusal too, so the next proposal is compared with this one.
    lastWidth_ = width;
    lastHeight_ = height;
}

void TCompareWin::DblClick() {
    if (links_.DiagramWidth) {
        const int side = links_.DiagramWidth() + (Width() - ClientWidth());
        SetBounds(Left(), Top(), side, side);
    }
    TForm::DblClick();
}

void ShowOrRefreshCompareWindow(TCompareWin& window) {
    if (window.Visible()) {
        window.FormShow();
    } else {
        window.Show();
    }
}

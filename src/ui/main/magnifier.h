#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "pictures/diagram_options.h"
#include "toolkit/control.h"

struct TMainParts;
class TCheckBox;
class TPaintBox;
class TTrackBar;

// What the read-out box says for a point of a square diagram picture: the intensity that the distance from the
// centre stands for, and the angle from straight down (+90 to the right, -90 to the left, 180 or -180 above).
struct TReadout {
    double Intensity = 0;
    int Degree = 0;
};

// `half` is half the picture's side, `margin` the room outside the full radius and `scale` the value at the full
// radius.
TReadout ReadoutAt(int x, int y, int half, int margin, double scale);

// How far from the lens centre a lens point at (i, j) takes its pixel, as a factor of its own distance: below 1 the
// lens magnifies, above 1 it shrinks, 1 (refraction 0) shows the picture unchanged. `k` is the refraction slider's
// position: the index is k / 10 + 1.
double LensStretch(bool plus, int radius, int k, int i, int j);

// The lens over the diagram and the intensity read-out under the pointer. Both are drawn straight onto the paint
// box over the snapshot and never change it; a repaint of the paint box removes them until the next move.
class TMagnifier {
public:
    explicit TMagnifier(TMainParts& parts);

    void PaintBoxMouseMove(TShiftState shift, int x, int y);
    // The overlays at a point when the lens or the read-out box is on.
    void ShowReadout(int x, int y);
    // The overlays again where they were last drawn, after a control changed.
    void ShowReadoutAtPrevious() { ShowReadout(previous_.x, previous_.y); }
    void DrawCursorReadout(int x, int y);
    void DrawFishEye(int x, int y, POINT& previous);
    void FishEyeLens(bool plus, int radius, int k, int x, int y, POINT previous);

    // The read-out at a point of the paint box, by the values that the paint box's own diagram published; another
    // picture drawn meanwhile (the compare window, a preview, an export) does not change it.
    TReadout ReadoutAtPaintBox(int x, int y) const;
    POINT PreviousPosition() const { return previous_; }

    void TrackBarAlphaChange();
    void CheckBoxOnClick();
    void CheckBoxPlusClick();
    void CheckBoxFlyClick();
    void PaintBoxArcPaint(HDC dc);

private:
    void RepaintCompareWindow();
    bool FileSelected() const;
    void RepaintFromSnapshot();

    TMainParts& parts_;
    TPaintBox& paintBox_;
    TCheckBox& on_;
    TCheckBox& plus_;
    TCheckBox& link_;
    TCheckBox& fly_;
    TTrackBar& radius_;
    TTrackBar& refraction_;
    TTrackBar& alpha_;
    TPaintBox& arc_;
    POINT previous_{-100, -100};
    int previousRadius_ = 0;
};

// The lens symbol beside the lens's switches: a converging lens for `plus`, else a diverging one.
void DrawLensIcon(HDC dc, int width, int height, bool plus);
// A circular segment on the chord from (cx - w/2, y) to (cx + w/2, y), bulging by h (down for h > 0).
void DrawLensArc(HDC dc, int cx, int y, int w, int h);

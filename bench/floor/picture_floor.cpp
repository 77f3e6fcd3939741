/*
 * Strokes one closed curve on a 1200-pixel surface with plain GDI and encodes a 300-pixel one as
 * PNG, building everything afresh on each call so that setup and release count in the cost.
 */
#include "picture_floor.h"

#include "toolkit/dib_surface.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/png_writer.h"

#include <cmath>
#include <numbers>
#include <vector>

void DrawPictureFloor() {
    TDibSurface large = TDibSurface::Create(1200, 1200);
    const TBrush white = SolidBrush(RGB(255, 255, 255));
    const RECT all{0, 0, 1200, 1200};
    FillRect(large.Dc(), &all, white.Get());
    std::vector<POINT> curve;
    // 901 points for 900 steps: the last repeats the angle of the first and closes the curve at
    // (600, 1000).
    for (int i = 0; i <= 900; ++i) {
        const double a = i * 2 * std::numbers::pi / 900;
        curve.push_back({600 + static_cast<int>(500 * std::sin(a)), 600 + static_cast<int>(400 * std::cos(a))});
    }
    const TPen pen = SolidPen(7, RGB(255, 0, 0));
    const TSelect selected(large.Dc(), pen);
    Polyline(large.Dc(), curve.data(), static_cast<int>(curve.size()));
    TDibSurface small = TDibSurface::Create(300, 300);
    BitBlt(small.Dc(), 0, 0, 300, 300, large.Dc(), 0, 0, SRCCOPY);
    const TEncodedPicture picture = EncodePng(small.Pixels(), {8, false});
    // The asm claims to use the picture, so the encoding cannot be optimised away.
    asm volatile("" : : "g"(&picture) : "memory");
}

/*
 * Draws a fish-eye lens and a box with the intensity and angle at the cursor, straight onto the
 * paint box, over picture parts restored from PictureSnapshot. A mouse move may first drag a
 * slider; then it passes FileSelected and ShowReadout to reach DrawCursorReadout, which calls
 * FishEyeLens and copies the box on last. previous_ and previousRadius_ remember what was drawn,
 * so that the next call can erase it, and so they change only after the drawing. Without a
 * snapshot neither lens nor box is drawn. The free functions at the end draw the icon that shows
 * the lens shape.
 */
#include "ui/main/magnifier.h"

#include "core/number_text.h"
#include "core/text_codes.h"
#include "core/win/shared_state.h"
#include "pictures/compute/diagram_geometry.h"
#include "pictures/picture_pipeline.h"
#include "toolkit/check_box.h"
#include "toolkit/dib_surface.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/list_view.h"
#include "toolkit/paint_box.h"
#include "toolkit/track_bar.h"
#include "ui/compare_window.h"
#include "ui/main/diagram_view.h"
#include "ui/main/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace {

// Measured but never drawn: it sizes the box, so that the box does not change its size with the
// digits under the cursor.
constexpr wchar_t ReadoutTemplate[] = L"Intensity 9 999";

// The snapshot as the lens reads it: its DC, and its pixel rows when it kept them.
struct TLensSource {
    HDC Dc = nullptr;
    // Null selects the slower path through Dc; otherwise it holds at least BytesPerRow * Height
    // bytes, four per pixel.
    const std::uint8_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    int BytesPerRow = 0;
};

// Copies one snapshot pixel into the lens picture; a source outside the snapshot gives black, a destination
// outside the lens nothing.
void CopyLensPixel(const TLensSource& source, TDibSurface& lens, std::uint8_t* lensBits, int dx, int dy, int sx,
                   int sy) {
    // The mirrored loops of FishEyeLens rely on this test: at i == radius the column radius + i
    // equals the lens width, one past the last.
    if (dx < 0 || dy < 0 || dx >= lens.Width() || dy >= lens.Height()) {
        return;
    }
    const bool inside = sx >= 0 && sy >= 0 && sx < source.Width && sy < source.Height;
    if (lensBits != nullptr && source.Bits != nullptr) {
        // The offset is widened before multiplying, so a large row number cannot overflow int.
        std::uint8_t* target = lensBits + static_cast<std::ptrdiff_t>(dy) * lens.Stride() + dx * 4;
        if (inside) {
            const std::uint8_t* from = source.Bits + static_cast<std::ptrdiff_t>(sy) * source.BytesPerRow + sx * 4;
            // Three colour bytes are copied and the fourth byte of the target pixel stays as it
            // was.
            std::copy(from, from + 3, target);
        } else {
            std::fill(target, target + 3, std::uint8_t{0});
        }
        return;
    }
    SetPixelV(lens.Dc(), dx, dy, inside ? GetPixel(source.Dc, sx, sy) : RGB(0, 0, 0));
}

} // namespace

// The distance from the centre is scaled so that the rim, half - margin pixels out, reads `scale`.
// With half 100, margin 10 and scale 900, the point (145, 100) lies 45 of 90 pixels out and reads
// 450 at 90 degrees.
TReadout ReadoutAt(int x, int y, int half, int margin, double scale) {
    const double dx = x - half;
    const double dy = y - half;
    const int radius = half - margin;
    TReadout readout;
    // A margin as large as half leaves no radius to divide by, so the intensity is then 0.
    readout.Intensity = radius == 0 ? 0 : std::nearbyint(std::sqrt(dx * dx + dy * dy) / radius * scale);
    // The arguments are dx, dy and not the usual dy, dx: 0 degrees points straight down on the
    // screen, 90 right, 180 up and -90 left.
    readout.Degree = Nearest(std::atan2(dx, dy) * 180 / std::numbers::pi);
    return readout;
}

// Factor by which the offset (i, j) from the lens centre is multiplied to find the source pixel.
// Below 1 it reads nearer the centre and so enlarges; above 1 it shrinks. With radius 5, k 10 and
// offset (3, 0), plus gives about 0.81 and minus about 1.19, so the pixel 3 out shows the one 2 or
// 4 out. The offset must not be (0, 0), which divides by zero, nor lie beyond the radius, where
// the square roots turn negative.
double LensStretch(bool plus, int radius, int k, int i, int j) {
    const double sign = plus ? 1 : -1;
    // k counts tenths above 1. At k = 0 both angles below are equal, the tangent is 0 and the
    // factor is 1: no distortion.
    const double n = k / 10.0 + 1;
    const double d = std::sqrt(static_cast<double>(i) * i + static_cast<double>(j) * j);
    const double r = radius;
    // On the rim d equals r and c is 0, so the factor is 1 whatever n is, and the lens joins the
    // picture around it without a jump.
    const double c = std::sqrt(1 - (d / r) * (d / r));
    return 1 - sign * (std::sqrt(r * r - d * d) - r) / d * std::tan(std::acos(c) - std::acos(c / n));
}

TMagnifier::TMagnifier(TMainParts& parts)
    : parts_(parts), paintBox_(parts.Window.PaintBox()), on_(Named<TCheckBox>(parts.Window, L"CheckBoxOn")),
      plus_(Named<TCheckBox>(parts.Window, L"CheckBoxPlus")), link_(Named<TCheckBox>(parts.Window, L"CheckBoxLink")),
      fly_(Named<TCheckBox>(parts.Window, L"CheckBoxFly")), radius_(Named<TTrackBar>(parts.Window, L"TrackBarR")),
      refraction_(Named<TTrackBar>(parts.Window, L"TrackBarK")),
      alpha_(Named<TTrackBar>(parts.Window, L"TrackBarAlpha")), arc_(Named<TPaintBox>(parts.Window, L"PaintBoxArc")),
      previousRadius_(radius_.Position()) {
    paintBox_.OnMouseMove = [this](TControl&, TShiftState shift, int x, int y) { PaintBoxMouseMove(shift, x, y); };
    for (TTrackBar* bar : {&radius_, &refraction_, &alpha_}) {
        bar->OnChange = [this](TControl&) { TrackBarAlphaChange(); };
    }
    on_.OnClick = [this](TControl&) { CheckBoxOnClick(); };
    plus_.OnClick = [this](TControl&) { CheckBoxPlusClick(); };
    fly_.OnClick = [this](TControl&) { CheckBoxFlyClick(); };
    arc_.OnPaint = [this](TControl&, HDC dc) { PaintBoxArcPaint(dc); };
    // The lens's own controls follow its switch from the start.
    for (TControl* control : std::initializer_list<TControl*>{&link_, &plus_, &radius_, &refraction_}) {
        control->SetEnabled(on_.Checked());
    }
    alpha_.SetEnabled(fly_.Checked());
}

bool TMagnifier::FileSelected() const {
    const TListView& list = parts_.Window.FolderListView();
    const int index = list.ItemIndex();
    // Rows before Tag do not count as files: with Tag 2, row 1 is refused and row 2 accepted. A
    // negative index is refused whatever Tag holds.
    return index >= 0 && index >= list.Tag;
}

void TMagnifier::PaintBoxMouseMove(TShiftState shift, int x, int y) {
    using S = TShiftState;
    const auto drag = [&](TTrackBar& bar) {
        int& anchor = parts_.Diagram->MagnifierAnchor;
        // Moving the mouse up raises the value: with the anchor at 300, y 250 asks for position
        // 50.
        bar.SetPosition(anchor - y);
        // At an end of the slider the anchor follows the mouse, so that moving back responds at once.
        if (std::abs(anchor - y) > 2 && (bar.Position() == bar.Min() || bar.Position() == bar.Max())) {
            anchor = bar.Position() + y;
        }
    };
    // The lambda reads the anchor through parts_.Diagram, so the null test has to come before
    // either drag.
    if (on_.Checked() && parts_.Diagram != nullptr) {
        // The shift state must match exactly; a further key or button held down stops the drag.
        if (shift == (S::Alt | S::Right)) {
            drag(radius_);
        } else if (shift == (S::Alt | S::Left)) {
            drag(refraction_);
        }
    }
    if (FileSelected()) {
        ShowReadout(x, y);
    }
}

void TMagnifier::ShowReadout(int x, int y) {
    if (on_.Checked() || fly_.Checked()) {
        DrawCursorReadout(x, y);
    }
}

TReadout TMagnifier::ReadoutAtPaintBox(int x, int y) const {
    const TDiagramView::TPublishedScale scale = parts_.Diagram->PaintBoxScale();
    return ReadoutAt(x, y, paintBox_.ClientWidth() / 2, scale.Margin, scale.MaxValue);
}

// Composes the box off screen on a piece of the snapshot large enough for the old and new box,
// then copies it over in one step, so the old box vanishes without flicker. The lens goes to the
// paint box separately, in between.
void TMagnifier::DrawCursorReadout(int x, int y) {
    if (PictureSnapshot == nullptr) {
        return;
    }
    const int width = paintBox_.ClientWidth();
    const LOGFONTW windowFont = FontDescription(parts_.Window.Font());
    const int f = windowFont.lfHeight;
    const TWindowDC screen = ClientDC(nullptr);
    const HDC screenDc = screen.Get().Dc;
    SIZE text{};
    {
        const TSelect font(screenDc, parts_.Window.FontHandle());
        GetTextExtentPoint32W(screenDc, ReadoutTemplate, static_cast<int>(std::size(ReadoutTemplate) - 1), &text);
    }
    // The box follows the font: text 90 wide and 16 high gives a box of 122 by 56.
    const int w = text.cx + std::abs(2 * text.cy);
    const int h = std::abs((7 * text.cy) / 2);

    const int r = on_.Checked() ? radius_.Position() / 2 : 0;
    int dx = r + 16;
    int dy = r + 8;
    if (x + dx + w > width) {
        // Pushes the box back until its right edge meets the paint box edge: with width 400, w
        // 122, x 300 and dx 16 it would end at 438, so dx becomes -22 and it spans 278 to 400.
        dx = width - x - w;
    }
    // The paint box is square: its width serves for the bottom edge too.
    if (y + dy + h > width) {
        dy = width - y - h;
    }
    // Must be read before DrawFishEye, which overwrites previousRadius_ with the new radius.
    const int p = on_.Checked() ? previousRadius_ / 2 : 0;
    RECT before{previous_.x, previous_.y, previous_.x + w, previous_.y + h};
    if (p != 0) {
        // Both rectangles leave out the half radius by which the boxes stand off the cursor, so
        // only its change is added here: from radius 40 to 60, p is 20, r is 30 and the old one
        // moves by -10.
        OffsetRect(&before, p - r, p - r);
    }
    const RECT now{x, y, x + w, y + h};
    RECT both{};
    UnionRect(&both, &before, &now);
    // Only the size of the union is used; its origin is worked out below as sx, sy, with the real
    // box offsets.
    const int uw = both.right - both.left;
    const int uh = both.bottom - both.top + 1;
    const int oldLeft = previous_.x + 16 + p;
    const int oldTop = previous_.y + 8 + p;
    const int sx = std::min(oldLeft, x + dx);
    const int sy = std::min(oldTop, y + dy);

    const TMemoryDC area(CreateCompatibleDC(screenDc));
    const TBitmap areaBitmap(CreateCompatibleBitmap(screenDc, std::max(uw, 1), std::max(uh, 1)));
    if (!area || !areaBitmap) {
        return;
    }
    // Declared after the bitmap and the DC, hence destroyed before them; keep this order.
    const TSelect areaSelected(area.Get(), areaBitmap);
    BitBlt(area.Get(), 0, 0, uw, uh, PictureSnapshot->GetDC(), sx, sy, SRCCOPY);
    // Where the new box lies inside the off-screen piece: 0 if it sets that edge itself, otherwise
    // its distance from the old box.
    const int bx = sx == x + dx ? 0 : std::abs(oldLeft - x - dx);
    const int by = sy == y + dy ? 0 : std::abs(oldTop - y - dy);

    if (fly_.Checked()) {
        const TMemoryDC box(CreateCompatibleDC(screenDc));
        const TBitmap boxBitmap(CreateCompatibleBitmap(screenDc, std::max(w, 1), std::max(h, 1)));
        if (box && boxBitmap) {
            const TSelect boxSelected(box.Get(), boxBitmap);
            const TBrush fill = SolidBrush(GetSysColor(COLOR_INFOBK));
            const TPen outline = SolidPen(1, RGB(0, 0, 0));
            const TSelect brush(box.Get(), fill);
            const TSelect pen(box.Get(), outline);
            Rectangle(box.Get(), 0, 0, w, h);
            if (parts_.State.AlphaBlendAvailable) {
                // One alpha value serves the whole box, 0 being invisible and 255 opaque. The text
                // is drawn after blending, so it stays solid however faint the box is.
                const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha_.Position()), 0};
                AlphaBlend(area.Get(), bx, by, w, h, box.Get(), 0, 0, w, h, blend);
            } else {
                BitBlt(area.Get(), bx, by, w, h, box.Get(), 0, 0, SRCCOPY);
            }
        }
        SetBkMode(area.Get(), TRANSPARENT);
        SetTextColor(area.Get(), GetSysColor(COLOR_WINDOWTEXT));
        LOGFONTW description{};
        description.lfHeight = f;
        description.lfWeight = FW_NORMAL;
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfQuality = DEFAULT_QUALITY;
        wcscpy_s(description.lfFaceName, L"arial");
        const TFont font = MakeFont(description);
        const TSelect fontSelected(area.Get(), font);
        const TReadout readout = ReadoutAtPaintBox(x, y);
        const std::wstring intensity = L" Intensity " + AnsiToWide(FloatToStrGrouped(readout.Intensity));
        const std::wstring degree = L" Degree " + std::to_wstring(readout.Degree);
        // f may be negative, as LOGFONT heights often are, so its size is taken: with f = -12 the
        // two lines start 12 and 24 pixels below the top of the box.
        TextOutW(area.Get(), bx + std::abs(f), by + std::abs(f), intensity.c_str(), static_cast<int>(intensity.size()));
        TextOutW(area.Get(), bx + std::abs(f), by + std::abs(2 * f), degree.c_str(), static_cast<int>(degree.size()));
    }
    if (radius_.Position() > 0 && on_.Checked()) {
        // Comes before the box is copied, because the lens restores its whole surroundings from
        // the snapshot and would wipe out a box already there. It also needs previous_ to be still
        // the old cursor position.
        DrawFishEye(x, y, previous_);
    }
    if (fly_.Checked()) {
        const auto canvas = paintBox_.Canvas();
        BitBlt(canvas.Get(), sx, sy, uw, uh, area.Get(), 0, 0, SRCCOPY);
    }
    previous_ = {x, y};
}

void TMagnifier::DrawFishEye(int x, int y, POINT& previous) {
    FishEyeLens(plus_.Checked(), radius_.Position(), refraction_.Position(), x, y, previous);
}

// Builds the lens in its own bitmap, sets it into a snapshot piece that covers the old and new
// lens, and copies that piece to the paint box at once. With radius 50 and the cursor going from
// (100, 100) to (110, 100), the piece is 110 by 100 pixels.
void TMagnifier::FishEyeLens(bool plus, int radius, int k, int x, int y, POINT previous) {
    if (PictureSnapshot == nullptr || radius <= 0) {
        return;
    }
    const int side = 2 * radius;
    const RECT lensRect{x - radius, y - radius, x + radius, y + radius};
    // Uses the radius that was last drawn, not the current one; otherwise shrinking the lens would
    // leave a ring of the larger one behind.
    const RECT oldRect{previous.x - previousRadius_, previous.y - previousRadius_, previous.x + previousRadius_,
                       previous.y + previousRadius_};
    RECT refresh{};
    UnionRect(&refresh, &lensRect, &oldRect);
    const int rw = refresh.right - refresh.left;
    const int rh = refresh.bottom - refresh.top;

    const TWindowDC screen = ClientDC(nullptr);
    const TMemoryDC area(CreateCompatibleDC(screen.Get().Dc));
    const TBitmap areaBitmap(CreateCompatibleBitmap(screen.Get().Dc, std::max(rw, 1), std::max(rh, 1)));
    TDibSurface lens = TDibSurface::Create(side, side);
    if (!area || !areaBitmap || !lens) {
        return;
    }
    const TSelect areaSelected(area.Get(), areaBitmap);
    const HDC snapshot = PictureSnapshot->GetDC();
    BitBlt(area.Get(), 0, 0, rw, rh, snapshot, refresh.left, refresh.top, SRCCOPY);
    // Fills the lens with the plain picture first: the corners outside the circle and the centre
    // pixel are skipped by the loops and keep this content.
    BitBlt(lens.Dc(), 0, 0, side, side, snapshot, x - radius, y - radius, SRCCOPY);

    TLensSource source{snapshot, nullptr, PictureSnapshot->Width(), PictureSnapshot->Height(),
                       PictureSnapshot->BytesPerRow()};
    const auto& pixels = PictureSnapshot->Pixels();
    std::uint8_t* lensBits = nullptr;
    // Without the kept pixel rows the lens is made point by point from the DCs, with the same result.
    if (!PictureSnapshot->PixelsFailed() &&
        pixels.size() >= static_cast<std::size_t>(source.BytesPerRow) * static_cast<std::size_t>(source.Height)) {
        source.Bits = pixels.data();
        lensBits = lens.Bits();
    }
    // One quadrant is computed and mirrored into the four.
    for (int j = 0; j <= radius; ++j) {
        for (int i = 0; i <= radius; ++i) {
            const double d = std::sqrt(static_cast<double>(i) * i + static_cast<double>(j) * j);
            // Keeps LensStretch within its range: not beyond the radius and not at the centre.
            if (d > radius || d == 0) {
                continue;
            }
            const double s = LensStretch(plus, radius, k, i, j);
            const int di = Nearest(i * s);
            const int dj = Nearest(j * s);
            // On the axes, where i or j is 0, two of these four calls write the same pixel with
            // the same source, which does no harm.
            CopyLensPixel(source, lens, lensBits, radius - i, radius - j, x - di, y - dj);
            CopyLensPixel(source, lens, lensBits, radius - i, radius + j, x - di, y + dj);
            CopyLensPixel(source, lens, lensBits, radius + i, radius - j, x + di, y - dj);
            CopyLensPixel(source, lens, lensBits, radius + i, radius + j, x + di, y + dj);
        }
    }
    {
        const TSelect pen(lens.Dc(), GetStockObject(BLACK_PEN));
        // Equal start and end points make GDI draw the complete ellipse, here the black rim.
        Arc(lens.Dc(), 0, 0, side, side, radius, 0, radius, 0);
    }
    BitBlt(area.Get(), lensRect.left - refresh.left, lensRect.top - refresh.top, side, side, lens.Dc(), 0, 0, SRCCOPY);
    const auto canvas = paintBox_.Canvas();
    BitBlt(canvas.Get(), refresh.left, refresh.top, rw, rh, area.Get(), 0, 0, SRCCOPY);
    previousRadius_ = radius;
}

void TMagnifier::RepaintFromSnapshot() {
    paintBox_.Repaint();
}

// Serves the radius and refraction sliders as well as the alpha slider.
void TMagnifier::TrackBarAlphaChange() {
    ShowReadoutAtPrevious();
}

void TMagnifier::CheckBoxOnClick() {
    for (TControl* control : std::initializer_list<TControl*>{&link_, &plus_, &radius_, &refraction_}) {
        control->SetEnabled(on_.Checked());
    }
    RepaintCompareWindow();
    // Removes the lens when it is switched off: DrawCursorReadout then no longer calls
    // FishEyeLens, so nothing else would restore the picture beneath.
    RepaintFromSnapshot();
    ShowReadoutAtPrevious();
}

void TMagnifier::CheckBoxPlusClick() {
    ShowReadoutAtPrevious();
    // The icon's shape depends on this box, so it has to be painted again.
    arc_.Invalidate();
}

void TMagnifier::CheckBoxFlyClick() {
    alpha_.SetEnabled(fly_.Checked());
    RepaintFromSnapshot();
    ShowReadoutAtPrevious();
    RepaintCompareWindow();
}

void TMagnifier::RepaintCompareWindow() {
    if (parts_.Compare != nullptr && parts_.Compare->Visible()) {
        parts_.Compare->Invalidate();
    }
}

void TMagnifier::PaintBoxArcPaint(HDC dc) {
    DrawLensIcon(dc, arc_.ClientWidth(), arc_.ClientHeight(), plus_.Checked());
}

// Draws a filled circular segment on a chord of width w at height y, bulging h pixels down, or up
// when h is negative. The caller's brush fills it and the caller's pen outlines the arc. A flat
// arc, h = 0, would divide by zero and is left out.
void DrawLensArc(HDC dc, int cx, int y, int w, int h) {
    if (h == 0) {
        return;
    }
    // Radius from chord and height, carrying the sign of h. For w 40 and h 4 it is 50 + 2 = 52;
    // the centre lies 48 above the chord, and 52² - 48² = 20², half the chord squared. For h = -4
    // the centre lies 48 below.
    const int rr = Nearest(static_cast<double>(w) * w / 8 / h + h / 2.0);
    const int centreY = y + h - rr;
    const int radius = std::abs(rr);
    const int left = cx - w / 2;
    const int right = cx + w / 2;
    // Both shapes run from the left end to the right end, so the direction picks the shallow part
    // of the circle: through the bottom for h > 0, through the top for h < 0.
    SetArcDirection(dc, h > 0 ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE);
    {
        const TSelect noOutline(dc, GetStockObject(NULL_PEN));
        Chord(dc, cx - radius, centreY - radius, cx + radius + 1, centreY + radius + 1, left, y, right, y);
    }
    const int lift = h > 0 ? 1 : 0;
    Arc(dc, cx - radius, centreY - radius - lift, cx + radius, centreY + radius - lift, left, y - lift, right,
        y - lift);
    // Puts back GDI's default direction, so that later arcs on this DC are not mirrored.
    SetArcDirection(dc, AD_COUNTERCLOCKWISE);
}

void DrawLensIcon(HDC dc, int width, int height, bool plus) {
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const int cx = width / 2;
    const TPen pen = SolidPen(1, text);
    const TBrush hatch(CreateHatchBrush(HS_BDIAGONAL, shadow));
    const TSelect penSelected(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    if (plus) {
        const TSelect brush(dc, hatch);
        // The halves bulge apart, one down from 12 to 17 and one up from 10 to 5, so the lens is
        // thickest in the middle.
        DrawLensArc(dc, cx, 12, width, 5);
        DrawLensArc(dc, cx, 10, width, -5);
    } else {
        {
            const TSelect brush(dc, hatch);
            const TSelect noOutline(dc, GetStockObject(NULL_PEN));
            // The hatched block comes first; the two arcs in the button face colour then cut into
            // it from above to 8 and from below to 12, leaving it thinnest in the middle. In the
            // reverse order the hatch would cover the cuts.
            Rectangle(dc, 0, 4, width, 16);
        }
        const TBrush face = SolidBrush(GetSysColor(COLOR_BTNFACE));
        const TSelect brush(dc, face);
        DrawLensArc(dc, cx, 5, width, 3);
        DrawLensArc(dc, cx, 15, width, -3);
        // The block was filled without an outline, so its two sides are drawn here, while the arcs
        // supply the curved edges.
        MoveToEx(dc, 0, 4, nullptr);
        LineTo(dc, 0, 16);
        MoveToEx(dc, width - 1, 4, nullptr);
        LineTo(dc, width - 1, 16);
    }
    const TBrush bottom = SolidBrush(shadow);
    const TPen bottomPen = SolidPen(1, shadow);
    const TSelect brush(dc, bottom);
    const TSelect bottomOutline(dc, bottomPen);
    // The strip below the lens is placed from the bottom edge, whereas the lens has fixed heights
    // down to about 17, so a low control would make them overlap.
    Rectangle(dc, 0, height - 10, width - 1, height - 1);
}

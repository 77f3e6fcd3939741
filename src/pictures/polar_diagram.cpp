/*
 * Draws the polar intensity diagram of a record onto a DC. DrawDiagram chooses the plane pair, the
 * full-scale value, the centre and the margin, gathers them in a TDiagramState and passes it first
 * to the curves, then to the grid and legend, or to the corner icons for a thumbnail. The state
 * points to the caller's record and options and lives for one call. Two atomics carry the shown
 * maximum and the margin out once a grid is drawn.
 */
#include "pictures/polar_diagram.h"

#include "core/number_text.h"
#include "core/text_codes.h"
#include "pictures/legend.h"
#include "toolkit/gdi_handles.h"

#include <cmath>
#include <exception>

std::atomic<double> DiagramMaxValue{0};
std::atomic<std::int32_t> DiagramMargin{1};
std::atomic<std::int32_t> LegendTextOffset{0};

namespace {

constexpr COLORREF MainCurveColor = RGB(255, 0, 0);
constexpr COLORREF CrossCurveColor = RGB(200, 128, 128);

void DrawPolyline(HDC dc, const Tarrpoints& points, bool grouped) {
    if (points.empty()) {
        return;
    }
    MoveToEx(dc, points[0].X, points[0].Y, nullptr);
    // LineTo leaves out its end point, so a lone point gets a line one unit long to show as a dot.
    if (points.size() == 1) {
        LineTo(dc, points[0].X + 1, points[0].Y);
        return;
    }
    if (grouped) {
        // TPicturePoint is two 32-bit coordinates, as POINT is.
        static_assert(sizeof(TPicturePoint) == sizeof(POINT));
        // The current position is already the first point, so the call gets the remaining ones: 5
        // points pass as 4.
        PolylineTo(dc, reinterpret_cast<const POINT*>(points.data() + 1), static_cast<DWORD>(points.size() - 1));
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        LineTo(dc, points[i].X, points[i].Y);
    }
}

// Gives null for an index outside the table, negative ones included. DrawPlanePair then draws
// nothing if p is missing, and passes a null opposite on if q is.
const TValues* Row(const tIES& ies, int plane) {
    return plane >= 0 && plane < static_cast<int>(ies.Candela.size()) ? &ies.Candela[static_cast<std::size_t>(plane)]
                                                                      : nullptr;
}

void DrawPlanePair(const TDiagramState& state, const TPolarFrame& frame, int p, int q) {
    const tIES& ies = *state.Ies;
    const TValues* plane = Row(ies, p);
    if (plane == nullptr) {
        return;
    }
    const TValues* opposite = Row(ies, q);
    Tarrpoints points;
    if (state.Options->Resample5 && ies.VAngles.size() > 1) {
        const TResampled resampled = ResampleFiveDegrees(ies.VAngles, *plane, opposite);
        points = PlanePairPoints(frame, resampled.Angles, resampled.Plane, opposite ? &resampled.Opposite : nullptr);
    } else {
        points = PlanePairPoints(frame, ies.VAngles, *plane, opposite);
    }
    DrawPolyline(state.Dc, ClosedCurve(points, state.Options->Smooth), state.Options->GroupLines);
}

void DrawCurves(const TDiagramState& state) {
    const tIES& ies = *state.Ies;
    const TQuickDrawOptions& options = *state.Options;
    const TPolarFrame frame{state.Cx, state.Cy, state.Cx - state.Margin, state.Cy - state.Margin, state.Imax};
    const bool thumbnail = state.Mode == dmThumbnail;
    const TPictureScale& scale = state.Scale;
    // The cross curve accompanies the main curve only when that lies in the zero H plane. It is
    // drawn first, so the main curve covers it where they meet.
    if (state.Planes.A == IndexOfZeroHPlane(ies) && (options.Ortho || thumbnail)) {
        const int width = thumbnail || options.AntiAlias ? Scaled(1, scale) : options.Stretch ? Scaled(3, scale, 2) : 2;
        // The pen is declared before its selection and so outlives it: a GDI pen must not be
        // deleted while still selected.
        const TPen pen = SolidPen(width, CrossCurveColor);
        const TSelect selected(state.Dc, pen);
        if (ies.PhotType == 1) {
            DrawPlanePair(state, frame, state.Planes.C, state.Planes.D);
        } else {
            DrawPolyline(state.Dc, ClosedCurve(CrossSectionPoints(frame, ies), options.Smooth), options.GroupLines);
        }
    }
    const TPen pen = SolidPen(thumbnail ? Scaled(1, scale) : Scaled(2, scale), MainCurveColor);
    const TSelect selected(state.Dc, pen);
    DrawPlanePair(state, frame, state.Planes.A, state.Planes.B);
}

// Rings at round values with their labels, the legend and the values that the read-out needs.
void DrawGrid(TDiagramState& state) {
    const TQuickDrawOptions& options = *state.Options;
    state.Factor = DisplayFactor(*state.Ies, options.AbsValues);
    const double shownMaximum = state.Imax * state.Factor;
    const TRingScale rings = ChooseRings(shownMaximum);
    const TPen pen = SolidPen(1, options.GridColor);
    const TSelect selectedPen(state.Dc, pen);

    const int rx = state.Cx - state.Margin;
    int height = options.FontHeight;
    height = Scaled(height, state.Scale);
    // Label height is capped at a ninth of the radius, rounded: rx = 90 gives (180 + 9) / 18 = 10,
    // so a height of -12 becomes -10. Negative heights ask GDI for character height.
    const int cap = (2 * rx + 9) / 18;
    if (cap < -height) {
        height = -cap;
    }
    // A tiny radius can bring the cap to 0, which GDI would read as its default height; -1 is the
    // smallest real one.
    if (height > -1) {
        height = -1;
    }
    // DrawLegend receives this state, so the factor and the label height must be set before it is
    // called.
    state.LabelHeight = height;
    const TFont font = MakeFont(MakeDiagramFont(height, options.AntiAlias));
    const TSelect selectedFont(state.Dc, font);
    SetBkMode(state.Dc, TRANSPARENT);
    SetTextColor(state.Dc, options.TextColor);

    for (int i = 0; rings.Count > 0 && i <= rings.Count; ++i) {
        const double value = i * rings.Step;
        // With a shown maximum of 500 and rx = 200, the ring at 200 gets r = 80. The limit of 1e7
        // keeps large quotients within int.
        const int r = static_cast<int>(std::nearbyint(std::min(value / shownMaximum * rx, 1e7)));
        Ellipse(state.Dc, state.Cx - r, state.Cy - r, state.Cx + r, state.Cy + r);
        const std::wstring label = AnsiToWide(FloatToStrGrouped(value));
        TextOutW(state.Dc, state.Cx + Scaled(1, state.Scale), state.Cy + r, label.c_str(),
                 static_cast<int>(label.size()));
    }
    DrawLegend(state, !options.TextLabels && state.Mode != dmPrint);
    // These are for the output picture: state.Margin is measured on the surface drawn on, where a
    // screen drawing has 10 * scale.Factor.
    DiagramMaxValue = shownMaximum;
    DiagramMargin = 10;
}

void DrawCornerIcons(const TDiagramState& state) {
    const tIES& ies = *state.Ies;
    const int size = Scaled(16, state.Scale);
    const int top = Scaled(1, state.Scale);
    bool warned = false;
    if (state.Options->ShowWarningIcon && NeedsWarningSign(ies)) {
        DrawStripIcon(state.Dc, 28, state.Width - Scaled(17, state.Scale), top, size);
        warned = true;
    }
    if (ies.Lumens < 0 && state.Options->ShowAbsVovuradIcon) {
        // Beside a warning sign this icon moves 11 units further left, less than its size of 16,
        // so it is drawn over the sign's left edge.
        DrawStripIcon(state.Dc, 27, state.Width - Scaled(warned ? 28 : 17, state.Scale), top, size);
    }
}

} // namespace

// Fields not set here stay zero; a zero lfWidth lets GDI choose the width that suits the height.
LOGFONTW MakeDiagramFont(int height, bool antiAliased) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = antiAliased ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    lstrcpyW(font.lfFaceName, L"arial");
    return font;
}

// Measures with the font currently selected into the DC, so select the text's font first. A failed
// measurement gives 0.
int TextWidthA(HDC dc, const std::string& text) {
    const std::wstring wide = AnsiToWide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

int DrawDiagram(HDC dc, int width, int height, const tIES& ies, const TQuickDrawOptions& options, TDiagramMode mode,
                const TPictureScale& scale, int planeIndex) {
    try {
        // A record without a table counts as success and leaves the DC untouched.
        if (ies.Candela.empty()) {
            return 0;
        }
        // Ellipse fills with the current brush; a hollow one keeps the rings from covering the
        // curves and each other.
        const TSelect hollow(dc, GetStockObject(NULL_BRUSH));
        TDiagramState state;
        state.Dc = dc;
        state.Width = width;
        state.Height = height;
        state.Ies = &ies;
        state.Options = &options;
        state.Mode = mode;
        state.Scale = scale;
        state.PlaneIndex = planeIndex;
        state.Planes = ChooseDiagramPlanes(ies, planeIndex, mode, options.Ortho);
        if (state.Planes.A < 0) {
            return 1004;
        }
        state.Imax = DiagramImax(ies, state.Planes, mode, options.Fit);
        state.Cx = width / 2;
        state.Cy = height / 2;
        state.Margin = mode == dmScreen ? 10 * scale.Factor : Scaled(10, scale);
        // Without a usable maximum or a valid record the curves are left out, but the grid or
        // icons still follow.
        if (state.Imax != 0 && !ies.Invalid) {
            DrawCurves(state);
        }
        if (mode == dmThumbnail) {
            DrawCornerIcons(state);
        } else {
            DrawGrid(state);
        }
        return 0;
    } catch (const std::exception&) {
        return 1004;
    }
}

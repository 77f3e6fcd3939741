#pragma once

#include "core/photometry.h"

#include <cstdint>
#include <vector>

// The reference lengths of a picture are scaled by Num / Den on a surface supersampled by Factor.
struct TPictureScale {
    std::int32_t Num = 1;
    std::int32_t Den = 1;
    std::int32_t Factor = 1;
};

enum TDiagramMode : std::uint16_t { dmScreen = 0, dmThumbnail = 1, dmPrint = 2, dmExport = 3 };

// (a + b / 2) / b, the rounding division of every scaled length. Throws std::domain_error for b = 0.
std::uint32_t RoundDiv(std::uint32_t a, std::uint32_t b);

// A reference length scaled, RoundDiv(|length| x Num, divisor x Den) with its sign kept: every scaled length of a
// picture (pens, fonts, margins, icons) goes through here.
std::int32_t Scaled(std::int32_t length, const TPictureScale& scale, std::int32_t divisor = 1);

// Nearest integer, halves to even, kept inside what a drawing call can take; NaN gives 0.
std::int32_t Nearest(double value);

struct TPicturePoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TPicturePoint&) const = default;
};
using Tarrpoints = std::vector<TPicturePoint>;

// The plane that continues plane `plane` on the other side of the axis; -1 when there is none.
int OppositePlane(const tIES& ies, int plane, bool typeC);

// The drawn plane a and its opposite b; c and d, the plane 90 degrees from a and its opposite, or -1 when they
// are not drawn.
struct TDiagramPlanes {
    int A = 0;
    int B = -1;
    int C = -1;
    int D = -1;
};
// Empty planes (A = -1) when the plane index lies outside the table.
TDiagramPlanes ChooseDiagramPlanes(const tIES& ies, int planeIndex, TDiagramMode mode, bool ortho);

// The intensity that reaches the full radius, in table units.
double DiagramImax(const tIES& ies, const TDiagramPlanes& planes, TDiagramMode mode, bool fit);

// The factor from table values to the values shown: cd, or cd per 1000 lm.
double DisplayFactor(const tIES& ies, bool absValues);

// Where intensity I at vertical angle gamma lies: gamma 0 points down, 90 right, 180 up.
struct TPolarFrame {
    std::int32_t Cx = 0, Cy = 0, Rx = 0, Ry = 0;
    double Imax = 1;
};
TPicturePoint PolarPoint(const TPolarFrame& frame, double intensity, double gamma);

// The outline of a plane and its opposite, mirrored onto the left half, as an open point list.
Tarrpoints PlanePairPoints(const TPolarFrame& frame, const TValues& vAngles, const TValues& plane,
                           const TValues* opposite);

// The row at V = 0 of a type B or A table across its horizontal angles; empty when the table has no V = 0.
Tarrpoints CrossSectionPoints(const TPolarFrame& frame, const tIES& ies);

// A plane pair on a grid of 5-degree steps, so that coarse tables draw smoothly.
struct TResampled {
    TValues Angles, Plane, Opposite;
};
TResampled ResampleFiveDegrees(const TValues& vAngles, const TValues& plane, const TValues* opposite);

// The poly-line that draws a point list as a closed curve: repeated points dropped, closed, and with `smooth`
// the Catmull-Rom spline through every point, six steps to a segment.
Tarrpoints ClosedCurve(const Tarrpoints& points, bool smooth);

// Rings at a round step: 4 to 8 of them as far as the maximum allows. Count 0 for no rings.
struct TRingScale {
    double Step = 0;
    int Count = 0;
};
TRingScale ChooseRings(double maxValue);

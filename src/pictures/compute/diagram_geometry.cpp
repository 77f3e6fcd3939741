/*
 * Turns a photometric table into the integer points and ring steps of a polar diagram.
 * ChooseDiagramPlanes yields plane indices, DiagramImax finds the intensity for the full radius
 * from them, and a TPolarFrame carrying that maximum lets PolarPoint place table values. The
 * outline builders return open or closed point lists, which ClosedCurve turns into a drawable
 * poly-line. No function here keeps state between calls; missing planes travel as -1 and are
 * filtered by IsPlane.
 */
#include "pictures/compute/diagram_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>

std::int32_t Nearest(double value) {
    constexpr double Limit = 1e8;
    // NaN passes through a clamp unchanged and has no defined conversion to an integer, so it is
    // caught first. The limit stays far below the 32-bit maximum, which leaves room for sums such
    // as the mirroring 2 * Cx - X.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::nearbyint(std::clamp(value, -Limit, Limit)));
}

namespace {

// The index must fit both lists, since they can differ in length in a malformed table.
bool IsPlane(const tIES& ies, int plane) {
    return plane >= 0 && plane < static_cast<int>(ies.Candela.size()) && plane < static_cast<int>(ies.HAngles.size());
}

// The plane whose angle lies nearest to `angle`, measured round the circle.
int NearestPlane(const TValues& h, double angle) {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int j = 0; j < static_cast<int>(h.size()); ++j) {
        // The remainder lies between -180 and 180, so 350 and 10 are 20 degrees apart. On a tie
        // the earlier plane stays.
        double distance = std::fabs(std::remainder(h[static_cast<std::size_t>(j)] - angle, 360.0));
        if (std::isnan(distance)) {
            distance = std::numeric_limits<double>::max();
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = j;
        }
    }
    return best;
}

// `start` carries the maximum from row to row. As the first argument of std::max it also survives
// a comparison with NaN, so such values are skipped.
double Largest(const TValues& values, double start) {
    for (const double value : values) {
        start = std::max(start, value);
    }
    return start;
}

} // namespace

std::uint32_t RoundDiv(std::uint32_t a, std::uint32_t b) {
    if (b == 0) {
        throw std::domain_error("division by zero");
    }
    // The sum is formed in 64 bits because a + b / 2 can exceed 32. For 7 / 2 it gives (7 + 1) / 2
    // = 4.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(a) + (b >> 1)) / b);
}

std::int32_t Scaled(std::int32_t length, const TPictureScale& scale, std::int32_t divisor) {
    // Widening before taking the magnitude keeps the most negative length valid. A negative scale
    // counts as zero, and a zero denominator makes RoundDiv throw.
    const std::uint64_t magnitude = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(length))) *
                                    static_cast<std::uint64_t>(std::max(scale.Num, 0));
    const std::uint64_t denominator =
        static_cast<std::uint64_t>(std::max(divisor, 0)) * static_cast<std::uint64_t>(std::max(scale.Den, 0));
    const std::uint32_t scaled =
        RoundDiv(static_cast<std::uint32_t>(std::min<std::uint64_t>(magnitude, 0xFFFFFFFFu)),
                 static_cast<std::uint32_t>(std::min<std::uint64_t>(denominator, 0xFFFFFFFFu)));
    // Limiting to the signed range lets the sign be put back without overflow. Length -10 with
    // scale 3 / 2 and divisor 4 is 30 / 8, rounded to 4 and returned as -4; halves thus round away
    // from zero.
    const std::int32_t limited = static_cast<std::int32_t>(std::min<std::uint32_t>(scaled, 0x7FFFFFFF));
    return length < 0 ? -limited : limited;
}

int OppositePlane(const tIES& ies, int plane, bool typeC) {
    const TValues& h = ies.HAngles;
    if (h.empty() || plane < 0 || plane >= static_cast<int>(h.size())) {
        return -1;
    }
    const std::size_t last = h.size() - 1;
    if (h[0] >= 90 && !typeC) {
        return -1;
    }
    // A single plane stands for every direction and is its own opposite.
    if (last == 0) {
        return 0;
    }
    const double angle = h[static_cast<std::size_t>(plane)];
    if (h[0] + 90 == h[last]) {
        return plane; // a quadrant mirrors onto itself
    }
    if (h[0] + 180 == h[last]) {
        // In a half from 90 to 270, the plane at 100 mirrors to 90 + 270 - 100 = 260.
        return NearestPlane(h, h[0] + h[last] - angle); // a half mirrors about the line through its ends
    }
    // A fuller table is first searched for a plane exactly 180 degrees away. The last plane is
    // left out of the search.
    for (std::size_t j = 0; j < last; ++j) {
        if (h[j] - 180 == angle || h[j] + 180 == angle) {
            return static_cast<int>(j);
        }
    }
    // Without an exact match, type C takes the nearest plane round the circle and other types take
    // the last one.
    return typeC ? NearestPlane(h, angle + 180) : static_cast<int>(last);
}

TDiagramPlanes ChooseDiagramPlanes(const tIES& ies, int planeIndex, TDiagramMode mode, bool ortho) {
    TDiagramPlanes planes;
    const int zero = IndexOfZeroHPlane(ies);
    // A thumbnail ignores the requested plane and shows the zero plane.
    planes.A = mode == dmThumbnail ? zero : planeIndex;
    if (!IsPlane(ies, planes.A)) {
        planes.A = -1;
        return planes;
    }
    const bool typeC = ies.PhotType == 1;
    planes.B = OppositePlane(ies, planes.A, typeC);
    if (planes.A == zero && (ortho || mode == dmThumbnail)) {
        // The plane 90 degrees on, or the first plane when the table has none: the cross curve and the bracketed
        // beam width then show that pair.
        const double across = ies.HAngles[static_cast<std::size_t>(planes.A)] + 90;
        const auto found = std::find(ies.HAngles.begin(), ies.HAngles.end(), across);
        planes.C = found == ies.HAngles.end() ? 0 : static_cast<int>(found - ies.HAngles.begin());
        planes.D = OppositePlane(ies, planes.C, typeC);
    }
    return planes;
}

double DiagramImax(const tIES& ies, const TDiagramPlanes& planes, TDiagramMode mode, bool fit) {
    // These modes scale by the whole table, so the scale stays the same whichever plane is shown.
    // Otherwise the drawn planes alone decide, and indices of -1 are skipped.
    if (mode == dmThumbnail || (mode == dmScreen && !fit)) {
        double largest = 0;
        for (const TValues& row : ies.Candela) {
            largest = Largest(row, largest);
        }
        return largest;
    }
    double largest = 0;
    for (const int plane : {planes.A, planes.B, planes.C, planes.D}) {
        if (IsPlane(ies, plane)) {
            largest = Largest(ies.Candela[static_cast<std::size_t>(plane)], largest);
        }
    }
    return largest;
}

double DisplayFactor(const tIES& ies, bool absValues) {
    const double lamps = std::max<double>(ies.Lamps, 1);
    if (absValues) {
        return ies.FluxMult;
    }
    // With a multiplier of 1, two lamps and 2000 lumens each, the factor is 1000 / 2000 / 2 =
    // 0.25, so a table value of 800 shows as 200. Lumens of zero or less cannot be a divisor, and
    // the result is then divided by the lamp count alone.
    return ies.Lumens > 0 ? ies.FluxMult * 1000 / ies.Lumens / lamps : ies.FluxMult / lamps;
}

TPicturePoint PolarPoint(const TPolarFrame& frame, double intensity, double gamma) {
    // Maps gamma 0 to a quarter turn, where the cosine is 0 and the sine 1, so the point lies
    // straight below the centre as Y grows downwards. At 90 the cosine is -1, and subtracting it
    // moves the point right.
    const double theta = (gamma / 90 + 1) * std::numbers::pi / 2;
    const double r = frame.Imax == 0 ? 0 : intensity / frame.Imax;
    return {frame.Cx - Nearest(std::cos(theta) * frame.Rx * r), frame.Cy + Nearest(std::sin(theta) * frame.Ry * r)};
}

Tarrpoints PlanePairPoints(const TPolarFrame& frame, const TValues& vAngles, const TValues& plane,
                           const TValues* opposite) {
    Tarrpoints points;
    const std::size_t count = std::min(vAngles.size(), plane.size());
    if (count == 0) {
        return points;
    }
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back(PolarPoint(frame, plane[i], vAngles[i]));
    }
    // A plane that ends at the horizontal is led back to the centre before the other side begins.
    if (vAngles[count - 1] == 90) {
        points.push_back({frame.Cx, frame.Cy});
    }
    if (opposite == nullptr) {
        points.push_back(points.front());
    } else if (vAngles[0] >= 0) {
        // The opposite plane goes onto the left half; a plane with negative angles reaches it by itself.
        for (std::size_t i = std::min(count, opposite->size()); i-- > 0;) {
            // Running the opposite plane from its last angle back to its first continues the
            // outline without a jump. With Cx = 100, a point at X = 130 mirrors to 70.
            TPicturePoint point = PolarPoint(frame, (*opposite)[i], vAngles[i]);
            point.X = 2 * frame.Cx - point.X;
            points.push_back(point);
        }
    }
    return points;
}

Tarrpoints CrossSectionPoints(const TPolarFrame& frame, const tIES& ies) {
    Tarrpoints points;
    const auto zero = std::find(ies.VAngles.begin(), ies.VAngles.end(), 0.0);
    if (zero == ies.VAngles.end()) {
        return points;
    }
    const std::size_t z = static_cast<std::size_t>(zero - ies.VAngles.begin());
    const std::size_t planes = std::min(ies.HAngles.size(), ies.Candela.size());
    for (std::size_t j = 0; j < planes; ++j) {
        const TValues& row = ies.Candela[j];
        // A row too short to hold V = 0 counts as zero intensity and falls on the centre.
        points.push_back(PolarPoint(frame, z < row.size() ? row[z] : 0, ies.HAngles[j]));
    }
    // Horizontal angles from 0 cover one half; the other is its mirror image, added in reverse so
    // that the line runs on.
    if (planes > 0 && ies.HAngles[0] == 0) {
        for (std::size_t j = planes; j-- > 0;) {
            TPicturePoint point = points[j];
            point.X = 2 * frame.Cx - point.X;
            points.push_back(point);
        }
    }
    return points;
}

TResampled ResampleFiveDegrees(const TValues& vAngles, const TValues& plane, const TValues* opposite) {
    // A longer series than a whole circle of 5-degree steps is no table to smooth.
    constexpr double MaxSteps = 720;
    // The lists are cut to their common length, so the index used below is valid in each of them.
    const std::size_t count = std::min({vAngles.size(), plane.size(), opposite ? opposite->size() : plane.size()});
    TResampled result{TValues(vAngles.begin(), vAngles.begin() + count), TValues(plane.begin(), plane.begin() + count),
                      opposite ? TValues(opposite->begin(), opposite->begin() + count) : TValues()};
    if (count < 2) {
        return result;
    }
    const double steps = std::floor((vAngles[count - 1] - vAngles[0]) / 5);
    // Written as a negation so that NaN also fails and the rows come back without resampling.
    if (!(steps >= 0 && steps <= MaxSteps)) {
        return result;
    }
    TResampled resampled;
    const std::size_t last = count - 1;
    for (int i = 0; i <= static_cast<int>(steps); ++i) {
        const double angle = vAngles[0] + 5.0 * i;
        std::size_t j = 1;
        // Finds the first entry beyond the grid angle, or the last entry; the value lies between
        // it and its predecessor. With 100 at 0 degrees and 60 at 10, the grid angle 5 gets 80.
        // Repeated angles give a width of zero, and the entry itself is used.
        while (j < last && !(vAngles[j] > angle)) {
            ++j;
        }
        const double width = vAngles[j] - vAngles[j - 1];
        const auto at = [&](const TValues& row) {
            return width == 0 ? row[j] : row[j - 1] + (row[j] - row[j - 1]) * (angle - vAngles[j - 1]) / width;
        };
        resampled.Angles.push_back(angle);
        resampled.Plane.push_back(at(result.Plane));
        if (opposite) {
            resampled.Opposite.push_back(at(result.Opposite));
        }
    }
    return resampled;
}

Tarrpoints ClosedCurve(const Tarrpoints& points, bool smooth) {
    Tarrpoints kept;
    for (const TPicturePoint& point : points) {
        if (kept.empty() || !(kept.back() == point)) {
            kept.push_back(point);
        }
    }
    if (kept.empty()) {
        return kept;
    }
    if (!(kept.back() == kept.front())) {
        kept.push_back(kept.front());
    }
    // The first point now stands at both ends, so `k` counts segments. Below two there is no
    // kept[2] for the spline to wrap round to.
    const std::size_t k = kept.size() - 1;
    if (!smooth || k < 2) {
        return kept;
    }
    // A segment needs a neighbour on either side. The two points appended give the last segment, s
    // = k - 1, its p[s + 3].
    Tarrpoints p = kept;
    p.push_back(kept[1]);
    p.push_back(kept[2]);
    const auto spline = [](double p0, double p1, double p2, double p3, double t) {
        // The slope at an inner point is half the distance between its neighbours. At t = 0 the
        // formula gives p1 exactly, and p2 is left for the next segment to begin with.
        const double m1 = (p1 - p0) / 2 + (p2 - p1) / 2;
        const double m2 = (p2 - p1) / 2 + (p3 - p2) / 2;
        const double t2 = t * t, t3 = t2 * t;
        return Nearest(p1 * (2 * t3 - 3 * t2 + 1) + m1 * (t3 - 2 * t2 + t) + m2 * (t3 - t2) + p2 * (-2 * t3 + 3 * t2));
    };
    Tarrpoints curve{p[1]};
    for (std::size_t s = 0; s < k; ++s) {
        for (int step = 0; step < 6; ++step) {
            const double t = step / 6.0;
            curve.push_back({spline(p[s].X, p[s + 1].X, p[s + 2].X, p[s + 3].X, t),
                             spline(p[s].Y, p[s + 1].Y, p[s + 2].Y, p[s + 3].Y, t)});
        }
    }
    curve.push_back(p[1]);
    return curve;
}

TRingScale ChooseRings(double maxValue) {
    // The negated test also turns NaN away.
    if (!(maxValue > 0) || !std::isfinite(maxValue)) {
        return {};
    }
    // Within these bounds the steps are whole multiples of a power of ten no larger than 100000, as they always were.
    if (maxValue >= 2 && maxValue < 3e10) {
        std::uint64_t p = 1;
        const auto whole = [](std::uint64_t value) { return static_cast<double>(value); };
        // Shrinks the base step 100000 / p until two such steps fit within the maximum. A maximum
        // of 950 stops at p = 1000, a step of 100; that makes about 10 rings, so the step grows to
        // 200 with 5 rings.
        while (whole(200000 / p) > maxValue) {
            p *= 10;
        }
        const auto stepOf = [&](std::uint64_t n) { return whole((n * 100000 + p / 2) / p); };
        std::uint64_t n = 1;
        double step = stepOf(n);
        double count = std::nearbyint(maxValue / step);
        while (count > 8) {
            step = stepOf(++n);
            count = std::nearbyint(maxValue / step);
        }
        // Too few rings call for a smaller step: a maximum of 250 has 2 rings at 100, but 5 at 50.
        // The halved step rounds up to at least 1, so a maximum of 2 keeps 2 rings.
        if (count < 4) {
            step = n >= 2 ? stepOf(n - 1) : whole((100000 + p) / (2 * p));
            count = std::nearbyint(maxValue / step);
        }
        return {step, static_cast<int>(count)};
    }
    // The same search in floating point, for maxima whose steps may be fractions: 0.5 gives a unit
    // of 0.1 and 5 rings.
    const double unit = std::pow(10.0, std::floor(std::log10(maxValue / 2)));
    int n = 1;
    double count = std::nearbyint(maxValue / unit);
    while (count > 8) {
        count = std::nearbyint(maxValue / (++n * unit));
    }
    double step = n * unit;
    if (count < 4) {
        step = n >= 2 ? (n - 1) * unit : unit / 2;
        count = std::nearbyint(maxValue / step);
    }
    return {step, static_cast<int>(count)};
}

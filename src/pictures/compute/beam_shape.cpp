/*
 * Measures the width of a beam at half its maximum and names the luminous opening of a luminaire.
 * BeamAngleFWHM checks the table, then picks a method by photometric type: a pair of planes, a
 * single plane through the axis, or a row across the planes. These methods look for the two edges
 * of the beam by interpolating between neighbouring table entries and add the edges up as signed
 * distances from the axis. LuminousShapeInfo is independent of this and works from the signs of
 * three dimensions.
 */
#include "pictures/compute/beam_shape.h"

#include "core/number_text.h"
#include "core/text_codes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Pairs angles with intensities by index without copying them, so both lists must outlive the view
// and be of equal length.
struct TPlaneView {
    const TValues& V;
    const TValues& I;
};

// Linear interpolation between two neighbouring entries. From 40 degrees at 600 to 50 degrees at
// 400, level 500 gives 40 + 10 * (-100) / (-200) = 45. Equal intensities would divide by zero, so
// the angle of `to` is returned instead.
double Crossing(const TPlaneView& plane, std::size_t from, std::size_t to, double level) {
    const double di = plane.I[to] - plane.I[from];
    return di == 0 ? plane.V[to] : plane.V[from] + (plane.V[to] - plane.V[from]) * (level - plane.I[from]) / di;
}

// The last angle at or below `start` where the plane still reaches `level`, coming down from `start`.
std::optional<double> CrossingBelow(const TPlaneView& plane, std::size_t start, double level) {
    // Testing before decrementing visits `start` down to 0 without the unsigned index wrapping
    // below zero.
    for (std::size_t j = start + 1; j-- > 0;) {
        if (plane.I[j] >= level) {
            // At `start` itself there is no later entry to interpolate with, so its own angle is
            // the edge.
            return j == start ? plane.V[start] : Crossing(plane, j + 1, j, level);
        }
    }
    return std::nullopt;
}

// The first angle where the plane reaches `level`, negated: it lies on the other side of the axis.
double CrossingAbove(const TPlaneView& plane, double level) {
    std::size_t j = 0;
    while (j + 1 < plane.I.size() && plane.I[j] < level) {
        ++j;
    }
    // A type B plane with 200 at -40 and 600 at -30 reaches level 500 at -32.5, which is returned
    // as 32.5 and so can be added to the edge on the positive side.
    const double angle = j > 0 && plane.I[j - 1] != plane.I[j] ? Crossing(plane, j - 1, j, level) : plane.V[j];
    return -angle;
}

double Maximum(const TValues& values) {
    double largest = 0;
    for (const double value : values) {
        largest = std::max(largest, value);
    }
    return largest;
}

// Callers index a plane by positions in VAngles, so a row of another length is refused as well as
// an index out of range.
bool IsRow(const tIES& ies, int plane) {
    return plane >= 0 && plane < static_cast<int>(ies.Candela.size()) &&
           ies.Candela[static_cast<std::size_t>(plane)].size() == ies.VAngles.size();
}

// An uplight is measured from the zenith: its angles are turned upside down, so that it reads as a downlight.
struct TTurned {
    TValues V, P, Q;
};
TTurned TurnedUpsideDown(const TValues& v, const TValues& p, const TValues& q) {
    TTurned turned;
    // Walking backwards keeps the new angles ascending, as the edge searches expect: 170, 180
    // becomes 0, 10. The intensities move with their angles.
    for (std::size_t i = v.size(); i-- > 0;) {
        turned.V.push_back(180 - v[i]);
        turned.P.push_back(p[i]);
        turned.Q.push_back(q[i]);
    }
    return turned;
}

double PairWidth(const TValues& v, const TValues& p, const TValues& q) {
    // Both planes are measured against one level, half of the larger of their maxima.
    const double level = std::max(Maximum(p), Maximum(q)) / 2;
    std::size_t start = 0;
    // Stops at the first angle of 90 or more, or at the last entry, so that the search for the
    // outer edge stays in the lower half.
    while (start + 1 < v.size() && v[start] < 90) {
        ++start;
    }
    const TPlaneView first{v, p}, second{v, q};
    // When one plane stays below the level, the whole beam lies on the other side, and its inner
    // edge is subtracted. With Q reaching the level at 25 degrees and leaving it at 50, sideP is
    // -25, sideQ is 50 and the width is 25.
    const double sideP = CrossingBelow(first, start, level).value_or(CrossingAbove(second, level));
    const double sideQ = CrossingBelow(second, start, level).value_or(CrossingAbove(first, level));
    return sideP + sideQ;
}

// Where along the planes the row at V = 0 falls to half its maximum.
double CrossSectionWidth(const tIES& ies) {
    const TValues& h = ies.HAngles;
    const auto zero = std::find(ies.VAngles.begin(), ies.VAngles.end(), 0.0);
    // A table without V = 0 is read at its last vertical angle instead.
    const std::size_t z =
        zero != ies.VAngles.end() ? static_cast<std::size_t>(zero - ies.VAngles.begin()) : ies.VAngles.size() - 1;
    TValues row;
    for (const TValues& plane : ies.Candela) {
        row.push_back(plane[z]);
    }
    const double level = Maximum(row) / 2;
    const TPlaneView across{h, row};
    std::size_t j = row.size();
    // Ends with `j` one past the last plane that still reaches the level, so the edge lies between
    // j - 1 and j.
    while (j > 0 && row[j - 1] < level) {
        --j;
    }
    if (j == 0) {
        return 0;
    }
    const double right = j == row.size() ? h[j - 1] : Crossing(across, j - 1, j, level);
    // Angles that start at 0 hold one half of a symmetrical beam: an edge at 35 degrees means a
    // width of 70.
    if (h[0] == 0) {
        return 2 * right;
    }
    std::size_t i = 0;
    while (i + 1 < row.size() && row[i] < level) {
        ++i;
    }
    const double left = i == 0 ? h[0] : Crossing(across, i - 1, i, level);
    return right - left;
}

std::string Text(double value) {
    return FloatToStr(value, LocaleDecimalSeparator());
}

} // namespace

double BeamAngleFWHM(const tIES& ies, int p, int q, bool crossSection) {
    if (ies.VAngles.empty() || ies.HAngles.size() != ies.Candela.size() || !IsRow(ies, p)) {
        return 0;
    }
    const TValues& v = ies.VAngles;
    const TValues& planeP = ies.Candela[static_cast<std::size_t>(p)];
    switch (ies.PhotType) {
    case 1: {
        // Without a usable opposite plane the beam is taken as symmetrical, and plane p serves for
        // both sides.
        const TValues& planeQ = IsRow(ies, q) ? ies.Candela[static_cast<std::size_t>(q)] : planeP;
        // The beam points down when its brightest value lies below the horizon.
        const auto peak = [&](const TValues& row) { return std::max_element(row.begin(), row.end()) - row.begin(); };
        const TValues& brighter = Maximum(planeP) >= Maximum(planeQ) ? planeP : planeQ;
        if (v[static_cast<std::size_t>(peak(brighter))] > 90) {
            const TTurned turned = TurnedUpsideDown(v, planeP, planeQ);
            return PairWidth(turned.V, turned.P, turned.Q);
        }
        return PairWidth(v, planeP, planeQ);
    }
    case 2: {
        if (crossSection) {
            return CrossSectionWidth(ies);
        }
        // The vertical angles of one plane run through both sides of the axis, so it supplies both
        // edges: 30 above and -32.5 below give 62.5.
        const double level = Maximum(planeP) / 2;
        const TPlaneView plane{v, planeP};
        return CrossingBelow(plane, v.size() - 1, level).value_or(0) + CrossingAbove(plane, level);
    }
    default:
        return 0;
    }
}

TIESDims LuminousShapeInfo(std::uint16_t units, double width, double length, double height) {
    // Any unit code other than 1 is treated as metres and shown in millimetres, so 0.6 becomes
    // 600.
    const bool metres = units != 1;
    const std::string unit = metres ? " mm" : " ft";
    const auto f = [&](double x) { return Text(std::fabs(x) * (metres ? 1000 : 1)); };
    // The unclassified text keeps the signs, because they are what matched no shape.
    const auto raw = [&](double x) { return Text(x * (metres ? 1000 : 1)); };
    const auto sign = [](double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; };
    const int w = sign(width), l = sign(length), h = sign(height);

    // Three openings have icons of their own where the shared numbering gave them another icon's: the point (strip
    // cell 8 is the beam width), the unclassified opening (cell 26 is the colour temperature) and the circle
    // (metafile 13 is the type A axis).
    constexpr int PointCell = 9;
    constexpr int UnclassifiedCell = 10;
    constexpr const char* CircleId = "28";
    TIESDims dims{"26", UnclassifiedCell, raw(width) + "x" + raw(length) + "x" + raw(height) + unit, ""};
    const auto set = [&](const char* name, const char* id, int number, std::string text) {
        dims = {id, number, std::move(text), name};
    };
    const std::string wl = f(width) + "x" + f(length);
    // The order matters: tests for a particular height come before the broader ones for the same
    // width and length. Width 0.6 and length 0.3 are a Rect at height 0 and a Box at any other. A
    // width of -0.2 with length 0 and height 0.1 gives "D=200 H=100 mm" as a vertical cylinder.
    // Signs that match no branch leave the unclassified entry in place.
    if (w > 0 && l > 0 && h == 0) {
        set("Rect", "16", 18, wl + unit);
    } else if (w > 0 && l > 0) {
        set("Box", "20", 22, wl + "x" + f(height) + unit);
    } else if (w > 0 && l == 0 && h < 0) {
        set("Horiz. cylinder || width", "22", 24, "D=" + f(height) + " H=" + f(width) + unit);
    } else if (w > 0 && l < 0 && h > 0) {
        set("Ellipse || width", "15", 17, wl + unit);
    } else if (w > 0 && l < 0) {
        set("Ellipsoid || width", "19", 21, wl + "x" + f(height) + unit);
    } else if (w == 0 && l < 0) {
        set("Circle", CircleId, 15, "D=" + f(length) + unit);
    } else if (w == 0 && l == 0 && h == 0) {
        set("Point", "09", PointCell, "");
    } else if (w == 0 && l > 0 && h < 0) {
        set("Horiz. cylinder || length", "23", 25, "D=" + f(height) + " H=" + f(length) + unit);
    } else if (w < 0 && l < 0 && h == 0 && width == length) {
        set("Circle", CircleId, 15, "D=" + f(length) + unit);
    } else if (w < 0 && l == 0 && h < 0) {
        set("Sphere", "17", 19, "D=" + f(width) + unit);
    } else if (w < 0 && l == 0 && h == 0) {
        set("Circle", CircleId, 15, "D=" + f(width) + unit);
    } else if (w < 0 && l == 0 && h > 0) {
        set("Vertical cylinder", "21", 23, "D=" + f(width) + " H=" + f(height) + unit);
    } else if (w < 0 && l > 0 && h < 0) {
        set("Ellipsoid || length", "18", 20, wl + "x" + f(height) + unit);
    } else if (w < 0 && l > 0 && h > 0) {
        set("Ellipse || length", "14", 16, wl + "x" + f(height) + unit);
    }
    return dims;
}

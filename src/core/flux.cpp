#include "core/flux.h"

#include <cmath>
#include <cstddef>

namespace {

using TSum = long double;

constexpr TSum Pi = 3.14159265358979323846264338327950288L;
constexpr TSum Radian = Pi / 180;
constexpr TSum Horizon = 90;

// A vertical zone, cut at the horizon when only the downward flux is asked for.
struct TZone {
    TSum From, To;
    TSum Reach; // how far towards the next angle the zone goes: 1, or less when it is cut
};

// False when nothing of the zone is left.
bool ClipZone(const TValues& angles, std::size_t v, bool downward, TZone& zone) {
    zone = {angles[v], angles[v + 1], 1};
    if (!downward || zone.To <= Horizon) {
        return true;
    }
    if (zone.From >= Horizon) {
        return false;
    }
    zone.Reach = (Horizon - zone.From) / (zone.To - zone.From);
    zone.To = Horizon;
    return true;
}

// The intensity at the zone's upper end: the next value, or the one on the line towards it at the horizon.
TSum UpperEnd(const TValues& row, std::size_t v, const TZone& zone) {
    return zone.Reach == 1 ? row[v + 1] : row[v] + zone.Reach * (static_cast<TSum>(row[v + 1]) - row[v]);
}

// One plane standing for the whole distribution, by rotation.
TSum FluxTypeCSymmetric(const tIES& ies, bool downward) {
    TSum sum = 0;
    const TValues& row = ies.Candela[0];
    for (std::size_t v = 0; v + 1 < ies.VAngles.size(); ++v) {
        TZone zone;
        if (!ClipZone(ies.VAngles, v, downward, zone)) {
            break;
        }
        const TSum middle = (zone.From + zone.To) / 2 * Radian;
        sum += std::sin(middle) * (row[v] + UpperEnd(row, v, zone)) / 2 * (zone.To - zone.From);
    }
    return sum * 2 * Pi * Radian;
}

TSum HorizontalRange(const tIES& ies) {
    return static_cast<TSum>(ies.HAngles.back()) - ies.HAngles.front();
}

// The sector between the last plane and the first, closed with their mean, when the planes stop short of a half or
// a full circle.
TSum ClosingSectorFlux(const tIES& ies, std::size_t v, const TZone& zone, TSum weight) {
    const TSum range = HorizontalRange(ies);
    const TSum full = range > 180 && range < 360 ? 360 : range > 90 && range < 180 ? 180 : 0;
    if (full == 0) {
        return 0;
    }
    const TValues& first = ies.Candela.front();
    const TValues& last = ies.Candela.back();
    return (first[v] + UpperEnd(first, v, zone) + last[v] + UpperEnd(last, v, zone)) * (full - range) * weight;
}

TSum FluxTypeC(const tIES& ies, bool downward) {
    TSum sum = 0;
    for (std::size_t v = 0; v + 1 < ies.VAngles.size(); ++v) {
        TZone zone;
        if (!ClipZone(ies.VAngles, v, downward, zone)) {
            break;
        }
        const TSum weight = std::sin((zone.From + zone.To) * Pi / 360) * (zone.To - zone.From) / 4;
        sum += ClosingSectorFlux(ies, v, zone, weight);
        for (std::size_t h = 0; h + 1 < ies.HAngles.size(); ++h) {
            const TValues& left = ies.Candela[h];
            const TValues& right = ies.Candela[h + 1];
            sum += (static_cast<TSum>(ies.HAngles[h + 1]) - ies.HAngles[h]) *
                   (left[v] + UpperEnd(left, v, zone) + right[v] + UpperEnd(right, v, zone)) * weight;
        }
    }
    sum *= Radian * Radian;
    const TSum range = HorizontalRange(ies);
    return range <= 90 ? sum * 4 : range <= 180 ? sum * 2 : sum;
}

// Types B and A measure the vertical angle from the horizontal plane.
TSum FluxTypeBA(const tIES& ies) {
    TSum sum = 0;
    for (std::size_t v = 0; v + 1 < ies.VAngles.size(); ++v) {
        const TSum from = ies.VAngles[v];
        const TSum to = ies.VAngles[v + 1];
        const TSum weight = std::fabs(std::cos((from + to) * Pi / 360)) * (to - from) / 4;
        for (std::size_t h = 0; h + 1 < ies.HAngles.size(); ++h) {
            const TValues& left = ies.Candela[h];
            const TValues& right = ies.Candela[h + 1];
            sum += (static_cast<TSum>(ies.HAngles[h + 1]) - ies.HAngles[h]) *
                   (static_cast<TSum>(left[v]) + left[v + 1] + right[v] + right[v + 1]) * weight;
        }
    }
    sum *= Radian * Radian;
    // A table that starts at 0 stores one side of a symmetric beam.
    return HorizontalRange(ies) <= 90 && ies.HAngles.front() >= 0 ? sum * 2 : sum;
}

bool GridIsWhole(const tIES& ies) {
    if (ies.VAngles.size() < 2 || ies.HAngles.empty() || ies.Candela.size() != ies.HAngles.size()) {
        return false;
    }
    for (const TValues& row : ies.Candela) {
        if (row.size() != ies.VAngles.size()) {
            return false;
        }
    }
    return true;
}

} // namespace

double CalcLuminousFlux(const tIES& ies, bool wholeLuminaire, bool downward) {
    if (!GridIsWhole(ies)) {
        return 0;
    }
    TSum flux = 0;
    switch (ies.PhotType) {
    case 1:
        flux = ies.HAngles.size() <= 1 ? FluxTypeCSymmetric(ies, downward) : FluxTypeC(ies, downward);
        break;
    case 2:
    case 3:
        flux = FluxTypeBA(ies);
        break;
    default:
        return 0;
    }
    flux *= ies.FluxMult;
    if (!wholeLuminaire && ies.Lamps >= 2) {
        flux /= ies.Lamps;
    }
    return static_cast<double>(flux);
}

/*
 * Looks up and interpolates intensities in a photometric grid, and builds converted copies of
 * loaded files on top of that. Candela holds one row per horizontal angle and one value per
 * vertical angle, and the two angle lists are expected in ascending order. FixIesData is the way
 * in for a conversion: it checks the grid, copies the source, then either replaces the copy's grid
 * with the planes from TypeBToTypeC or shifts its horizontal angles. Its outcome is reported
 * through both the returned optional and the results record.
 */
#include "core/conversion.h"

#include "core/number_text.h"

#include <algorithm>
#include <cstddef>

namespace {

// The rule of the interpolations: the first angle not below x gives its value when x equals it or when it is the
// last angle; otherwise the value lies on the line from the angle before. Outside the angles the value is 0.
template <typename TValueAt>
double SteppedAt(const TValues& angles, TValueAt valueAt, double x) {
    // With angles 0, 10 and 20, x = 5 gives the mean of the first two values, while x = 15 gives
    // the value at 20 unchanged.
    for (std::size_t i = 0; i < angles.size(); ++i) {
        if (x <= angles[i]) {
            if (x == angles[i] || i + 1 == angles.size()) {
                return valueAt(i);
            }
            if (i == 0) {
                return 0;
            }
            // The divisor is above 0 here: the previous pass found x above angles[i - 1], and this
            // one has x below angles[i].
            const double t = (x - angles[i - 1]) / (angles[i] - angles[i - 1]);
            return valueAt(i - 1) + t * (valueAt(i) - valueAt(i - 1));
        }
    }
    return 0;
}

// Plain linear interpolation inside the angles, for an axis that the table does not hold.
template <typename TValueAt>
double LinearAt(const TValues& angles, TValueAt valueAt, double x) {
    for (std::size_t i = 1; i < angles.size(); ++i) {
        // The strict comparison of the pair skips repeated angles, which would divide by zero. The
        // last interval is interpolated like the others: for angles -10 and 10, x = 0 gives t =
        // 0.5.
        if (angles[i - 1] <= x && x <= angles[i] && angles[i - 1] < angles[i]) {
            const double t = (x - angles[i - 1]) / (angles[i] - angles[i - 1]);
            return valueAt(i - 1) + t * (valueAt(i) - valueAt(i - 1));
        }
    }
    return 0;
}

// Compares the two ends only, so it relies on the ascending order.
bool Brackets(const TValues& angles, double x) {
    return !angles.empty() && angles.front() <= x && x <= angles.back();
}

// Checks the vectors themselves, not NumV and NumH, so that Candela[h][v] can be indexed by
// positions in the two angle lists.
bool GridIsWhole(const tIES& ies) {
    if (ies.VAngles.empty() || ies.HAngles.empty() || ies.Candela.size() != ies.HAngles.size()) {
        return false;
    }
    return std::all_of(ies.Candela.begin(), ies.Candela.end(),
                       [&](const TValues& row) { return row.size() == ies.VAngles.size(); });
}

// Puts the rounded value in place of the first %d; a format without one comes back unchanged. A
// value beyond two thousand million either way is shown as 0.
std::wstring FormatInt(const std::wstring& format, double value) {
    std::wstring text = format;
    const std::size_t mark = text.find(L"%d");
    const double rounded = RoundHalfEven(value);
    const std::wstring number =
        rounded >= -2e9 && rounded <= 2e9 ? std::to_wstring(static_cast<long long>(rounded)) : std::wstring(L"0");
    return mark == std::wstring::npos ? text : text.replace(mark, 2, number);
}

} // namespace

int IndexOfValue(const TValues& angles, double value) {
    const auto found = std::find(angles.begin(), angles.end(), value);
    return found == angles.end() ? -1 : static_cast<int>(found - angles.begin());
}

int IndexOfVAngle(const tIES& ies, double value) {
    return IndexOfValue(ies.VAngles, value);
}

int IndexOfHAngle(const tIES& ies, double value) {
    return IndexOfValue(ies.HAngles, value);
}

double InterpAlongV(const tIES& ies, int plane, double angle) {
    if (plane < 0 || static_cast<std::size_t>(plane) >= ies.Candela.size()) {
        return 0;
    }
    const TValues& row = ies.Candela[static_cast<std::size_t>(plane)];
    // A row longer than the angle list is accepted, and its surplus values are not read.
    if (row.size() < ies.VAngles.size()) {
        return 0;
    }
    return SteppedAt(
        ies.VAngles, [&](std::size_t v) { return row[v]; }, angle);
}

double InterpAlongH(const tIES& ies, int vertical, double angle) {
    if (vertical < 0 || ies.Candela.size() < ies.HAngles.size()) {
        return 0;
    }
    const std::size_t v = static_cast<std::size_t>(vertical);
    // The lookup may touch whichever plane the angle falls on, so each one must reach this
    // vertical index beforehand.
    for (std::size_t h = 0; h < ies.HAngles.size(); ++h) {
        if (ies.Candela[h].size() <= v) {
            return 0;
        }
    }
    return SteppedAt(
        ies.HAngles, [&](std::size_t h) { return ies.Candela[h][v]; }, angle);
}

std::optional<TTypeBAxes> TypeBToTypeC(const tIES& ies) {
    // Both axes must contain 0, because the C planes are read along the two lines that cross
    // there.
    if (!GridIsWhole(ies) || !Brackets(ies.VAngles, 0) || !Brackets(ies.HAngles, 0)) {
        return std::nullopt;
    }
    // The plane H = 0 over the vertical angles, and the row V = 0 over the horizontal angles, interpolated where the
    // table does not hold them.
    TValues planeZero(ies.VAngles.size());
    const int h0 = IndexOfHAngle(ies, 0);
    for (std::size_t v = 0; v < planeZero.size(); ++v) {
        planeZero[v] = h0 >= 0 ? ies.Candela[static_cast<std::size_t>(h0)][v]
                               : LinearAt(
                                     ies.HAngles, [&](std::size_t h) { return ies.Candela[h][v]; }, 0.0);
    }
    TValues rowZero(ies.HAngles.size());
    const int v0 = IndexOfVAngle(ies, 0);
    for (std::size_t h = 0; h < rowZero.size(); ++h) {
        const TValues& row = ies.Candela[h];
        rowZero[h] = v0 >= 0 ? row[static_cast<std::size_t>(v0)]
                             : LinearAt(
                                   ies.VAngles, [&](std::size_t v) { return row[v]; }, 0.0);
    }
    // Both lookups give 0 beyond their own angles. A gamma of 80 on a grid whose horizontal angles
    // end at 60 therefore stores 0 in C90.
    const auto alongPlane = [&](double angle) {
        return SteppedAt(
            ies.VAngles, [&](std::size_t v) { return planeZero[v]; }, angle);
    };
    const auto alongRow = [&](double angle) {
        return SteppedAt(
            ies.HAngles, [&](std::size_t h) { return rowZero[h]; }, angle);
    };

    TTypeBAxes axes;
    // Gammas start at 0 and go up. Without a stored 0 one is put in front: vertical angles -5, 5
    // and 15 give gammas 0, 5 and 15.
    if (v0 >= 0) {
        axes.Gammas.assign(ies.VAngles.begin() + v0, ies.VAngles.end());
    } else {
        axes.Gammas.push_back(0);
        for (const double angle : ies.VAngles) {
            if (angle > 0) {
                axes.Gammas.push_back(angle);
            }
        }
    }
    const double span = ies.VAngles.back() - ies.VAngles.front();
    // Four planes need a vertical span of at least 180 and negative angles on both axes. A table
    // whose vertical angles start at 0 has no opposite side to fill C180 and gets two; the rest
    // get three. So -90 to 90 on both axes gives 4, vertical 0 to 90 gives 2, and vertical -45 to
    // 45 gives 3.
    axes.PlaneCount = span >= 180 && ies.VAngles.front() < 0 && ies.HAngles.front() < 0 ? 4 : v0 == 0 ? 2 : 3;
    axes.Planes.assign(static_cast<std::size_t>(axes.PlaneCount), TValues());
    // C180 and C270 are the negative halves of the same two lines, read at the mirrored angle.
    for (const double g : axes.Gammas) {
        axes.Planes[0].push_back(alongPlane(g));
        axes.Planes[1].push_back(alongRow(g));
        if (axes.PlaneCount >= 3) {
            axes.Planes[2].push_back(alongPlane(-g));
        }
        if (axes.PlaneCount == 4) {
            axes.Planes[3].push_back(alongRow(-g));
        }
    }
    return axes;
}

std::optional<TiesData> FixIesData(const TiesData& source, const std::wstring& targetPath, TexportResults& results) {
    // The failure code is set first, so that each early return leaves it in place; the success
    // path clears it at the end.
    TErrorHelper::SetResultCode(results.Result, ErrorCodes::FixIes);
    if (source.Ies.Invalid || !GridIsWhole(source.Ies)) {
        return std::nullopt;
    }
    TiesData copy = CopyIesData(source);
    tIES& ies = copy.Ies;
    if (ies.PhotType == 2) {
        const std::optional<TTypeBAxes> axes = TypeBToTypeC(source.Ies);
        if (!axes) {
            return std::nullopt;
        }
        static constexpr double PlaneAngles[] = {0, 90, 180, 270};
        ies.PhotType = 1;
        // Angles, rows and both counts change together, since readers of the record index one by
        // the other.
        ies.HAngles.assign(PlaneAngles, PlaneAngles + axes->PlaneCount);
        ies.VAngles = axes->Gammas;
        ies.Candela = axes->Planes;
        ies.NumH = static_cast<std::uint16_t>(axes->PlaneCount);
        ies.NumV = static_cast<std::uint16_t>(axes->Gammas.size());
        results.Title = L"IES TypeB to typeC";
        results.Verb = L"converted to Type C";
        results.Message = L"File \"%s\" (type B) successfully converted to \"%s\" (type C)";
    } else {
        // Only the angles shift; the candela rows stay as they are, because the spacing between
        // planes is unchanged. Planes at 90, 180 and 270 become 0, 90 and 180, and the title names
        // the 90.
        const double first = source.Ies.HAngles.front();
        for (double& angle : ies.HAngles) {
            angle -= first;
        }
        results.Title = FormatInt(L"Rotate planeH from %d to 0", first);
        results.Verb = L"rotated to Zero";
        results.Message = L"File \"%s\" successfully rotated and saved to \"%s\"";
    }
    results.Target = targetPath;
    results.Result = {};
    return copy;
}

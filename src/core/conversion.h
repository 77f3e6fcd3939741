#pragma once

#include "core/photometry.h"
#include "core/results.h"

#include <optional>
#include <string>

// The first index whose angle equals the value exactly, -1 when none.
int IndexOfValue(const TValues& angles, double value);
int IndexOfVAngle(const tIES& ies, double value);
int IndexOfHAngle(const tIES& ies, double value);

// Intensity along one plane at a vertical angle, and along the planes at one vertical index. Between two angles the
// value is interpolated, except in the last interval, which takes the last value; outside the angles it is 0.
double InterpAlongV(const tIES& ies, int plane, double angle);
double InterpAlongH(const tIES& ies, int vertical, double angle);

// The intensities of a type B record on the two axes of its grid: the plane H = 0 and the row V = 0, each a function
// of the angle along it. Empty when 0 lies outside the angles of the other axis.
struct TTypeBAxes {
    int PlaneCount = 0; // 2, 3 or 4 C planes
    TValues Gammas;     // the gamma angles of the C planes
    tArrEx2 Planes;     // C0, C90, C180 and C270, as many as PlaneCount
};
std::optional<TTypeBAxes> TypeBToTypeC(const tIES& ies);

// A converted copy of a loaded file: type B becomes type C, any other type is rotated so that its first plane is 0.
// The source is not changed. Fails with 1602 when the record cannot be converted.
std::optional<TiesData> FixIesData(const TiesData& source, const std::wstring& targetPath, TexportResults& results);

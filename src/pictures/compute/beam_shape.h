#pragma once

#include "core/photometry.h"

#include <cstdint>
#include <string>

// The full width at half maximum in degrees: of the plane pair (p, q) of a type C table, of plane p of a type B
// table, or with `crossSection` across the horizontal planes of a type B table at V = 0. 0 for other types.
double BeamAngleFWHM(const tIES& ies, int p, int q, bool crossSection);

// The luminous opening classified by the signs of its dimensions, with the legend icon that shows it.
struct TIESDims {
    std::string IconId;  // two digits of the metafile icon
    int IconNumber = 10; // cell of the bitmap strip
    std::string DimensionText;
    std::string ShapeName;
};
TIESDims LuminousShapeInfo(std::uint16_t units, double width, double length, double height);

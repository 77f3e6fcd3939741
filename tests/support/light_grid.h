#pragma once

#include "core/photometry.h"

#include <cstdint>
#include <functional>

// Evenly spaced angles from `first` to `last`.
inline TValues Angles(double first, double last, double step) {
    TValues angles;
    for (int i = 0; first + i * step <= last + 1e-9; ++i) {
        angles.push_back(first + i * step);
    }
    return angles;
}

// A valid record of a photometric type, 1000 lm from one lamp, whose intensity at (plane, vertical) is given by a
// function.
inline tIES LightTable(int photType, const TValues& vAngles, const TValues& hAngles,
                       const std::function<double(double h, double v)>& intensity) {
    tIES ies;
    ies.Invalid = false;
    ies.PhotType = static_cast<std::uint16_t>(photType);
    ies.Units = 2;
    ies.Lamps = 1;
    ies.Lumens = 1000;
    ies.FluxMult = 1;
    ies.CandelaMult = 1;
    ies.VAngles = vAngles;
    ies.HAngles = hAngles;
    ies.NumV = static_cast<std::uint16_t>(vAngles.size());
    ies.NumH = static_cast<std::uint16_t>(hAngles.size());
    for (const double h : hAngles) {
        TValues row;
        for (const double v : vAngles) {
            row.push_back(intensity(h, v));
        }
        ies.Candela.push_back(row);
    }
    return ies;
}

#pragma once

#include "core/photometry.h"

// Luminous flux in lumens by the trapezoid rule over the grid as stored, with the factor of the symmetry that the
// stored planes imply. `wholeLuminaire` clear gives the flux per lamp; `downward` keeps type C below the horizon.
double CalcLuminousFlux(const tIES& ies, bool wholeLuminaire, bool downward);

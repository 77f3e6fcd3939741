#pragma once

#include "core/photometry.h"

#include <cstdint>
#include <string>

// The texts of the legend lines, apart from where they are drawn.

// The lamp value: lamp lumens L and, by the flux state, the computed flux F in brackets or as a share of L.
std::string LampText(const std::string& prefix, std::uint8_t fluxState, double lampLumens, double flux);

// "1 234.5 cd/klm" or "... cd": the shown maximum to one decimal.
std::string MaxIntensityText(double shownMaximum, bool perKilolumen);

// The power line's label and icon prefix: "Power=" for one lamp, else "P 2x18=" with the watts of each lamp.
std::string PowerLabel(const tIES& ies);
std::string PowerPrefix(const tIES& ies);

// "Type C", "Type B", "Type A".
std::string TypeText(int photType);

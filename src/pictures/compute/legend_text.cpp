/*
 * Builds the legend strings from plain numbers and an IES record, with no drawing or state; both
 * power strings take their per-lamp part from one helper and switch to it above one lamp.
 */
#include "pictures/compute/legend_text.h"

#include "core/number_text.h"
#include "pictures/compute/diagram_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

std::string OneDecimal(double value) {
    return RoundToStr(1, true, value);
}

// Watts of each lamp, rounded.
std::string EachLamp(const tIES& ies) {
    // The divisor is at least 1, so a lamp count of 0 cannot divide by zero.
    return std::to_string(ies.Lamps) + "x" + std::to_string(RoundDiv(ies.Watts, std::max<std::uint32_t>(ies.Lamps, 1)));
}

} // namespace

std::string LampText(const std::string& prefix, std::uint8_t fluxState, double lampLumens, double flux) {
    const std::string lamp = prefix + OneDecimal(lampLumens);
    if (fluxState == 0) {
        return lamp + " lm";
    }
    // Without positive lamp lumens there is no share to compute, so state 2 then falls through to
    // the bracketed flux.
    if (fluxState == 2 && lampLumens > 0) {
        return lamp + " lm (" + OneDecimal(flux / lampLumens * 100) + "%)";
    }
    return lamp + " (" + OneDecimal(flux) + ") lm";
}

std::string MaxIntensityText(double shownMaximum, bool perKilolumen) {
    return FloatToStrGrouped(std::nearbyint(shownMaximum * 10) / 10) + (perKilolumen ? " cd/klm" : " cd");
}

std::string PowerLabel(const tIES& ies) {
    return ies.Lamps <= 1 ? "Power=" : "P " + EachLamp(ies) + "=";
}

std::string PowerPrefix(const tIES& ies) {
    return ies.Lamps <= 1 ? " " : " " + EachLamp(ies) + "=";
}

std::string TypeText(int photType) {
    // Counts back from 'D' (68): 1 gives 'C', 3 gives 'A'.
    return "Type " + std::string(1, static_cast<char>(68 - photType));
}

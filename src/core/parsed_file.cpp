/*
 * Converts a reader's result into the record that the other code works with. It moves the arrays,
 * brings the lamp flux to a per-lamp value according to the file kind, and appends the header
 * texts to the information list. The list is filled by position, so it must hold just the error
 * line on entry.
 */
#include "core/parsed_file.h"

#include "core/number_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

std::string_view NameWithoutFolder(std::string_view name) {
    const std::size_t folder = name.find_last_of("\\:");
    return folder == std::string_view::npos ? name : name.substr(folder + 1);
}

// NaN becomes 0 first, since std::clamp would pass it through and its conversion to an integer is
// undefined. 70000 watts end as 65535, negative values as 0.
std::uint16_t ClampedWatts(double watts) {
    const double rounded = RoundHalfEven(watts);
    return static_cast<std::uint16_t>(std::clamp(std::isnan(rounded) ? 0.0 : rounded, 0.0, 65535.0));
}

// A keyword line, or the text that older files give under a label instead.
std::string OrFallback(const std::string& value, std::string_view label, std::string_view lines,
                       std::string_view stop = {}) {
    return value.empty() ? TextAfterLabel(label, lines, stop) : value;
}

} // namespace

void FillIesData(Tvovuradfile&& file, TFileKind kind, TiesData& target, std::string_view name, std::string_view lines) {
    target.Info.emplace_back(NameWithoutFolder(name));
    tIES& ies = target.Ies;
    ResetIES(ies);
    ies.Invalid = !file.Loaded;
    // A failed read leaves an emptied record with its error text and file name; the keyword lines
    // are not added, and Kind and Changed keep their former values.
    if (ies.Invalid) {
        target.Info[InfoError] = file.Header.Text[HeaderFreeText];
        return;
    }
    TVovurad_& data = file.Data;
    ies.Lamps = static_cast<std::uint16_t>(data.Lamps > 0 ? data.Lamps : 1);
    ies.CandelaMult = data.CandelaMult;
    // Two lamps with 3000 lumens in total give 1500 per lamp and a flux factor of 3, as EULUMDAT
    // states intensities per 1000 lumens.
    if (kind == TFileKind::Ldt) {
        // A lamp count of 0 or less, as some files carry, stands for the whole set.
        ies.Lumens = data.Lamps > 0 ? data.Lumens / data.Lamps : data.Lumens;
        ies.FluxMult = data.Lumens > 0 ? data.Lumens / 1000 : 1.0;
    } else {
        ies.Lumens = data.Lumens;
        ies.FluxMult = data.CandelaMult > 0 ? data.CandelaMult : 1.0;
    }
    ies.NumV = static_cast<std::uint16_t>(data.NumV);
    ies.NumH = static_cast<std::uint16_t>(data.NumH);
    ies.PhotType = static_cast<std::uint16_t>(data.PhotType);
    ies.Units = static_cast<std::uint16_t>(data.Units);
    ies.Width = data.Width;
    ies.Length = data.Length;
    ies.Height = data.Height;
    ies.Watts = ClampedWatts(data.Watts);
    ies.ColorTemp = data.ColorTemp;
    ies.VAngles = std::move(data.VAngles);
    ies.HAngles = std::move(data.HAngles);
    ies.Candela = std::move(data.Candela);

    const auto& header = file.Header.Text;
    // The order of these calls gives each text its TInfoLine index, 2 to 8. It differs from
    // THeaderEntry, where the luminaire catalog comes before the luminaire.
    target.Info.push_back(header[HeaderTest]);
    target.Info.push_back(header[HeaderManufacturer]);
    target.Info.push_back(OrFallback(header[HeaderLuminaire], "DESCR.-1 :", lines));
    target.Info.push_back(OrFallback(header[HeaderLuminaireCatalog], "LM-NO.   :", lines, "LM-DATE"));
    target.Info.push_back(OrFallback(header[HeaderLamp], "LAMP     :", lines));
    target.Info.push_back(header[HeaderLampCatalog]);
    target.Info.push_back(header[HeaderOtherKeywords]);
    target.Changed = file.Header.Changed;
    target.Kind = kind;
}

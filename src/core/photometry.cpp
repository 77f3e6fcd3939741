/*
 * Creates, copies and queries the records of photometric files and supplies the text and angle
 * helpers around them. A new record gets its kind from the file name's extension and stays invalid
 * until a reader fills it. The information list is addressed by TInfoLine, so functions that build
 * or copy it must keep its order. StoredPart and MirroredIntoStored belong together: the first
 * classifies a table's angle span, the second uses that class to fold an angle into it.
 */
#include "core/photometry.h"

#include "core/char_scan.h"
#include "core/text_codes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The extension after the last "." that follows the last "\" or ":", lower-cased, with its dot.
std::string LowerExtension(std::string_view name) {
    const std::size_t folder = name.find_last_of("\\:");
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || (folder != std::string_view::npos && dot < folder)) {
        return {};
    }
    std::string extension(name.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return extension;
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty lines between breaks are kept. After a final break the start equals the text's size,
    // so no further line is added.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = NextLineStart(text, end);
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

TiesData CreateIesData(const std::wstring& fileName) {
    TiesData data;
    const std::string name = WideToAnsi(fileName);
    data.Info = {std::string(), name};
    data.FileName = fileName;
    const std::string extension = LowerExtension(name);
    data.Kind = extension == ".ies" ? TFileKind::Ies : extension == ".ldt" ? TFileKind::Ldt : TFileKind::Other;
    return data;
}

TiesData CopyIesData(const TiesData& source) {
    TiesData copy = source;
    // Empty entries survive as empty lines. An entry with a line break inside becomes several and
    // moves the later ones to higher indexes.
    copy.Info = SplitLines(JoinLines(source.Info));
    return copy;
}

void ResetIES(tIES& ies) {
    ies = tIES();
}

std::string HeaderSummary(const std::vector<std::string>& info, bool display) {
    struct TLabel {
        int Line;
        const char* Display;
        const char* File;
    };
    // The order here is the order of the output; the luminaire catalog comes before the luminaire,
    // unlike in TInfoLine.
    static constexpr TLabel Labels[] = {
        {InfoTest, "Test: ", "[TEST] "},
        {InfoManufacturer, "Manufacturer: ", "[MANUFAC]  "},
        {InfoLuminaireCatalog, "Luminaire catalog: ", "[LUMCAT] "},
        {InfoLuminaire, "Luminaire: ", "[LUMINAIRE] "},
        {InfoLampCatalog, "Lamp catalog: ", "[LAMPCAT] "},
        {InfoLamp, "Lamp: ", "[LAMP] "},
    };
    std::string summary;
    for (const TLabel& label : Labels) {
        // The list may be short, as with an unread record, which has only the error and name
        // lines.
        if (label.Line < static_cast<int>(info.size()) && !info[label.Line].empty()) {
            summary += display ? label.Display : label.File;
            summary += info[label.Line];
            summary += "\r\n";
        }
    }
    if (!summary.empty()) {
        // Drops the line break after the last entry.
        summary.resize(summary.size() - 2);
    }
    return summary;
}

bool IsIesDataOfType(const TiesData* data, TPhotTypeSet types) {
    // The set has eight bits, so larger types are turned away before the shift. A set of 6 accepts
    // types 1 and 2.
    return data != nullptr && !data->Ies.Invalid && data->Ies.PhotType <= 7 &&
           (types & PhotTypeBit(data->Ies.PhotType));
}

TStoredPart StoredPart(const TValues& hAngles) {
    // Besides having no span, an empty list must not reach back() and front().
    if (hAngles.size() < 2) {
        return TStoredPart::Other;
    }
    const double span = hAngles.back() - hAngles.front();
    // Only the difference counts, so planes from 90 to 270 are a half just like 0 to 180.
    return span == 90 ? TStoredPart::Quarter : span == 180 ? TStoredPart::Half : TStoredPart::Other;
}

double MirroredIntoStored(TStoredPart part, double first, double angle) {
    // The angle past the first one, in 0..360; NaN and infinities stay NaN.
    double past = std::fmod(angle - first, 360.0);
    // std::fmod keeps the sign of the angle: -30 from a first angle of 0 stays -30 and becomes 330
    // here.
    if (past < 0) {
        past += 360.0;
    }
    if (part == TStoredPart::Quarter) {
        // Mirrored at both edges again and again: a period of 180.
        const double m = std::fmod(past, 180.0);
        // With a first angle of 0, 135 maps to 45, and 200 is reduced to 20 and stays there.
        return first + (m <= 90 ? m : 180 - m);
    }
    if (part == TStoredPart::Half) {
        // For a half from 90 to 270, the angle 300 lies 210 past the start, is mirrored to 150 and
        // gives plane 240.
        return first + (past <= 180 ? past : 360 - past);
    }
    return angle;
}

int IndexOfZeroHPlane(const tIES& ies) {
    if (ies.Invalid) {
        return 0;
    }
    const auto zero = std::find(ies.HAngles.begin(), ies.HAngles.end(), 0.0);
    // A result of 0 can mean that the first plane is at 0 or that no plane is, so callers that
    // care must check the angle itself.
    return zero == ies.HAngles.end() ? 0 : static_cast<int>(zero - ies.HAngles.begin());
}

std::string TextAfterLabel(std::string_view label, std::string_view text, std::string_view stop) {
    const std::size_t found = text.find(label);
    // An empty label would be found at position 0 and return the first line, so it is ruled out.
    if (label.empty() || found == std::string_view::npos) {
        return {};
    }
    std::string_view value = text.substr(found + label.size());
    value = value.substr(0, value.find('\n'));
    value = value.substr(0, value.find('\r'));
    if (!stop.empty()) {
        // The stop text is sought after the cut at the line's end, so one on a later line has no
        // effect. When it is absent, find gives npos and the value stays whole.
        value = value.substr(0, value.find(stop));
    }
    return std::string(Trimmed(value));
}

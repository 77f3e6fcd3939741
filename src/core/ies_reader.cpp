/*
 * Turns the text of an IES file into a record in two passes. ScanIesHeader goes line by line up to
 * the TILT line, sorting the lines into header entries and noting the tilt kind; Parse then reads
 * the numbers after it as a plain stream of tokens. The header pass must come first, because the
 * tilt kind decides whether a tilt table precedes the other numbers. A failure clears Loaded and
 * puts its message in the free text entry, and LoadIesFile passes the result on to FillIesData in
 * either case.
 */
#include "core/ies_reader.h"

#include "core/char_scan.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <utility>

namespace {

std::string Upper(std::string_view text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which bytes above 127 would give where char is signed.
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return result;
}

// The keyword lines that have an entry of their own.
struct TKeyword {
    // Compared with the whole upper-case key, so LAMP and LAMPCAT do not collide and the order of
    // the table does not matter.
    const char* Key;
    THeaderEntry Entry;
};
constexpr TKeyword Keywords[] = {
    {"TEST", HeaderTest},           {"MANUFAC", HeaderManufacturer}, {"LUMCAT", HeaderLuminaireCatalog},
    {"LUMINAIRE", HeaderLuminaire}, {"LAMPCAT", HeaderLampCatalog},  {"LAMP", HeaderLamp},
};

// The author word of this program's change line.
constexpr std::string_view AuthorWord = "Brimwald";

// A reason when the counts cannot be right for a file with so many tokens left.
const char* CheckCounts(const TVovurad_& data, std::int64_t tokensLeft) {
    // The limits come before the product below and before the vectors are sized from these counts.
    if (data.NumV < 1 || data.NumV > MaxAngleCount) {
        return "The number of vertical angles is out of range";
    }
    if (data.NumH < 1 || data.NumH > MaxAngleCount) {
        return "The number of horizontal angles is out of range";
    }
    if (data.Lamps > MaxLampCount) {
        return "The number of lamps is out of range";
    }
    if (data.PhotType < 0 || data.PhotType > 65535 || data.Units < 0 || data.Units > 65535) {
        return "The photometric or units type is out of range";
    }
    // One token per vertical angle, one per horizontal angle and one per grid point: 3 vertical
    // and 2 horizontal angles need 3 * 3 + 2 = 11. The sum is made in 64 bits, and checking it
    // here keeps a short file with huge counts from causing a large allocation.
    const std::int64_t needed = static_cast<std::int64_t>(data.NumV) * (data.NumH + 1) + data.NumH;
    return needed > tokensLeft ? "Unexpected end of the file" : nullptr;
}

} // namespace

// The raise flag matters only for a missing TILT line; faults in the numbers are caught in Parse
// and show in Loaded.
Tiesfile::Tiesfile(std::string_view text, bool raise) {
    TiltLine = ScanIesHeader(text);
    Loaded = TiltLine >= 0;
    if (!Loaded) {
        Header.Text[HeaderFreeText] = "Bad IES file format: TILT not found!";
        if (raise) {
            throw TPhotometricFileError("Bad IES file format: TILT not found!");
        }
        return;
    }
    // Every token after the TILT line, whatever the line breaks.
    Tparser parser(text, TiltLine);
    Parse(parser);
}

// Returns the zero-based index of the TILT line, counting blank lines too, or -1 when there is
// none.
int Tiesfile::ScanIesHeader(std::string_view text) {
    auto& entries = Header.Text;
    entries[HeaderFreeText].clear();
    entries[HeaderOtherKeywords] = "*";
    Header.Changed = false;
    std::size_t start = 0;
    for (int index = 0; start < text.size(); ++index) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = NextLineStart(text, end);

        if (!line.empty() && line.front() == '[') {
            // A line without a closing bracket gets an empty key, matches no known keyword and is
            // kept whole with the other keyword lines.
            const std::size_t close = line.find(']');
            const std::string key = close == std::string_view::npos ? std::string() : Upper(line.substr(1, close - 1));
            const std::string_view value =
                close == std::string_view::npos ? std::string_view() : Trimmed(line.substr(close + 1));
            const auto known = std::find_if(std::begin(Keywords), std::end(Keywords),
                                            [&](const TKeyword& keyword) { return key == keyword.Key; });
            if (known != std::end(Keywords)) {
                // A repeated keyword overwrites the earlier value, so the last one stays.
                entries[known->Entry] = value;
            } else if ((key == "CHANGED" || key == "_CHANGED") && line.find(AuthorWord) != std::string_view::npos) {
                // This program's own change line: its writers put a new one in its place.
                Header.Changed = true;
            } else {
                // Another program's change line is kept with the other keyword lines, and the file counts as
                // changed by this program only when its last change line is this program's.
                if (key == "CHANGED" || key == "_CHANGED") {
                    Header.Changed = false;
                }
                entries[HeaderOtherKeywords] += "\r\n";
                entries[HeaderOtherKeywords] += line;
            }
        } else if (line.size() > 4 && Upper(line.substr(0, 4)) == "TILT") {
            // A line without an equals sign is taken whole as the value, which makes it kind 2.
            const std::size_t equals = line.find('=');
            const std::string_view value = Trimmed(equals == std::string_view::npos ? line : line.substr(equals + 1));
            const std::string kind = Upper(value);
            TiltKind = kind == "NONE" ? 0 : kind == "INCLUDE" ? 1 : 2;
            if (TiltKind == 2) {
                // Taken from the value before upper-casing, so the file name keeps its case.
                TiltFile = value;
            }
            // When the TILT line ends the text without a line break, the next start lies one past
            // the end and has to be cut back.
            HeaderSize = std::min(start, text.size());
            return index;
        } else if (index == 0) {
            // Reached only when the first line is neither a keyword line nor the TILT line;
            // otherwise this entry is not set here.
            entries[HeaderFirstLine] = line;
        } else {
            entries[HeaderFreeText] += line;
            entries[HeaderFreeText] += "\r\n";
        }
    }
    return -1;
}

void Tiesfile::Parse(Tparser& parser) {
    try {
        // ReadNumbers does not check the angles and intensities as it reads them, so parser.Ok is
        // consulted once more after it returns.
        Loaded = ReadNumbers(parser) && parser.Ok;
    } catch (const std::exception& error) {
        // An exception, such as a failed allocation, is turned into an ordinary parse failure here
        // and does not leave the constructor.
        parser.Fail(error.what());
        Loaded = false;
    }
    if (!Loaded) {
        Header.Text[HeaderFreeText] = parser.ErrorText;
    }
}

bool Tiesfile::ReadNumbers(Tparser& parser) {
    // The reads below follow the order of the numbers in the file, so moving one shifts the
    // meaning of the tokens after it.
    TVovurad_& data = Data;
    data.TiltKind = TiltKind;
    if (TiltKind == 1) {
        data.TiltGeometry = static_cast<std::uint8_t>(parser.ReadInt());
        data.TiltCount = parser.ReadInt();
        // Each tilt angle has a factor, so 4 angles need 8 more tokens. The check comes before the
        // vectors are sized from the count.
        if (data.TiltCount < 0 || 2 * static_cast<std::int64_t>(data.TiltCount) > parser.Remaining()) {
            parser.Fail(data.TiltCount < 0 ? "The number of tilt angles is negative" : "Unexpected end of the file");
            return false;
        }
        // The tilt table is read as the format asks, and used nowhere.
        for (auto* values : {&data.TiltAngles, &data.TiltFactors}) {
            values->resize(static_cast<std::size_t>(data.TiltCount));
            for (double& value : *values) {
                value = parser.ReadInt();
            }
        }
    }
    data.Lamps = parser.ReadInt();
    data.Lumens = parser.ReadFloat();
    data.CandelaMult = parser.ReadFloat();
    data.NumV = parser.ReadInt();
    data.NumH = parser.ReadInt();
    data.PhotType = parser.ReadInt();
    data.Units = parser.ReadInt();
    data.Width = parser.ReadFloat();
    data.Length = parser.ReadFloat();
    data.Height = parser.ReadFloat();
    data.BallastFactor = parser.ReadFloat();
    data.BallastLampFactor = parser.ReadFloat();
    data.Watts = parser.ReadFloat();
    // The counts mean something only if the reads so far succeeded.
    if (!parser.Ok) {
        return false;
    }
    if (const char* fault = CheckCounts(data, parser.Remaining())) {
        parser.Fail(fault);
        return false;
    }
    data.VAngles.resize(static_cast<std::size_t>(data.NumV));
    data.HAngles.resize(static_cast<std::size_t>(data.NumH));
    // The file lists the vertical angles first, then the horizontal ones.
    for (auto* angles : {&data.VAngles, &data.HAngles}) {
        for (double& angle : *angles) {
            angle = parser.ReadFloat();
        }
    }
    // Intensities come plane by plane, so the outer index is the horizontal angle: Candela[h][v].
    data.Candela.assign(static_cast<std::size_t>(data.NumH), TValues(static_cast<std::size_t>(data.NumV)));
    for (TValues& row : data.Candela) {
        for (double& value : row) {
            value = parser.ReadFloat();
        }
    }
    return true;
}

void LoadIesFile(TiesData& target, std::string_view path, std::string_view text, bool raise) {
    // With raise set this may throw, and the target has not been touched by then.
    Tiesfile file(text, raise);
    // Older files give their labelled lines in the header; the numeric block holds none.
    const std::string_view header = text.substr(0, file.TiltLine >= 0 ? file.HeaderSize : text.size());
    // The header view points into the caller's text and was cut before the file is moved from, so
    // it does not depend on the moved object.
    FillIesData(std::move(file), TFileKind::Ies, target, path, header);
}

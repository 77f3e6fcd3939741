#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Angles in degrees, or one plane of intensities.
using TValues = std::vector<double>;
// One row of intensities per horizontal angle.
using tArrEx2 = std::vector<TValues>;
// The parsed file's rows, the same shape.
using Tcandelavalues = std::vector<TValues>;

// One luminous-intensity distribution with its lamp and opening data.
struct tIES {
    double Lumens = 0; // per lamp; zero or negative means the grid holds absolute candela
    double FluxMult = 0;
    double CandelaMult = 0;
    double Width = 0;
    double Length = 0;
    double Height = 0;
    std::uint16_t NumV = 0;
    std::uint16_t NumH = 0;
    std::uint16_t Units = 0; // 1 feet, 2 metres
    std::uint16_t Watts = 0;
    std::uint16_t Lamps = 0;
    std::uint16_t PhotType = 0; // 1 type C, 2 type B, 3 type A
    std::string ColorTemp;
    bool Invalid = true;
    tArrEx2 Candela;
    TValues VAngles;
    TValues HAngles;
};

// Indexes of the information lines of a loaded file.
enum TInfoLine : int {
    InfoError = 0,
    InfoFileName = 1,
    InfoTest = 2,
    InfoManufacturer = 3,
    InfoLuminaire = 4,
    InfoLuminaireCatalog = 5,
    InfoLamp = 6,
    InfoLampCatalog = 7,
    InfoOtherKeywords = 8,
};

enum class TFileKind : std::uint8_t { Other = 0, Ies = 1, Ldt = 2 };

enum class TLoadState : std::uint8_t { NotRead = 0, Reading = 1, Parsed = 2 };

// One loaded file.
struct TiesData {
    std::vector<std::string> Info; // 8-bit text, indexed by TInfoLine
    std::wstring FileName;         // without folder
    TLoadState State = TLoadState::NotRead;
    bool Changed = false; // carries this program's change line
    tIES Ies;
    TFileKind Kind = TFileKind::Other;
};

// A new, unread record for a file name without folder.
TiesData CreateIesData(const std::wstring& fileName);

// A deep copy whose information lines are split again at their own line breaks.
TiesData CopyIesData(const TiesData& source);

void ResetIES(tIES& ies);

// The non-empty keyword lines of a record, labelled for display or in the form written into IES files.
std::string HeaderSummary(const std::vector<std::string>& info, bool display);

// Photometric types 0 to 7 as bits of a set: bit 1 is type C, bit 2 type B, bit 3 type A.
using TPhotTypeSet = std::uint8_t;
constexpr TPhotTypeSet PhotTypeBit(int type) {
    return static_cast<TPhotTypeSet>(1u << type);
}
bool IsIesDataOfType(const TiesData* data, TPhotTypeSet types);

// What the stored planes of a type C table stand for: a quarter (a span of exactly 90 degrees) is mirrored about both
// of its edges and a half (exactly 180) about the line through its ends, whatever angle it starts at; any other span
// stands only for itself. The EULUMDAT writer and the light render unfold a table by this one rule.
enum class TStoredPart : std::uint8_t { Other, Quarter, Half };
TStoredPart StoredPart(const TValues& hAngles);
// The angle inside a stored quarter or half that starts at `first` whose plane holds the light of `angle`.
double MirroredIntoStored(TStoredPart part, double first, double angle);

// The first horizontal angle that is exactly 0; 0 when there is none or the record is invalid.
int IndexOfZeroHPlane(const tIES& ies);

// The text after the first occurrence of a label up to the end of its line (and before `stop`), trimmed.
std::string TextAfterLabel(std::string_view label, std::string_view text, std::string_view stop = {});

// Splits text at CR, LF or CR LF, as a list of lines does; a final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
std::string JoinLines(const std::vector<std::string>& lines);

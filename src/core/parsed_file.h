#pragma once

#include "core/photometry.h"
#include "core/tokenizer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Entries of THeader::Text.
enum THeaderEntry : int {
    HeaderFirstLine = 0,
    HeaderLdtFileName = 1,
    HeaderTest = 2,
    HeaderManufacturer = 3,
    HeaderLuminaireCatalog = 4,
    HeaderLuminaire = 5,
    HeaderLampCatalog = 6,
    HeaderLamp = 7,
    HeaderFreeText = 8, // the error text when the file is invalid
    HeaderOtherKeywords = 9,
};

struct THeader {
    std::array<std::string, 10> Text;
    bool Changed = false;
};

// The numbers of a file as its reader found them.
struct TVovurad_ {
    std::uint8_t TiltKind = 0;
    std::string ColorTemp;
    std::uint8_t TiltGeometry = 0;
    std::int32_t TiltCount = 0;
    TValues TiltAngles;
    TValues TiltFactors;
    std::int32_t Lamps = 0;
    std::int32_t NumV = 0;
    std::int32_t NumH = 0;
    std::int32_t PhotType = 0;
    std::int32_t Units = 0;
    double Lumens = 0; // IES: per lamp; EULUMDAT: total lamp flux
    double CandelaMult = 0;
    double Width = 0;
    double Length = 0;
    double Height = 0;
    double BallastFactor = 0;
    double BallastLampFactor = 0;
    double Watts = 0;
    TValues VAngles;
    TValues HAngles;
    Tcandelavalues Candela;
};

// Limits that keep a damaged file from asking for more than it holds.
constexpr std::int32_t MaxAngleCount = 65535;
constexpr std::int32_t MaxLampCount = 65535;

// What a reader hands over: the header texts, the numbers and whether they were read without error.
class Tvovuradfile {
public:
    virtual ~Tvovuradfile() = default;

    THeader Header;
    std::int32_t TiltLine = -1;
    TVovurad_ Data;
    bool Loaded = false;

protected:
    virtual void Parse(Tparser& parser) = 0;
};

// Turns what a reader found into the record, taking over its arrays. `lines` is the file's text, for the fallbacks of
// the keyword lines.
void FillIesData(Tvovuradfile&& file, TFileKind kind, TiesData& target, std::string_view name, std::string_view lines);

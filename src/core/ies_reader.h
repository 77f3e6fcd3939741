#pragma once

#include "core/parsed_file.h"

#include <stdexcept>
#include <string>
#include <string_view>

// Raised by the IES reader only when the caller asks for it.
class TPhotometricFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an IES file (any edition of LM-63): the keyword lines it knows, the TILT line, then the numeric block as a
// stream of tokens.
class Tiesfile : public Tvovuradfile {
public:
    Tiesfile(std::string_view text, bool raise);

    std::uint8_t TiltKind = 0; // 0 NONE, 1 INCLUDE, 2 a file name
    std::string TiltFile;
    std::size_t HeaderSize = 0; // the bytes up to and including the TILT line

protected:
    void Parse(Tparser& parser) override;

private:
    bool ReadNumbers(Tparser& parser);
    // The index of the TILT line, -1 when there is none.
    int ScanIesHeader(std::string_view text);
};

// Reads an IES file's text into a record whose information list holds line 0 only.
void LoadIesFile(TiesData& target, std::string_view path, std::string_view text, bool raise);

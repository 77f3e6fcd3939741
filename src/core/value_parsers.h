#pragma once

#include <cstdint>
#include <string_view>

// The tolerant value parsers of the command line. Each is true when the whole text converts.

// Leading blanks, a sign, then decimal digits, or hex digits after "$", "x" or "0x". The value is set also when the
// text does not convert: to the part read before the offending character.
bool TryStrToIntW(std::wstring_view text, std::int32_t& value);
bool TryStrToInt64W(std::wstring_view text, std::int64_t& value);
// These keep the low bits of the wider conversion, without a range test.
bool TryStrToDWordW(std::wstring_view text, std::uint32_t& value);
bool TryStrToWordW(std::wstring_view text, std::uint16_t& value);
// True only from 0 to 255; the low 8 bits are stored in any case.
bool TryStrToByteW(std::wstring_view text, std::uint8_t& value);

// "." is the decimal point whatever the locale; a comma where the conversion stops becomes "." and it starts again.
// The value is 0 when the text does not convert.
bool TryStrToFloatW(std::wstring_view text, double& value);

/*
 * Turns doubles into text and rounds them to decimal places. The text functions share one
 * formatter, which takes 15 significant digits from std::to_chars and places the separator, the
 * filling zeros and the exponent itself. Rounding to decimals is a numeric step done before
 * formatting, and grouping is a text step done after it.
 */
#include "core/number_text.h"

#include "core/text_codes.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Writes the digits of `value` in the general format: fixed notation while the integer part has at most 15 digits and
// the value is at least 1E-5, else a mantissa and an exponent.
std::string GeneralFormat(double value, char separator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    // Catches -0.0 as well, which would otherwise come out as "-0".
    if (value == 0) {
        return "0";
    }
    // The longest text is a sign, 15 digits, a point, "e", an exponent sign and three exponent
    // digits, 22 characters, so the conversion cannot run out of room.
    char buffer[40];
    // d.dddddddddddddde+XX: 15 significant digits, rounded once.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const bool negative = text.front() == '-';
    const std::size_t mark = text.find('e');
    std::string digits;
    for (const char ch : text.substr(negative ? 1 : 0, mark - (negative ? 1 : 0))) {
        if (ch != '.') {
            digits += ch;
        }
    }
    int exponent = 0;
    // std::from_chars accepts a minus but not a plus, so the plus has to be stepped over.
    std::from_chars(text.data() + mark + (text[mark + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string result = negative ? "-" : "";
    // 1234.5 has the digits "12345" and exponent 3, so four of them stand before the separator.
    // 0.00012 has "12" and exponent -4, so three zeros follow the separator before the digits.
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            result += '0';
            result += separator;
            result.append(static_cast<std::size_t>(-exponent - 1), '0');
            result += digits;
        } else {
            const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                result += digits;
                result.append(whole - digits.size(), '0');
            } else {
                result += digits.substr(0, whole);
                result += separator;
                result += digits.substr(whole);
            }
        }
        return result;
    }
    result += digits.front();
    if (digits.size() > 1) {
        result += separator;
        result += digits.substr(1);
    }
    result += 'E';
    result += std::to_string(exponent);
    return result;
}

} // namespace

double RoundHalfEven(double value) {
    // std::nearbyint follows the current rounding mode; halves go to even under the default one:
    // 2.5 gives 2, 3.5 gives 4.
    return std::nearbyint(value);
}

std::string FloatToStr(double value, char decimalSeparator) {
    return GeneralFormat(value, decimalSeparator);
}

std::string FloatToStrGrouped(double value) {
    const char separator = LocaleDecimalSeparator();
    std::string text = GeneralFormat(value, separator);
    std::size_t point = text.find(separator);
    if (point == std::string::npos) {
        point = text.size();
    }
    // Works from the separator leftwards, so a blank just inserted does not shift the places still
    // to come: "1234567.5" becomes "1234 567.5", then "1 234 567.5".
    while (point > 3) {
        point -= 3;
        text.insert(point, 1, ' ');
    }
    return text;
}

double RoundToDecimals(int decimals, double value) {
    // Beyond 2^53 every double is whole already, and rounding through a 64-bit integer would overflow.
    constexpr double Exact = 9007199254740992.0;
    double scaled = value;
    for (int i = 0; i < decimals; ++i) {
        scaled *= 10;
    }
    // NaN and infinities leave here too, because converting them to an integer is undefined.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= Exact) {
        return value;
    }
    // With two decimals 0.125 is scaled to 12.5, rounded to 12 and divided back to 0.12.
    scaled = static_cast<double>(static_cast<std::int64_t>(RoundHalfEven(scaled)));
    for (int i = 0; i < decimals; ++i) {
        scaled /= 10;
    }
    return scaled;
}

std::string RoundToText(int decimals, double value, char decimalSeparator) {
    return FloatToStr(RoundToDecimals(decimals, value), decimalSeparator);
}

std::string RoundToStr(int decimals, bool grouping, double value) {
    return grouping ? FloatToStrGrouped(RoundToDecimals(decimals, value))
                    : RoundToText(decimals, value, LocaleDecimalSeparator());
}

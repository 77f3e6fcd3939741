#include "core/value_parsers.h"

#include "core/char_scan.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace {

bool IsDigit(wchar_t ch) {
    return ch >= L'0' && ch <= L'9';
}

// The run-time library's integer conversion (Val). A digit is taken while the value read so far is not negative and
// not too large for one more digit, so the last digit may wrap the value around as in two's complement; the
// conversion then fails unless the sign still agrees. Unsigned arithmetic keeps the wrap defined.
template <typename T>
bool ValInteger(std::wstring_view text, T& value) {
    using TUnsigned = std::make_unsigned_t<T>;
    constexpr auto highest = static_cast<TUnsigned>(std::numeric_limits<T>::max());
    TUnsigned result = 0;
    std::size_t at = 0;
    while (CharAt(text, at) == L' ') {
        ++at;
    }
    const bool negative = CharAt(text, at) == L'-';
    if (negative || CharAt(text, at) == L'+') {
        ++at;
    }
    bool empty = true;
    const wchar_t first = CharAt(text, at);
    if (first == L'$' || first == L'x' || first == L'X' ||
        (first == L'0' && (CharAt(text, at + 1) == L'x' || CharAt(text, at + 1) == L'X'))) {
        at += first == L'0' ? 2 : 1;
        for (int digit; (digit = HexDigitValue(CharAt(text, at))) >= 0 && result <= highest >> 3; ++at) {
            result = static_cast<TUnsigned>(result << 4 | static_cast<TUnsigned>(digit));
            empty = false;
        }
        if (negative) {
            result = static_cast<TUnsigned>(0 - result);
        }
    } else {
        for (; IsDigit(CharAt(text, at)) && result <= highest / 10; ++at) {
            result = static_cast<TUnsigned>(result * 10 + static_cast<TUnsigned>(CharAt(text, at) - L'0'));
            empty = false;
        }
        if (negative) {
            result = static_cast<TUnsigned>(0 - result);
        }
        // The last digit wrapped the value over to the other sign.
        if (result != 0 && negative != (static_cast<T>(result) < 0)) {
            --at;
        }
    }
    value = static_cast<T>(result);
    return !empty && at >= text.size();
}

// The run-time library's float conversion: leading blanks, a sign, digits with an optional "." and fraction, an
// optional exponent. Returns the 1-based position where it stops, 0 when the whole text converts.
std::size_t ValFloat(std::wstring_view text, double& value) {
    value = 0;
    std::size_t at = 0;
    while (CharAt(text, at) == L' ') {
        ++at;
    }
    const std::size_t start = at;
    if (CharAt(text, at) == L'-' || CharAt(text, at) == L'+') {
        ++at;
    }
    std::size_t digits = 0;
    for (; IsDigit(CharAt(text, at)); ++at) {
        ++digits;
    }
    if (CharAt(text, at) == L'.') {
        for (++at; IsDigit(CharAt(text, at)); ++at) {
            ++digits;
        }
    }
    if (digits == 0) {
        return at + 1;
    }
    if (CharAt(text, at) == L'e' || CharAt(text, at) == L'E') {
        ++at;
        if (CharAt(text, at) == L'-' || CharAt(text, at) == L'+') {
            ++at;
        }
        if (!IsDigit(CharAt(text, at))) {
            return at + 1;
        }
        while (IsDigit(CharAt(text, at))) {
            ++at;
        }
    }
    if (at < text.size()) {
        return at + 1;
    }
    // Everything from `start` is plain ASCII now. from_chars takes no "+".
    std::string number(text.begin() + static_cast<std::ptrdiff_t>(start), text.end());
    if (number.front() == '+') {
        number.erase(0, 1);
    }
    double converted = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), converted);
    if (error != std::errc{} || end != number.data() + number.size()) {
        // Too large or too small for a double.
        return start + 1;
    }
    value = converted;
    return 0;
}

} // namespace

bool TryStrToIntW(std::wstring_view text, std::int32_t& value) {
    return ValInteger(text, value);
}

bool TryStrToInt64W(std::wstring_view text, std::int64_t& value) {
    return ValInteger(text, value);
}

bool TryStrToDWordW(std::wstring_view text, std::uint32_t& value) {
    std::int64_t wide = 0;
    const bool ok = TryStrToInt64W(text, wide);
    value = static_cast<std::uint32_t>(wide);
    return ok;
}

bool TryStrToWordW(std::wstring_view text, std::uint16_t& value) {
    std::int32_t wide = 0;
    const bool ok = TryStrToIntW(text, wide);
    value = static_cast<std::uint16_t>(wide);
    return ok;
}

bool TryStrToByteW(std::wstring_view text, std::uint8_t& value) {
    std::int32_t wide = 0;
    const bool ok = TryStrToIntW(text, wide);
    value = static_cast<std::uint8_t>(wide);
    return ok && wide >= 0 && wide <= 255;
}

bool TryStrToFloatW(std::wstring_view text, double& value) {
    std::wstring retried(text);
    for (;;) {
        const std::size_t stop = ValFloat(retried, value);
        if (stop == 0) {
            return true;
        }
        if (CharAt(retried, stop - 1) != L',') {
            value = 0;
            return false;
        }
        retried[stop - 1] = L'.';
    }
}

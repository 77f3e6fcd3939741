#pragma once

#include <cstddef>
#include <string_view>

// Helpers of the hand-written scanners over UTF-16 text.

// The character at a position; a zero at the end, as in the system's zero-terminated texts.
inline wchar_t CharAt(std::wstring_view text, std::size_t position) {
    return position < text.size() ? text[position] : L'\0';
}

// The value of a hex digit of either case, -1 for any other character.
inline int HexDigitValue(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') {
        return ch - L'0';
    }
    if (ch >= L'A' && ch <= L'F') {
        return ch - L'A' + 10;
    }
    if (ch >= L'a' && ch <= L'f') {
        return ch - L'a' + 10;
    }
    return -1;
}

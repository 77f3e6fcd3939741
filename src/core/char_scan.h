#pragma once

#include <cstddef>
#include <string_view>

// Helpers of the hand-written scanners.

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

// Blanks, tabs, line breaks and control characters of 8-bit file text.
inline bool IsBlankOrControl(char ch) {
    return static_cast<unsigned char>(ch) <= 32;
}

inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Where the line after the one ending at `end` starts: lines end at CR, LF or CR LF.
inline std::size_t NextLineStart(std::string_view text, std::size_t end) {
    return end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
}

#pragma once

#include <string>
#include <string_view>

// 8-bit text in a Windows code page (0 is the system's) and UTF-16, converted at the edges.
std::wstring AnsiToWideCP(std::string_view text, unsigned codePage);
std::string WideToAnsiCP(std::wstring_view text, unsigned codePage);
inline std::wstring AnsiToWide(std::string_view text) {
    return AnsiToWideCP(text, 0);
}
inline std::string WideToAnsi(std::wstring_view text) {
    return WideToAnsiCP(text, 0);
}

// The decimal separator of the user's locale.
char LocaleDecimalSeparator();

// Two names alike but for case, by the user's locale, as names of files are compared in the list.
bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b);

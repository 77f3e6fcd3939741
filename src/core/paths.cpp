/*
 * Works on path texts, command lines, hex text and separated fields purely as strings. The two
 * parameter functions walk a command line by calling NextParamW repeatedly, feeding each returned
 * position into the next call, and take an empty parameter as the end. That works because
 * NextParamW skips empty quoted parameters instead of returning them.
 */
#include "core/paths.h"

#include "core/char_scan.h"

#include <cstdint>
#include <utility>

namespace {

// The dot of the extension: the last "." after the last "\", npos when there is none.
std::size_t ExtensionDot(const std::wstring& path) {
    const std::size_t dot = path.rfind(L'.');
    const std::size_t slash = path.rfind(L'\\');
    // A dot in a folder name does not count: "C:\a.b\file" has no extension.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) {
        return std::wstring::npos;
    }
    return dot;
}

bool IsBlank(wchar_t ch) {
    return ch != L'\0' && ch <= L' ';
}

} // namespace

std::wstring IncludeTrailingBackslashW(const std::wstring& path) {
    // An empty path stays empty; a lone backslash would turn it into the root of the drive.
    if (path.empty() || path.back() == L'\\') {
        return path;
    }
    return path + L'\\';
}

std::wstring ExtractFileNameW(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ExtractFileExtW(const std::wstring& path) {
    if (const std::size_t dot = ExtensionDot(path); dot != std::wstring::npos) {
        return path.substr(dot + 1);
    }
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash);
}

std::wstring ChangeFileExtW(const std::wstring& path, const std::wstring& extension) {
    // Without an extension the dot is npos, and substr then keeps the whole path, so the text is
    // appended. "a.ies" with "_R.ies" gives "a_R.ies".
    return path.substr(0, ExtensionDot(path)) + extension;
}

std::size_t NextParamW(std::wstring_view commandLine, std::size_t position, std::wstring& parameter) {
    // Blanks and empty quoted parameters ("") before the parameter are skipped.
    for (;;) {
        while (IsBlank(CharAt(commandLine, position))) {
            ++position;
        }
        if (CharAt(commandLine, position) == L'"' && CharAt(commandLine, position + 1) == L'"') {
            position += 2;
        } else {
            break;
        }
    }
    parameter.clear();
    // Quotes may open and close inside a parameter and are dropped, while blanks between them are
    // kept: a"b c"d is read as the single parameter "ab cd".
    while (CharAt(commandLine, position) > L' ') {
        if (CharAt(commandLine, position) == L'"') {
            ++position;
            while (CharAt(commandLine, position) != L'\0' && CharAt(commandLine, position) != L'"') {
                parameter += commandLine[position++];
            }
            // A quote that is not closed runs to the end of the text, where there is nothing left
            // to step over.
            if (CharAt(commandLine, position) != L'\0') {
                ++position;
            }
        } else {
            parameter += commandLine[position++];
        }
    }
    return position;
}

int ParamCountW(std::wstring_view commandLine) {
    std::wstring parameter;
    // The first call only moves past the program's name, which is not counted.
    std::size_t position = NextParamW(commandLine, 0, parameter);
    int count = 0;
    for (;;) {
        position = NextParamW(commandLine, position, parameter);
        if (parameter.empty()) {
            return count;
        }
        ++count;
    }
}

std::wstring ParamTextW(std::wstring_view commandLine, int index) {
    if (index < 0) {
        return {};
    }
    std::wstring parameter;
    std::size_t position = 0;
    for (;;) {
        position = NextParamW(commandLine, position, parameter);
        // For index 1 the first pass reads the program's name and lowers the index to 0, and the
        // second pass returns the parameter.
        if (index == 0 || parameter.empty()) {
            return parameter;
        }
        --index;
    }
}

std::string WideToHex(std::wstring_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(text.size() * 4);
    for (const wchar_t ch : text) {
        const unsigned unit = static_cast<std::uint16_t>(ch);
        for (const unsigned part : {unit & 0xFFu, unit >> 8}) {
            hex += digits[part >> 4];
            hex += digits[part & 0xF];
        }
    }
    return hex;
}

std::wstring HexToWide(std::string_view hex) {
    std::wstring text;
    text.reserve(hex.size() / 4);
    // The high byte comes second. Stops at the first group that is not four hex digits.
    for (std::size_t at = 0; at + 4 <= hex.size(); at += 4) {
        unsigned unit = 0;
        // Reads the high byte's digits first: "4100" is taken as 0, 0, 4, 1 and gives 0x0041, "A".
        for (const std::size_t digit : {2, 3, 0, 1}) {
            const int value = HexDigitValue(hex[at + digit]);
            if (value < 0) {
                return text;
            }
            unit = unit << 4 | static_cast<unsigned>(value);
        }
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

std::size_t PosCharW(std::wstring_view text, wchar_t ch, std::size_t start) {
    // A start of 0 and a start of 1 both search from the first character; the test keeps 0 from
    // wrapping around.
    const std::size_t found = text.find(ch, start == 0 ? 0 : start - 1);
    return found == std::wstring_view::npos ? 0 : found + 1;
}

std::wstring FieldW(std::wstring_view text, int index, wchar_t separator) {
    if (index < 0) {
        return {};
    }
    std::size_t begin = 0;
    for (; index > 0; --index) {
        begin = text.find(separator, begin);
        // Too few separators give an empty text, which a caller cannot tell from a field that is
        // empty.
        if (begin == std::wstring_view::npos) {
            return {};
        }
        ++begin;
    }
    // For the last field the search yields npos, and substr cuts the oversized length at the end
    // of the text. In "a;b;c" index 1 starts at position 2 and has length 1. A separator at the
    // very end leaves begin equal to the size, which substr still accepts.
    return std::wstring(text.substr(begin, text.find(separator, begin) - begin));
}

void ReplaceAllW(std::wstring& text, std::wstring_view search, std::wstring_view replacement) {
    // An empty search text would match at every position without moving on, so the loop would not
    // end.
    if (text.empty() || search.empty()) {
        return;
    }
    std::wstring result;
    std::size_t from = 0;
    // The result is built apart from the source, so inserted text is not searched again, and
    // replacing "a" by "aa" ends. Matches do not overlap: "aaa" holds "aa" once.
    for (std::size_t found; (found = text.find(search, from)) != std::wstring::npos; from = found + search.size()) {
        result.append(text, from, found - from).append(replacement);
    }
    result.append(text, from);
    text = std::move(result);
}

#include <windows.h>

#include "core/text_codes.h"

#include <climits>

namespace {

// The conversion calls count in int.
bool FitsInt(std::size_t size) {
    return size <= static_cast<std::size_t>(INT_MAX);
}

std::string WideToAnsiWith(std::wstring_view text, unsigned codePage, DWORD flags) {
    const int source = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, flags, text.data(), source, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string result(static_cast<std::size_t>(size), '\0');
    const int written =
        WideCharToMultiByte(codePage, flags, text.data(), source, result.data(), size, nullptr, nullptr);
    result.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return result;
}

} // namespace

std::wstring AnsiToWideCP(std::string_view text, unsigned codePage) {
    if (text.empty() || !FitsInt(text.size())) {
        return {};
    }
    const int source = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(codePage, MB_PRECOMPOSED, text.data(), source, nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    const int written = MultiByteToWideChar(codePage, MB_PRECOMPOSED, text.data(), source, result.data(), size);
    result.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return result;
}

std::string WideToAnsiCP(std::wstring_view text, unsigned codePage) {
    if (text.empty() || !FitsInt(text.size())) {
        return {};
    }
    // Composite check, default character, discard non-spacing and separate characters (0x270).
    constexpr DWORD flags = WC_COMPOSITECHECK | WC_DEFAULTCHAR | WC_DISCARDNS | WC_SEPCHARS;
    std::string result = WideToAnsiWith(text, codePage, flags);
    // UTF-8, UTF-7 and some other code pages take none of these flags.
    if (result.empty() && GetLastError() == ERROR_INVALID_FLAGS) {
        result = WideToAnsiWith(text, codePage, 0);
    }
    return result;
}

namespace {

char ReadDecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 0 || separator[0] == L'\0') {
        return '.';
    }
    if (separator[0] <= 0x7F) {
        return static_cast<char>(separator[0]);
    }
    // The 8-bit texts that carry it are in the system code page, where it may or may not be one byte.
    char bytes[4] = {};
    BOOL defaulted = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, separator, 1, bytes, 4, nullptr, &defaulted);
    return size == 1 && !defaulted ? bytes[0] : '.';
}

} // namespace

// Read once, as the run-time library reads its format settings at start: each picture writes several numbers.
char LocaleDecimalSeparator() {
    static const char separator = ReadDecimalSeparator();
    return separator;
}

bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

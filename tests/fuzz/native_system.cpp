// What the core asks of Windows, for the native fuzzing build: no files are touched and text stays as it is.
#include "core/file_io.h"
#include "core/ldt_writer.h"
#include "core/text_codes.h"

std::uint32_t ReadFileOverlapped(const std::wstring&, std::vector<char>& buffer) {
    buffer.assign(1, '\0');
    return 2; // file not found
}

std::uint32_t ReadFileToString(const std::wstring&, std::string& text) {
    text.clear();
    return 2;
}

std::string ReadFileText(const std::wstring&) {
    return {};
}

std::uint32_t WriteFileOverlapped(const std::wstring&, const void*, std::size_t) {
    return 0;
}

std::wstring AnsiToWideCP(std::string_view text, unsigned) {
    return std::wstring(text.begin(), text.end());
}

std::string WideToAnsiCP(std::wstring_view text, unsigned) {
    std::string result;
    for (const wchar_t ch : text) {
        result += ch < 256 ? static_cast<char>(ch) : '?';
    }
    return result;
}

char LocaleDecimalSeparator() {
    return '.';
}

TCalendarDate LocalToday() {
    return {2000, 1, 1};
}

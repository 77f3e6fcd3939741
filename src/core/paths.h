#pragma once

#include <string>
#include <string_view>

// Path texts, computed without asking the file system.
std::wstring IncludeTrailingBackslashW(const std::wstring& path);
std::wstring ExtractFileNameW(const std::wstring& path);
// The extension without its dot; the text from the last backslash on when there is none.
std::wstring ExtractFileExtW(const std::wstring& path);
// Replaces the extension, or appends when there is none. `extension` is any text, such as ".png" or "_R.ies".
std::wstring ChangeFileExtW(const std::wstring& path, const std::wstring& extension);

// The program's own splitting of a UTF-16 command line. NextParamW returns the position after the parameter.
std::size_t NextParamW(std::wstring_view commandLine, std::size_t position, std::wstring& parameter);
// Parameters after the program's name, up to the first empty one.
int ParamCountW(std::wstring_view commandLine);
// The index-th parameter after the program's name (index 0 is the name itself); empty when there is none.
std::wstring ParamTextW(std::wstring_view commandLine, int index);

// UTF-16 text as hex digits, four per unit, low byte first ("A" is "4100"), and back.
std::string WideToHex(std::wstring_view text);
std::wstring HexToWide(std::string_view hex);

// 1-based position of `ch` at or after `start`, 0 when none.
std::size_t PosCharW(std::wstring_view text, wchar_t ch, std::size_t start);
std::wstring FieldW(std::wstring_view text, int index, wchar_t separator);
void ReplaceAllW(std::wstring& text, std::wstring_view search, std::wstring_view replacement);

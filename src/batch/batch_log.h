#pragma once

#include "batch/command_line.h"

#include <cstdint>
#include <string>
#include <string_view>

// What goes between the old and the new text of a log that is kept.
inline constexpr std::wstring_view LogSeparator = L"_________________________________________\r\n\r\n\r\n";

// The log file's text: intro, error text, log and result, with CR LF line ends.
std::wstring LogFileText(const TbatchDbg& outcome);

// Writes the job's log file as UTF-16 without byte-order bytes: anew, or after the old text with -noclearlog. The
// system error code, 0 on success.
std::uint32_t SaveBatchLog(const Tbatchfile& job);

// Adds the separator and the text at the end of an existing file, which keeps its old bytes whatever happens; a file
// that does not exist is written with the text alone.
std::uint32_t AppendLogFile(const std::wstring& path, std::wstring_view text);

#pragma once

#include "batch/command_line.h"

#include <cstdint>
#include <string>
#include <string_view>

// The batch result codes. The parser's own codes are 13 to 18.
namespace BatchCodes {
constexpr std::uint8_t RegisterAssociations = 1;
constexpr std::uint8_t Bad3dsMaxFolder = 2;
constexpr std::uint8_t Unsupported = 3;
constexpr std::uint8_t NoFiles = 4;
constexpr std::uint8_t NotPhotometric = 5;
constexpr std::uint8_t SameFormat = 6;
constexpr std::uint8_t NoSourceFolder = 7;
constexpr std::uint8_t NoDestinationFolder = 8;
constexpr std::uint8_t NoSourceFile = 9;
constexpr std::uint8_t SourceFileError = 10;
constexpr std::uint8_t DestinationFileError = 11;
constexpr std::uint8_t ExportFailed = 12;
constexpr std::uint8_t UnexpectedValue = 13;
constexpr std::uint8_t BadParameter = 14;
constexpr std::uint8_t OutOfRange = 15;
constexpr std::uint8_t ValueExpected = 16;
constexpr std::uint8_t SecondCommand = 17;
constexpr std::uint8_t UnknownCommand = 18;
constexpr std::uint8_t AbsolutePhotometry = 19;
} // namespace BatchCodes

// The message of a batch result code; empty for 0 and for codes outside the table.
std::wstring_view BatchMessage(int code);

// The kinds of result line, each with its prefix and its counter.
enum TResultKind : std::uint8_t {
    ResultSkipped = 1,
    ResultFailed = 2,
    ResultWarning = 3,
};

// One entry of the job's log.
void BatchLog(Tbatchfile& job, std::wstring_view text, bool stamp = false, bool echo = true);

// One result line: the kind's prefix, then the code's message with the text after it (codes 10 to 12), the text
// alone (code 0), or the text and else the message (every other code). Counts the line and keeps the code.
void ReportResult(Tbatchfile& job, std::uint8_t code, TResultKind kind, std::wstring_view text);

// A line break, then "-long|-short" and the value names in angle brackets.
std::wstring UsageLine(int row);
// The row's values in the job, one "<name> = value" a line.
std::wstring DescribeOption(const Tbatchfile& job, int row);
// The options of the job with their values, into its log.
void DumpOptions(Tbatchfile& job);

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The rows of the option table. A row's index is the option's identity: its bit in a job's option set, the error row
// of a failed parse, the command of a job.
enum TOptionRow : std::uint8_t {
    RowValue = 0,   // an argument that is a value
    RowUnknown = 1, // an argument that looks like an option but matches no row
    Row3dsMax,
    RowRegFa,
    RowExport,
    RowFolder,
    RowRender,
    RowLabels,
    RowDim,
    RowDist,
    RowResp,
    RowLog,
    RowBrMult,
    RowInfo,
    RowMainColor,
    RowBgColor,
    RowGridColor,
    RowColor1,
    RowColor2,
    RowOffset,
    RowDebug,
    RowNoClearLog,
    RowNoConsole,
    RowPrompt,
    RowMsg,
    RowFixAbs,
};
constexpr int OptionRowCount = 26;

struct Tbatchfile;

// One row of the option table.
struct TcmdDescription {
    std::wstring_view LongName; // without its leading "-" or "/"
    std::wstring_view ShortName;
    int ValueCount;
    bool IsCommand; // a job has at most one
    // Fields separated by "*": a range or usage hint, then the names of the values.
    std::wstring_view Hint;
    // Stores value number `index` (from 1) of the row in the job; false when the row rejects it. Null for rows that
    // take no values.
    bool (*Store)(Tbatchfile& job, int index, const std::wstring& value);
};

std::span<const TcmdDescription, OptionRowCount> OptionTable();
const TcmdDescription& OptionRow(int row);
// Field `index` of a row's hint: 0 the hint, 1 to 3 the value names.
std::wstring HintField(int row, int index);

// A job's format is an index into this table.
enum TBatchFormat : std::uint8_t {
    FormatNone = 0,
    FormatBmp,
    FormatPng,
    FormatEmf,
    FormatJpeg,
    FormatIes,
    FormatLdt,
};
inline constexpr std::array<std::wstring_view, 7> FormatNames{L"<>", L"bmp", L"png", L"emf", L"jpg", L"ies", L"ldt"};

// A colour as the command line gives it.
struct TColorBytes {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    std::uint32_t Rgb() const { return static_cast<std::uint32_t>(Red) << 16 | Green << 8 | Blue; }
};

// What a one-file export works on between its check and its end.
struct Tsd {
    std::wstring Source;
    std::wstring Destination;
    std::wstring SourceArgument; // the values of -export as written
    std::wstring DestinationArgument;
};

struct TbatchFolder {
    std::wstring Folder; // absolute, with a trailing backslash
    std::wstring Mask;   // as the log shows it
};

// The text around the "*" of a destination mask.
struct TbatchMask {
    std::wstring Prefix;
    std::wstring Suffix;
};

// What a folder export works on.
struct Tsdm {
    TbatchFolder Source;
    TbatchFolder Destination;
    TbatchMask NameMask;
};

// The outcome and texts of a job.
struct TbatchDbg {
    std::uint8_t ErrorRow = 0; // the row being parsed when the parse failed
    std::int32_t Pending = 0;  // values of that row still expected
    std::int32_t Processed = 0;
    std::int32_t Failed = 0;
    std::int32_t Skipped = 0;
    std::int32_t Warnings = 0;
    std::wstring Offending;     // the argument at which the parse failed, or the name of the first missing value
    std::uint8_t ErrorCode = 0; // a batch result code; 0 none
    std::wstring ErrorText;     // the command-line error report
    std::wstring Log;
    std::wstring Result;
    std::wstring Intro;
    bool ParseOk = false;
};

// One parsed command line.
struct Tbatchfile {
    std::uint8_t Command = 0; // the command's row; 0 none; 1 when the parse failed
    std::wstring CurrentFolder;
    std::wstring Source;
    std::wstring Destination;
    std::wstring LogFile;
    std::uint8_t Format = FormatNone;
    double BrightnessMultiplier = 0;
    std::uint16_t Width = 300;
    std::uint16_t Height = 300;
    std::uint16_t Distance = 0;
    std::uint16_t InfoBits = 0;
    std::uint16_t IconSet = 0;
    std::int32_t OffsetX = 0; // minus the offset in pixels
    std::int32_t OffsetY = 0;
    std::uint32_t Options = 0; // bit n for option row n on the command line
    std::uint8_t Kind = 0;     // of the source: 1 IES, 2 EULUMDAT, 0 other
    TColorBytes MainColor;
    TColorBytes BackColor;
    TColorBytes GridColor;
    std::uint32_t ResponseWindow = 0;
    std::uint32_t ResponseMessage = 0;
    std::int32_t ResponseWParam = 0;
    std::int32_t ResponseLParam = 0;
    TbatchDbg Outcome;
    std::variant<std::monostate, Tsd, Tsdm> Record; // the command's own record while it runs

    bool Has(int row) const { return (Options >> row & 1u) != 0; }
};

void SetBatchDefaults(Tbatchfile& job);

// The argument is not empty and starts with "/" or "-".
bool IsOptionArgument(std::wstring_view argument);
// The text after the first character is the row's long or short name, whatever the case.
bool MatchOption(std::wstring_view argument, int row);
// RowValue, RowUnknown, or the first row that matches.
int ClassifyArgument(std::wstring_view argument);
// Asked before the console is opened. Only an option counts, never a value or the program's path.
bool HasNoConsoleFlag(std::span<const std::wstring> arguments);

// The extension without its dot, empty when the name has none.
std::wstring FileExtension(const std::wstring& path);
// The first format whose name, after `prefix`, equals the text; FormatNone when none does.
std::uint8_t FindImageFormat(std::wstring_view name, std::wstring_view prefix);
bool ParseFormatName(std::wstring_view value, std::uint8_t& format);
// A destination without a folder goes into the source's folder.
std::wstring ResolveDestination(const std::wstring& source, const std::wstring& destination);
// 1 for ".ies", 2 for ".ldt", 0 for any other name, among them a name without an extension.
std::uint8_t SourceTypeFromName(const std::wstring& name);
// "10" is stored as 10 and means 10 pixels up or left; "+10" is stored as -10 and means down or right.
bool ParseOffset(const std::wstring& value, std::int32_t& offset);
// Character i of the text sets bit i unless it is "0"; the bits after the text keep their values.
bool ParseInfoBits(const std::wstring& value, std::uint16_t& bits);

// The argument walk. `arguments` holds the program's path first.
void ParseCommandLine(Tbatchfile& job, std::wstring_view commandLine, std::span<const std::wstring> arguments);

// The process's command line split as the system splits it; empty when the splitter fails.
std::vector<std::wstring> SplitCommandLine(const wchar_t* commandLine);
// The argument in double quotes, written so that the splitter gives it back unchanged: backslashes count only before
// a quote, so those before an inner quote and before the closing one are doubled: the root C:\ is written "C:\\".
std::wstring QuoteArgument(std::wstring_view argument);

// Owns the one job of a batch start, parsed when it is made.
class TcmdParser {
public:
    // From the process's command line.
    TcmdParser();
    TcmdParser(std::wstring_view commandLine, std::span<const std::wstring> arguments);

    Tbatchfile& Job() { return job_; }
    const Tbatchfile& Job() const { return job_; }

private:
    Tbatchfile job_;
};

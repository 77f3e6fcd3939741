/*
 * Turns the command line into a job. A table describes the options, and ParseCommandLine walks the
 * arguments, classifies them against the table and hands values to the row's store function. The
 * first error stops the walk and leaves its code, the offending text and the option's row in the
 * job's outcome, from which the error report is built. TcmdParser runs this on the process's own
 * command line or on arguments it is given. Small helpers for formats, extensions and quoting
 * complete it.
 */
#include <windows.h>

#include "batch/command_line.h"

#include "batch/console.h"
#include "core/paths.h"
#include "core/text_codes.h"
#include "core/value_parsers.h"
#include "core/win/file_system.h"
#include "core/win/handle.h"

#include <shellapi.h>

#include <limits>

namespace {

// A whole number from `low` to `high`. Numbers are not wrapped to the field's width: 65536 is too large for a word,
// not 0.
bool ParseRanged(const std::wstring& value, std::int64_t low, std::int64_t high, std::int64_t& number) {
    return TryStrToInt64W(value, number) && number >= low && number <= high;
}

// The field is written after the check has passed, so a refused value leaves it unchanged. The
// cast does not check again: the bounds passed in must fit the field's type.
template <typename T>
bool StoreRanged(const std::wstring& value, std::int64_t low, std::int64_t high, T& field) {
    std::int64_t number = 0;
    if (!ParseRanged(value, low, high, number)) {
        return false;
    }
    field = static_cast<T>(number);
    return true;
}

// The store functions share one contract: `index` counts the option's values from 1, and false
// makes ParseCommandLine stop with code 14. An empty folder is refused here; whether it exists is
// tested when the command runs.
bool Store3dsMax(Tbatchfile& job, int /*index*/, const std::wstring& value) {
    job.Destination = value;
    return !value.empty();
}

// Takes the whole range of a word; CheckFileAssociations later refuses sets above 5 with a code of
// its own.
bool StoreRegFa(Tbatchfile& job, int /*index*/, const std::wstring& value) {
    return StoreRanged(value, 0, std::numeric_limits<std::uint16_t>::max(), job.IconSet);
}

// The source must come first, because a destination without a folder is placed beside it:
// C:\in\a.ies and b.png give C:\in\b.png. The format then follows from the extension "png", and an
// extension without a format is refused. The kind of the source is noted but does not decide
// anything here.
bool StoreExport(Tbatchfile& job, int index, const std::wstring& value) {
    if (index == 1) {
        job.Source = value;
        job.Kind = SourceTypeFromName(value);
        return true;
    }
    job.Destination = ResolveDestination(job.Source, value);
    job.Format = FindImageFormat(FileExtension(job.Destination), L"");
    return job.Format != FormatNone;
}

// The two masks are kept as typed; just the third value is checked, as it must name a format.
bool StoreFolder(Tbatchfile& job, int index, const std::wstring& value) {
    switch (index) {
    case 1:
        job.Source = value;
        return true;
    case 2:
        job.Destination = value;
        return true;
    default:
        return ParseFormatName(value, job.Format);
    }
}

// One number sets both sides, so the picture is square.
bool StoreDim(Tbatchfile& job, int /*index*/, const std::wstring& value) {
    if (!StoreRanged(value, 1, std::numeric_limits<std::uint16_t>::max(), job.Width)) {
        return false;
    }
    job.Height = job.Width;
    return true;
}

bool StoreDist(Tbatchfile& job, int /*index*/, const std::wstring& value) {
    return StoreRanged(value, 1, 100, job.Distance);
}

// Window and message are unsigned 32-bit numbers, while the id is read as a signed one.
bool StoreResp(Tbatchfile& job, int index, const std::wstring& value) {
    constexpr std::int64_t dwordMax = std::numeric_limits<std::uint32_t>::max();
    switch (index) {
    case 1:
        return StoreRanged(value, 0, dwordMax, job.ResponseWindow);
    case 2:
        return StoreRanged(value, 0, dwordMax, job.ResponseMessage);
    default:
        return TryStrToIntW(value, job.ResponseWParam);
    }
}

bool StoreLog(Tbatchfile& job, int /*index*/, const std::wstring& value) {
    job.LogFile = value;
    return true;
}

bool StoreBrMult(Tbatchfile& job, int /*index*/, const std::wstring& value) {
    // A multiplier of 0 or below parses as a number but is still refused.
    return TryStrToFloatW(value, job.BrightnessMultiplier) && job.BrightnessMultiplier > 0;
}

bool StoreInfo(Tbatchfile& job, int /*index*/, const std::wstring& value) {
    // Bits 2, 3 and 4 are on unless the text reaches them. "01" clears bit 0 and sets bit 1 and
    // leaves the others, which gives 2 + 4 + 8 + 16 = 30.
    job.InfoBits = 1u << 2 | 1u << 3 | 1u << 4;
    return ParseInfoBits(value, job.InfoBits);
}

bool StoreColorByte(TColorBytes& color, int index, const std::wstring& value) {
    // The value index runs from 1 to 3, so red is channel 0. Another index would reach outside the
    // array.
    std::uint8_t* const channels[] = {&color.Red, &color.Green, &color.Blue};
    return TryStrToByteW(value, *channels[index - 1]);
}

bool StoreMainColor(Tbatchfile& job, int index, const std::wstring& value) {
    return StoreColorByte(job.MainColor, index, value);
}

bool StoreBackColor(Tbatchfile& job, int index, const std::wstring& value) {
    return StoreColorByte(job.BackColor, index, value);
}

bool StoreGridColor(Tbatchfile& job, int index, const std::wstring& value) {
    return StoreColorByte(job.GridColor, index, value);
}

// No field takes these colours yet, so every value is refused rather than dropped without a word.
bool RejectValue(Tbatchfile& /*job*/, int /*index*/, const std::wstring& /*value*/) {
    return false;
}

bool StoreOffset(Tbatchfile& job, int index, const std::wstring& value) {
    return ParseOffset(value, index == 1 ? job.OffsetX : job.OffsetY);
}

constexpr std::wstring_view ColorHint = L"Correct range is (0-255)*red*green*blue";

// A row's position is its number in the Row constants and its bit in the job's options, so rows
// must keep their order and stay within 32. Hints are split at '*': field 0 explains the range,
// and the fields after it name the values, one for each of ValueCount. The first two rows match no
// argument, since ClassifyArgument begins at Row3dsMax.
constexpr std::array<TcmdDescription, OptionRowCount> optionTable{{
    {L"", L"", 0, false, L"", nullptr},
    {L"", L"", 0, false, L"", nullptr},
    {L"3dsmax", L"3ds", 1, true, L"*3ds Max root folder", Store3dsMax},
    {L"regfa", L"reg", 1, true, L"[1-5] set file associations, 0 - remove*icon set", StoreRegFa},
    {L"export", L"e", 2, true, L"*source file*dest file", StoreExport},
    {L"folder", L"f", 3, true, L"*source mask*dest mask*bmp|png|jpg|ies|ldt", StoreFolder},
    {L"render", L"r", 0, false, L"", nullptr},
    {L"labels", L"lb", 0, false, L"", nullptr},
    {L"dim", L"d", 1, false, L"*dimensions", StoreDim},
    {L"dist", L"ds", 1, false, L"Correct range is [1-100]*distance", StoreDist},
    {L"resp", L"re", 3, false, L"*hwnd*msg*id", StoreResp},
    {L"log", L"l", 1, false, L"*log file", StoreLog},
    {L"brmult", L"bm", 1, false, L"Value must be >0*bright multiplier", StoreBrMult},
    {L"info", L"i", 1, false, L"*info struct", StoreInfo},
    {L"maincolor", L"mc", 3, false, ColorHint, StoreMainColor},
    {L"bgcolor", L"bc", 3, false, ColorHint, StoreBackColor},
    {L"gridcolor", L"gc", 3, false, ColorHint, StoreGridColor},
    {L"color1", L"c1", 3, false, ColorHint, RejectValue},
    {L"color2", L"c2", 3, false, ColorHint, RejectValue},
    {L"offset", L"o", 2, false, L"Negative (top-left) offset in pixels, <+X> <+Y> - positive offset*X*Y", StoreOffset},
    {L"debug", L"dbg", 0, false, L"", nullptr},
    {L"noclearlog", L"ncl", 0, false, L"", nullptr},
    {L"noconsole", L"nc", 0, false, L"", nullptr},
    {L"prompt", L"p", 0, false, L"", nullptr},
    {L"msg", L"m", 0, false, L"", nullptr},
    {L"fixabs", L"fa", 0, false, L"", nullptr},
}};

bool SameTextIgnoringCase(std::wstring_view first, std::wstring_view second) {
    // The lengths are passed along because a view need not end with a null character.
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, first.data(), static_cast<int>(first.size()),
                          second.data(), static_cast<int>(second.size())) == CSTR_EQUAL;
}

} // namespace

std::span<const TcmdDescription, OptionRowCount> OptionTable() {
    return optionTable;
}

// The row is not checked, so callers must pass one below OptionRowCount.
const TcmdDescription& OptionRow(int row) {
    return optionTable[static_cast<std::size_t>(row)];
}

// For -dist field 0 is "Correct range is [1-100]" and field 1 is "distance".
std::wstring HintField(int row, int index) {
    return FieldW(OptionRow(row).Hint, index, L'*');
}

void SetBatchDefaults(Tbatchfile& job) {
    // A fresh job also replaces the outcome, so nothing from an earlier parse remains.
    job = Tbatchfile{};
}

// The first character alone decides. A value such as -5 or /tmp therefore counts as an option,
// which is why ParseOffset takes negative offsets without a sign.
bool IsOptionArgument(std::wstring_view argument) {
    return !argument.empty() && (argument.front() == L'/' || argument.front() == L'-');
}

bool MatchOption(std::wstring_view argument, int row) {
    if (argument.empty()) {
        return false;
    }
    // The first character is dropped unseen, so callers test it with IsOptionArgument beforehand.
    const std::wstring_view name = argument.substr(1);
    const TcmdDescription& option = OptionRow(row);
    return SameTextIgnoringCase(name, option.LongName) || SameTextIgnoringCase(name, option.ShortName);
}

// Gives RowValue for plain text, RowUnknown for an option that no row matches, and otherwise the
// row itself.
int ClassifyArgument(std::wstring_view argument) {
    if (!IsOptionArgument(argument)) {
        return RowValue;
    }
    for (int row = Row3dsMax; row < OptionRowCount; ++row) {
        if (MatchOption(argument, row)) {
            return row;
        }
    }
    return RowUnknown;
}

bool HasNoConsoleFlag(std::span<const std::wstring> arguments) {
    // Starts at 1, as the first argument is the program. The scan needs no parsed job and does not
    // track which option a value belongs to.
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        if (IsOptionArgument(arguments[at]) && MatchOption(arguments[at], RowNoConsole)) {
            return true;
        }
    }
    return false;
}

std::wstring FileExtension(const std::wstring& path) {
    // The folder is cut off first, so a dot in its name does not count: C:\a.b\lamp has no
    // extension, and lamp.old.ies gives "ies".
    const std::wstring name = ExtractFileNameW(path);
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

std::uint8_t FindImageFormat(std::wstring_view name, std::wstring_view prefix) {
    // Entries before FormatBmp are passed over, so their names cannot match. The prefix serves
    // longer spellings: with "*." the name "*.png" finds png.
    for (std::size_t format = FormatBmp; format < FormatNames.size(); ++format) {
        if (SameTextIgnoringCase(name, std::wstring(prefix) + std::wstring(FormatNames[format]))) {
            return static_cast<std::uint8_t>(format);
        }
    }
    return FormatNone;
}

bool ParseFormatName(std::wstring_view value, std::uint8_t& format) {
    format = FindImageFormat(value, L"");
    return format != FormatNone;
}

// A destination with a folder part of its own stays as it is, even a relative one.
std::wstring ResolveDestination(const std::wstring& source, const std::wstring& destination) {
    return ExtractFilePathW(destination).empty() ? ExtractFilePathW(source) + destination : destination;
}

// 1 stands for ies, 2 for ldt and 0 for other extensions; upper and lower case do not matter.
std::uint8_t SourceTypeFromName(const std::wstring& name) {
    const std::wstring extension = FileExtension(name);
    if (SameTextIgnoringCase(extension, L"ies")) {
        return 1;
    }
    return SameTextIgnoringCase(extension, L"ldt") ? 2 : 0;
}

bool ParseOffset(const std::wstring& value, std::int32_t& offset) {
    // A number without '+' gets a minus sign, and the result is stored negated. So "5" is read as
    // -5 and stored as 5, while "+5" is stored as -5. DescribeOffset turns the sign back for
    // display.
    const std::wstring signedValue = !value.empty() && value.front() != L'+' ? L"-" + value : value;
    std::int32_t number = 0;
    // The smallest number has no negative.
    if (!TryStrToIntW(signedValue, number) || number == std::numeric_limits<std::int32_t>::min()) {
        return false;
    }
    offset = -number;
    return true;
}

bool ParseInfoBits(const std::wstring& value, std::uint16_t& bits) {
    const std::string text = WideToAnsi(value);
    unsigned result = bits;
    // Character n decides bit n: '0' clears it and another character sets it. Bits past the end of
    // the text keep their value, and text past 16 characters is ignored.
    for (std::size_t at = 0; at < text.size() && at < 16; ++at) {
        const unsigned bit = 1u << at;
        result = text[at] != '0' ? result | bit : result & ~bit;
    }
    bits = static_cast<std::uint16_t>(result);
    return true;
}

void ParseCommandLine(Tbatchfile& job, std::wstring_view commandLine, std::span<const std::wstring> arguments) {
    SetBatchDefaults(job);
    TbatchDbg& outcome = job.Outcome;
    // The full command line goes into the intro without being echoed; the program's name after it
    // is echoed.
    AddTextLine(outcome.Intro, L"\r" + std::wstring(commandLine) + L"\r", true, false);
    AddTextLine(outcome.Intro, L"Candorix 3.6 \r\r", false, true);
    job.CurrentFolder = GetCurrentDirW();

    // `row` is the option being read and `pending` the number of its values still to come.
    int row = RowValue;
    int pending = 0;
    bool accepted = true;
    std::uint8_t code = 0;
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        const std::wstring& argument = arguments[at];
        const int found = ClassifyArgument(argument);
        // -dim without its value keeps the default square when another option follows.
        if (row == RowDim && pending == 1 && found > RowUnknown) {
            // This holds when another option follows. At the end of the line a missing value is an
            // error like that of other options.
            job.Height = job.Width;
            pending = 0;
        }
        // The tests run in this order: an unknown option, a value that nobody waits for, an option
        // where a value was due, and a second command. In "-dist -log x" the second argument meets
        // pending 1 and gives 16.
        if (found == RowUnknown) {
            code = 18;
        } else if (found == RowValue && pending == 0) {
            code = 13;
        } else if (found > RowUnknown && pending > 0) {
            code = 16;
        } else if (OptionRow(found).IsCommand && OptionRow(job.Command).IsCommand) {
            code = 17;
        }
        if (code != 0) {
            outcome.Offending = argument;
            break;
        }
        if (OptionRow(found).IsCommand) {
            job.Command = static_cast<std::uint8_t>(found);
        }
        // With no value pending the argument must be an option here, as the other cases have left
        // the loop. A flag has ValueCount 0, so the next argument can start a new option at once.
        if (pending == 0) {
            row = found;
            pending = OptionRow(row).ValueCount;
            job.Options |= 1u << row;
            continue;
        }
        const TcmdDescription& option = OptionRow(row);
        // The index grows as `pending` falls: for the three values of -folder, 3, 2 and 1 pending
        // give 1, 2 and 3.
        accepted = option.Store != nullptr && option.Store(job, option.ValueCount - pending + 1, argument);
        if (!accepted) {
            code = 14;
            outcome.Offending = argument;
            break;
        }
        --pending;
    }
    outcome.ParseOk = accepted && code == 0 && pending == 0;
    if (outcome.ParseOk) {
        return;
    }
    // The option taken up last loses its flag, so a -log that broke off before its path does not
    // make RunBatchJob write a log.
    job.Options &= ~(1u << row);
    // No code yet means that the line ended too early. The missing value's name is reported
    // instead of an argument: "-export a.ies" has one value pending, so field 2, "dest file", is
    // named.
    if (code == 0) {
        code = 14;
        outcome.Offending = HintField(row, OptionRow(row).ValueCount - pending + 1);
    }
    outcome.ErrorCode = code;
    outcome.ErrorRow = static_cast<std::uint8_t>(row);
    outcome.Pending = pending;
    // Row 1 is not a command, so WorkerOf finds no worker for a job that failed to parse, even if
    // a command was read before the error.
    job.Command = 1;
}

std::vector<std::wstring> SplitCommandLine(const wchar_t* commandLine) {
    int count = 0;
    LPWSTR* const split = CommandLineToArgvW(commandLine, &count);
    if (split == nullptr) {
        return {};
    }
    // The array and its strings are one block that the caller must free; the owner does so after
    // the vector has copied the strings.
    const TLocalMemory owner(split);
    return std::vector<std::wstring>(split, split + count);
}

// Quotes an argument so that SplitCommandLine gives it back unchanged. The outer quotes are added
// even without blanks, so an empty argument survives as "".
std::wstring QuoteArgument(std::wstring_view argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t ch : argument) {
        if (ch == L'\\') {
            // Backslashes are held back until the next character shows whether they need doubling;
            // before ordinary characters they stay single.
            ++backslashes;
            continue;
        }
        // Before a quote, 2n backslashes give n, and one more makes the quote a character of the argument.
        quoted.append(ch == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += ch;
    }
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

TcmdParser::TcmdParser() {
    const wchar_t* const commandLine = GetCommandLineW();
    const std::vector<std::wstring> arguments = SplitCommandLine(commandLine);
    // If the split failed, nothing is parsed and the job keeps its initial values.
    if (!arguments.empty()) {
        ParseCommandLine(job_, commandLine, arguments);
    }
}

TcmdParser::TcmdParser(std::wstring_view commandLine, std::span<const std::wstring> arguments) {
    ParseCommandLine(job_, commandLine, arguments);
}

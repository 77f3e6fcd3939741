/*
 * Holds the wording of batch results and writes it into the job's log. ReportResult joins a
 * prefix, chosen by the kind of result, with a message chosen by its code, and updates the job's
 * counters on the way. DumpOptions walks the option rows and asks DescribeOption for their values,
 * which a table of functions formats row by row. The value names come from the hints in the option
 * table, so usage lines and value lists agree.
 */
#include "batch/batch_messages.h"

#include "batch/console.h"

#include <array>

namespace {

// The index is the result code, so the order must follow BatchCodes: entry 10 is the message of
// SourceFileError. A new code needs its text at the same position and a larger array size.
constexpr std::array<std::wstring_view, 20> batchMessages{
    L"",
    L"Register file associations",
    L"Bad 3ds Max folder",
    L"Unsupported photometric file",
    L"No files found.",
    L"Source file isn't a photometric file.",
    L"Export to the same file format.",
    L"Source folder doesn't exist.",
    L"Destination folder doesn't exist.",
    L"The source file doesn't exist.",
    L"Source file error",
    L"Destination file error",
    L"Export failed",
    L"parameter found, but no parameters expected",
    L"bad parameter",
    L"incorrect parameter, out range",
    L"new command, but parameter expected",
    L"only one command allowed",
    L"unknown command",
    L"LDT file format doesn't support absolute photometry (-1 lm).",
};

// Couples a prefix with the counter it raises; the member pointer lets one statement in
// ReportResult serve all three counters.
struct TResultPrefix {
    std::wstring_view Prefix;
    std::int32_t TbatchDbg::*Counter;
};

// The index is a TResultKind. Entry 0 has no counter, so ReportResult must be given a kind from 1
// to 3.
constexpr std::array<TResultPrefix, 4> resultPrefixes{{
    {L"", nullptr},
    {L"!Skipped! ", &TbatchDbg::Skipped},
    {L"!Failed! ", &TbatchDbg::Failed},
    {L"!Warning! ", &TbatchDbg::Warnings},
}};

// The name is the hint's field of that index: for -dist the hint "Correct range is
// [1-100]*distance" and a value of 40 give "<distance> = 40".
std::wstring ValueLine(int row, int index, const std::wstring& value) {
    return L"<" + HintField(row, index) + L"> = " + value;
}

// The 64-bit parameter holds both the full range of an unsigned 32-bit field and negative numbers.
std::wstring Number(std::int64_t value) {
    return std::to_wstring(value);
}

// Store3dsMax keeps its folder in Destination, so that is the field shown.
std::wstring DescribeText(const Tbatchfile& job, int row) {
    return ValueLine(row, 1, job.Destination);
}

std::wstring DescribeIconSet(const Tbatchfile& job, int row) {
    return ValueLine(row, 1, Number(job.IconSet));
}

// The format has no value of its own on the command line: StoreExport derives it from the
// destination's extension, so it is shown without a name in brackets.
std::wstring DescribeExport(const Tbatchfile& job, int row) {
    return ValueLine(row, 1, job.Source) + L"\r" + ValueLine(row, 2, job.Destination) + L"\rExport to " +
           std::wstring(FormatNames[job.Format]);
}

// The hint's third field lists the choices "bmp|png|jpg|ies|ldt" instead of a name, so "<format>"
// is written out here.
std::wstring DescribeFolder(const Tbatchfile& job, int row) {
    return ValueLine(row, 1, job.Source) + L"\r" + ValueLine(row, 2, job.Destination) + L"\r<format> = " +
           std::wstring(FormatNames[job.Format]);
}

std::wstring DescribeWidth(const Tbatchfile& job, int row) {
    return ValueLine(row, 1, Number(job.Width));
}

std::wstring DescribeDistance(const Tbatchfile& job, int row) {
    return ValueLine(row, 1, Number(job.Distance));
}

std::wstring DescribeThree(int row, std::int64_t first, std::int64_t second, std::int64_t third) {
    return ValueLine(row, 1, Number(first)) + L"\r" + ValueLine(row, 2, Number(second)) + L"\r" +
           ValueLine(row, 3, Number(third));
}

// The id is shown as the unsigned number that it is posted as.
std::wstring DescribeResponse(const Tbatchfile& job, int row) {
    // An id of -1 shows as 4294967295.
    return DescribeThree(row, job.ResponseWindow, job.ResponseMessage, static_cast<std::uint32_t>(job.ResponseWParam));
}

std::wstring DescribeLog(const Tbatchfile& job, int row) {
    return ValueLine(row, 1, job.LogFile);
}

// The channels are bytes; passing them on as 64-bit integers prints 255 as a number and not as a
// character.
std::wstring DescribeColor(const TColorBytes& color, int row) {
    return DescribeThree(row, color.Red, color.Green, color.Blue);
}

std::wstring DescribeMainColor(const Tbatchfile& job, int row) {
    return DescribeColor(job.MainColor, row);
}

std::wstring DescribeBackColor(const Tbatchfile& job, int row) {
    return DescribeColor(job.BackColor, row);
}

std::wstring DescribeGridColor(const Tbatchfile& job, int row) {
    return DescribeColor(job.GridColor, row);
}

// The stored offsets are negated, so the signed offsets are shown.
std::wstring DescribeOffset(const Tbatchfile& job, int row) {
    // A stored 5 shows as -5. Widening comes before the sign change, so even the smallest 32-bit
    // number could be negated.
    return ValueLine(row, 1, Number(-static_cast<std::int64_t>(job.OffsetX))) + L"\r" +
           ValueLine(row, 2, Number(-static_cast<std::int64_t>(job.OffsetY)));
}

using TDescribe = std::wstring (*)(const Tbatchfile& job, int row);

// Filled by row name, so the entries need not follow the order of the rows. Rows without an entry
// stay null, which DescribeOption tests before it calls.
constexpr std::array<TDescribe, OptionRowCount> describers = [] {
    std::array<TDescribe, OptionRowCount> table{};
    table[Row3dsMax] = DescribeText;
    table[RowRegFa] = DescribeIconSet;
    table[RowExport] = DescribeExport;
    table[RowFolder] = DescribeFolder;
    table[RowDim] = DescribeWidth;
    table[RowDist] = DescribeDistance;
    table[RowResp] = DescribeResponse;
    table[RowLog] = DescribeLog;
    table[RowMainColor] = DescribeMainColor;
    table[RowBgColor] = DescribeBackColor;
    table[RowGridColor] = DescribeGridColor;
    table[RowOffset] = DescribeOffset;
    return table;
}();

} // namespace

std::wstring_view BatchMessage(int code) {
    return code >= 0 && code < static_cast<int>(batchMessages.size()) ? batchMessages[static_cast<std::size_t>(code)]
                                                                      : std::wstring_view();
}

void BatchLog(Tbatchfile& job, std::wstring_view text, bool stamp, bool echo) {
    AddTextLine(job.Outcome.Log, text, stamp, echo);
}

namespace {

// The code's message, and the text after it when there is one.
std::wstring MessageWithText(std::uint8_t code, std::wstring_view text) {
    std::wstring line(BatchMessage(code));
    if (!text.empty()) {
        line += L": ";
        line += text;
    }
    return line;
}

// The text, or the code's message when there is none.
std::wstring TextOrMessage(std::uint8_t code, std::wstring_view text) {
    return std::wstring(text.empty() ? BatchMessage(code) : text);
}

} // namespace

void ReportResult(Tbatchfile& job, std::uint8_t code, TResultKind kind, std::wstring_view text) {
    const TResultPrefix& prefix = resultPrefixes[kind];
    // The counters add up over the whole job, while ErrorCode keeps just the code of the latest
    // result line.
    ++(job.Outcome.*prefix.Counter);
    job.Outcome.ErrorCode = code;
    std::wstring line(prefix.Prefix);
    if (code == 0) {
        line += text;
    } else if (code >= BatchCodes::SourceFileError && code <= BatchCodes::ExportFailed) {
        // An export that fails with the text "disk full" reads "!Failed! Export failed: disk
        // full"; without a text the colon is left out too.
        line += MessageWithText(code, text);
    } else {
        line += TextOrMessage(code, text);
    }
    AddTextLine(job.Outcome.Log, line, false, true);
}

// The row of -export gives "-export|-e <source file> <dest file>". Names start at field 1, since
// field 0 of a hint is its explanation.
std::wstring UsageLine(int row) {
    const TcmdDescription& option = OptionRow(row);
    std::wstring line = L"\r-" + std::wstring(option.LongName) + L"|-" + std::wstring(option.ShortName);
    for (int value = 1; value <= option.ValueCount; ++value) {
        line += L" <" + HintField(row, value) + L">";
    }
    return line;
}

std::wstring DescribeOption(const Tbatchfile& job, int row) {
    // Options such as -brmult take a value but have no function here, so they get the general
    // text; plain flags get an empty one.
    if (const TDescribe describe = describers[static_cast<std::size_t>(row)]) {
        return describe(job, row);
    }
    return OptionRow(row).ValueCount > 0 ? L"No additional info" : L"";
}

void DumpOptions(Tbatchfile& job) {
    BatchLog(job, L"Active options and flags:");
    // The options come out in table order, not in the order in which they were typed.
    for (int row = 0; row < OptionRowCount; ++row) {
        if (!job.Has(row)) {
            continue;
        }
        BatchLog(job, L"\r-" + std::wstring(OptionRow(row).LongName));
        if (OptionRow(row).ValueCount > 0) {
            AddLogLine(job.Outcome.Log, DescribeOption(job, row), 1, true, false, 2);
        }
    }
    BatchLog(job, L"\r");
}

/*
 * Builds the text of an IES file from a photometric record and writes it to disk, either with the
 * record's numbers as they stand or after FixIesData has converted them. Both routes share the
 * head, which ends with the TILT line, then add a geometry line, a short lamp line, the vertical
 * angles, the horizontal angles and one candela row after another, wrapping each numeric line. The
 * save functions put the outcome in a result pair: the program's own code first, the system's
 * write error second. The plain route keeps the blank at a line break, while the batch route drops
 * it and rounds candela to two decimals.
 */
#include "core/ies_writer.h"

#include "core/conversion.h"
#include "core/file_io.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "core/text_codes.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int IesLineWidth = 78;

std::string Number(double value) {
    return FloatToStr(value, '.');
}

std::string Integer(long long value) {
    return std::to_string(value);
}

// The keyword lines other than the six named ones, in the order read. The record keeps them after a "*" in one
// information line, or split over the lines from there on once it has been copied.
std::vector<std::string> OtherKeywordLines(const std::vector<std::string>& info) {
    std::vector<std::string> lines;
    for (std::size_t i = InfoOtherKeywords; i < info.size(); ++i) {
        for (std::string& line : SplitLines(info[i])) {
            // Drops the "*" marker just where it opens the first of these information lines. A "*"
            // met after a keyword line has been collected is kept as text.
            if (!line.empty() && !(lines.empty() && i == InfoOtherKeywords && line == "*")) {
                lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

// The first lines shared by both writers, up to and including the TILT line. Every keyword line of the record goes
// out, the six named ones first, so that a rotated or converted file loses none of them.
std::string IesHead(const TiesData& data, const std::wstring& verb) {
    std::string text = "IESNA91\r\n";
    std::string keywords = HeaderSummary(data.Info, false);
    for (const std::string& line : OtherKeywordLines(data.Info)) {
        // The break goes between lines, so a record without named keywords does not start its
        // other keywords with an empty line.
        keywords += keywords.empty() ? "" : "\r\n";
        keywords += line;
    }
    text += keywords;
    text += "\r\n";
    text += ChangeLine(verb);
    text += "\r\nTILT=NONE\r\n";
    return text;
}

// The two angle counts and the photometric type are parameters because they must describe the
// tables that the caller writes next, and the type may differ from the one in the record.
std::string GeometryLine(const tIES& ies, std::size_t vertical, std::size_t horizontal, int photType) {
    return Integer(ies.Lamps) + " " + Number(ies.Lumens) + " " + Number(ies.FluxMult) + " " + Integer(vertical) + " " +
           Integer(horizontal) + " " + Integer(photType) + " " + Integer(ies.Units) + " " + Number(ies.Width) + " " +
           Number(ies.Length) + " " + Number(ies.Height);
}

template <typename TFormat>
std::string ValuesLine(const TValues& values, TFormat format) {
    std::string line;
    for (const double value : values) {
        // Each value is followed by a blank, the last one too, so the wrapping finds a break after
        // every value. WrapIesLine leaves that final blank in place and WrapBatchLine strips it.
        line += format(value);
        line += ' ';
    }
    return line;
}

void AppendWrapped(std::string& text, std::string line) {
    WrapIesLine(line);
    text += line;
    text += "\r\n";
}

void AppendBatchWrapped(std::string& text, std::string line) {
    WrapBatchLine(line, '.');
    text += line;
    text += "\r\n";
}

// The last blank among the first `width` characters, or the first blank at all when a value is wider than that.
std::size_t BreakAt(const std::string& text, std::size_t width) {
    // Searches back from index width - 1, so a piece that keeps its blank has at most 78
    // characters: a blank at index 77 ends a piece of exactly 78. Without a blank in that range,
    // the first one further on is used and the piece is longer, which keeps a wide value in one
    // part.
    const std::size_t blank = text.rfind(' ', width - 1);
    return blank != std::string::npos ? blank : text.find(' ');
}

} // namespace

std::string ChangeLine(const std::wstring& verb) {
    return "[_CHANGED] File " + WideToAnsi(verb) + " with Candorix 3.6 (Brimwald)";
}

namespace {

// Breaks a line after the last blank within the width; `keepBlank` ends each piece with its blank, else the blank
// is dropped.
void WrapAtBlanks(std::string& line, bool keepBlank) {
    std::string finished;
    while (line.size() > IesLineWidth) {
        const std::size_t blank = BreakAt(line, IesLineWidth);
        // A long line without a blank is left whole, since cutting inside a number would turn it
        // into two values.
        if (blank == std::string::npos) {
            break;
        }
        finished += line.substr(0, keepBlank ? blank + 1 : blank);
        finished += "\r\n";
        // The blank is removed from the rest in both modes, so a new line does not begin with it
        // and each pass shortens the line, which ends the loop.
        line.erase(0, blank + 1);
    }
    line = finished + line;
}

} // namespace

void WrapIesLine(std::string& line) {
    std::replace(line.begin(), line.end(), ',', '.');
    WrapAtBlanks(line, true);
}

void WrapBatchLine(std::string& line, char decimalSeparator) {
    // A blank given as the separator is swapped for a point, making the replacement a no-op.
    // Replacing the blanks themselves would join all the values into one.
    std::replace(line.begin(), line.end(), decimalSeparator == ' ' ? '.' : decimalSeparator, '.');
    WrapAtBlanks(line, false);
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
}

std::string IesFileText(const TiesData& data, int photType, const std::wstring& verb) {
    const tIES& ies = data.Ies;
    std::string text = IesHead(data, verb);
    // The counts come from the vectors written below, not from separate count fields, so they
    // match the number of angles that follow. The rows of Candela must match HAngles in number and
    // order, as nothing here checks it.
    AppendWrapped(text, GeometryLine(ies, ies.VAngles.size(), ies.HAngles.size(), photType));
    AppendWrapped(text, "1 1 " + Integer(ies.Watts));
    AppendWrapped(text, ValuesLine(ies.VAngles, Number));
    AppendWrapped(text, ValuesLine(ies.HAngles, Number));
    for (const TValues& row : ies.Candela) {
        AppendWrapped(text, ValuesLine(row, Number));
    }
    return text;
}

std::uint32_t WriteIesFile(const TiesData& data, const std::wstring& folder, const std::wstring& name, int photType,
                           const std::wstring& verb) {
    return WriteTextFile(folder + name, IesFileText(data, photType, verb));
}

void WriteIesToResult(const TiesData& data, const std::wstring& folder, const std::wstring& name, int photType,
                      const std::wstring& verb, TResultPair& result) {
    // An exception while the text is built or written becomes IesWriterException. A write that
    // merely returns an error leaves the first code 0 and shows in the second, so callers need to
    // look at both.
    try {
        result = {0, WriteIesFile(data, folder, name, photType, verb)};
    } catch (const std::exception&) {
        result = {ErrorCodes::IesWriterException, 0};
    }
}

void SaveAsIes(const TiesData* data, const std::wstring& folder, const std::wstring& name, const std::wstring& verb,
               TexportResults& results) {
    results.Title = L"Save as IES";
    // Holds for the early return below and is replaced once a usable record has been handed to the
    // writer.
    results.Message = L"Null or erroneous IES";
    results.Target = name;
    if (data == nullptr || data->Ies.Invalid) {
        TErrorHelper::SetResultCode(results.Result, ErrorCodes::IesWriterException);
        return;
    }
    results.Result = {};
    WriteIesToResult(*data, folder, name, data->Ies.PhotType, verb, results.Result);
    // Set whatever the write returned; the outcome is in Result, not in this text.
    results.Message = L"File \"%s\" successfully rotated and saved to \"%s\"";
}

void FixAndSaveIes(const TiesData& data, const std::wstring& folder, bool /*option*/, TexportResults& results) {
    const std::wstring target = ChangeFileExtW(data.FileName, data.Ies.PhotType == 2 ? L"_C.ies" : L"_R.ies");
    const std::optional<TiesData> copy = FixIesData(data, target, results);
    // On failure, results stays as FixIesData left it and no file is written.
    if (!copy) {
        return;
    }
    // The conversion filled the texts; the save only adds its outcome.
    TexportResults saved;
    SaveAsIes(&*copy, folder, target, L"saved", saved);
    results.Result = saved.Result;
}

std::string BatchIesText(const TiesData& data) {
    TexportResults ignored;
    // The target name and the texts of the conversion are of no use here, as BatchFixIes sets its
    // own title and message.
    const std::optional<TiesData> copy = FixIesData(data, std::wstring(), ignored);
    if (!copy) {
        return {};
    }
    const tIES& ies = copy->Ies;
    const auto twoDecimals = [](double value) { return RoundToText(2, value, '.'); };
    // The keywords and the verb come from the source record, whose type is still the one before
    // conversion. The numbers below come from the converted copy, so the type written with them is
    // 1.
    std::string text = IesHead(data, data.Ies.PhotType == 2 ? L"converted to Type C" : L"rotated to Zero");
    AppendBatchWrapped(text, GeometryLine(ies, ies.VAngles.size(), ies.HAngles.size(), 1));
    AppendBatchWrapped(text, "1 1 " + Integer(ies.Watts));
    AppendBatchWrapped(text, ValuesLine(ies.VAngles, Number));
    AppendBatchWrapped(text, ValuesLine(ies.HAngles, Number));
    for (const TValues& row : ies.Candela) {
        AppendBatchWrapped(text, ValuesLine(row, twoDecimals));
    }
    return text;
}

void BatchFixIes(const TiesData& data, const std::wstring& folder, const std::wstring& name, TexportResults& results) {
    // Failure is set in advance, so the return on empty text below reports it without further
    // work. Text from a successful conversion has at least the head, so empty text can only mean
    // that the conversion failed.
    TErrorHelper::SetResultCode(results.Result, ErrorCodes::BatchFixIes);
    const bool typeB = data.Ies.PhotType == 2;
    results.Title = typeB ? L"Save type B as C" : L"Rotate from 90 to 0";
    results.Message = typeB ? L"File \"%s\" (type B) successfully converted to \"%s\" (type C)"
                            : L"File \"%s\" successfully rotated and saved to \"%s\"";
    try {
        const std::string text = BatchIesText(data);
        if (text.empty()) {
            return;
        }
        results.Target = name;
        results.Result = {0, WriteTextFile(folder + name, text)};
    } catch (const std::exception&) {
        TErrorHelper::SetResultCode(results.Result, ErrorCodes::BatchFixIes);
    }
}

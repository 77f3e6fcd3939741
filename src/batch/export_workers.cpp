#include <windows.h>

#include "batch/export_workers.h"

#include "batch/batch_messages.h"
#include "batch/render_export.h"
#include "core/file_io.h"
#include "core/ies_writer.h"
#include "core/ldt_writer.h"
#include "core/paths.h"
#include "core/photometric_loader.h"
#include "core/text_codes.h"
#include "core/win/file_system.h"
#include "core/win/handle.h"
#include "core/win/system_messages.h"
#include "pictures/diagram_files.h"
#include "pictures/light_render.h"

#include <array>
#include <atomic>
#include <exception>
#include <new>

namespace {

// The legend switches that the bits of -info set, by bit.
struct TInfoSwitch {
    int Bit;
    bool TQuickDrawOptions::*Switch;
};

constexpr std::array<TInfoSwitch, 12> infoSwitches{{
    {2, &TQuickDrawOptions::ShowLamp},
    {3, &TQuickDrawOptions::ShowMaxCd},
    {4, &TQuickDrawOptions::ShowPower},
    {5, &TQuickDrawOptions::ShowMult},
    {6, &TQuickDrawOptions::ShowDegr},
    {7, &TQuickDrawOptions::ShowNLamps},
    {8, &TQuickDrawOptions::ShowColorTemp},
    {9, &TQuickDrawOptions::ShowGeometry},
    {10, &TQuickDrawOptions::ShowTypeCurveIcon},
    {11, &TQuickDrawOptions::ShowRotAxisIcon},
    {12, &TQuickDrawOptions::ShowAbsVovuradIcon},
    {13, &TQuickDrawOptions::ShowWarningIcon},
}};

std::atomic<bool> cancelRequested{false};

// Ctrl+C and Ctrl+Break stop a folder run after its current file, so that its pictures so far, its summary and its
// log are still written; every other console event keeps the system's handling.
BOOL WINAPI StopOnBreak(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    cancelRequested = true;
    return TRUE;
}

// Without -info the legend shows the lamp, the maximum and the power.
constexpr std::uint16_t DefaultInfoBits = 1u << 2 | 1u << 3 | 1u << 4;

COLORREF ColorOr(const Tbatchfile& job, int row, const TColorBytes& color, COLORREF fallback) {
    return job.Has(row) ? RGBValueToColor(color.Rgb()) : fallback;
}

using TPictureSaver = void (*)(const std::wstring& path, int width, int height, const tIES& ies,
                               const TQuickDrawOptions& options, TResultPair& result);

constexpr std::array<TPictureSaver, 5> pictureSavers{nullptr, SavePictureBmp, SavePicturePng, SavePictureEmf,
                                                     SavePictureJpeg};

void ExportDiagramImage(const TiesData& data, Tbatchfile& job, TResultPair& result) {
    result = {};
    if (const TPictureSaver save = pictureSavers[job.Format]) {
        save(job.Destination, job.Width, job.Height, data.Ies, BatchDiagramOptions(job, data.Ies), result);
    }
}

void ExportImage(const TiesData& data, Tbatchfile& job, TResultPair& result) {
    if (job.Has(RowRender)) {
        ExportRenderImage(data.Ies, job, result);
    } else {
        ExportDiagramImage(data, job, result);
    }
}

void ExportToIes(const TiesData& data, Tbatchfile& job, TResultPair& result) {
    TexportResults results;
    const std::wstring folder = ExtractFilePathW(job.Destination);
    const std::wstring name = ExtractFileNameW(job.Destination);
    if (job.Kind == 2) {
        ExportLdtToIes(data, folder, name, results);
    } else {
        BatchFixIes(data, folder, name, results);
    }
    result = results.Result;
}

void ExportToLdt(const TiesData& data, Tbatchfile& job, TResultPair& result) {
    TexportResults results;
    results.Result = {ErrorCodes::NothingToDo, 0};
    ExportIesToLdt(&data, ExtractFilePathW(job.Destination), ExtractFileNameW(job.Destination), results,
                   job.Has(RowFixAbs));
    result = results.Result;
}

using TExport = void (*)(const TiesData& data, Tbatchfile& job, TResultPair& result);

constexpr std::array<TExport, FormatNames.size()> exports{nullptr,     ExportImage, ExportImage, ExportImage,
                                                          ExportImage, ExportToIes, ExportToLdt};

// The letters of photometric types 1 to 3.
constexpr std::wstring_view TypeLetters = L"?CBA";

// Reads, checks and exports the current source; the part of one file's export that may throw.
void LoadAndExport(Tbatchfile& job, TResultPair& result) {
    TiesData data = CreateIesData(ExtractFileNameW(job.Source));
    data.Kind = static_cast<TFileKind>(job.Kind);
    std::string text;
    result.SystemCode = ReadFileToString(job.Source, text);
    if (result.SystemCode != 0) {
        const std::wstring reason = SystemErrorText(result.SystemCode, true);
        ReportResult(job, BatchCodes::SourceFileError, ResultFailed, reason);
        job.Outcome.Result = L"Source file error. " + reason;
        return;
    }
    LoadPhotometricText(data, WideToAnsi(job.Source), text, false);
    // A large source need not stay while its picture is drawn.
    std::string().swap(text);

    const tIES& ies = data.Ies;
    if (ies.Invalid) {
        ReportResult(job, BatchCodes::Unsupported, ResultSkipped, AnsiToWide(data.Info[InfoError]));
        return;
    }
    if (ies.PhotType == 3) {
        ReportResult(job, BatchCodes::Unsupported, ResultSkipped, ErrorCodeText(ErrorCodes::ConvertTypeA));
        return;
    }
    const bool image = job.Format >= FormatBmp && job.Format <= FormatJpeg;
    if (image && job.Has(RowRender) && ies.PhotType > 1) {
        ReportResult(job, BatchCodes::Unsupported, ResultSkipped,
                     L"Type" + std::wstring(1, TypeLetters[std::min<std::size_t>(ies.PhotType, 3)]) + L", but " +
                         ErrorCodeText(ErrorCodes::TypeCOnlyForRender));
        return;
    }
    if (image && job.Has(RowRender) && job.Format == FormatEmf) {
        ReportResult(job, BatchCodes::ExportFailed, ResultFailed, L"a light render cannot be saved as EMF");
        job.Outcome.Result = L"Export error";
        return;
    }

    exports[job.Format](data, job, result);
    if (result.ErrorCode != 0) {
        ReportResult(job, BatchCodes::ExportFailed, ResultFailed, ErrorCodeText(result.ErrorCode));
        job.Outcome.Result = L"Export error";
    } else if (result.SystemCode != 0) {
        const std::wstring reason = SystemErrorText(result.SystemCode, true);
        ReportResult(job, BatchCodes::DestinationFileError, ResultFailed, reason);
        job.Outcome.Result = L"Error: " + reason;
    } else if (job.Format == FormatLdt && ies.Lumens <= 0 && !job.Has(RowFixAbs)) {
        ReportResult(job, BatchCodes::AbsolutePhotometry, ResultWarning, L"");
        job.Outcome.Result = std::wstring(BatchMessage(BatchCodes::AbsolutePhotometry));
    } else {
        job.Outcome.Result = L"Completed successfully!";
    }
}

void ReportException(Tbatchfile& job, std::wstring_view reason) {
    ReportResult(job, BatchCodes::ExportFailed, ResultFailed, reason);
    job.Outcome.Result = L"Export error";
}

std::wstring FolderRunSummary(const TbatchDbg& outcome) {
    using std::to_wstring;
    if (outcome.Failed + outcome.Skipped + outcome.Warnings < 1) {
        return to_wstring(outcome.Processed) + L" file(s) processed successfully.";
    }
    return to_wstring(outcome.Processed) + L" file(s) processed (" + to_wstring(outcome.Failed) + L" failed, " +
           to_wstring(outcome.Skipped) + L" skipped, " + to_wstring(outcome.Warnings) + L" warnings).";
}

void SetOutcome(Tbatchfile& job, std::uint8_t code) {
    job.Outcome.ErrorCode = code;
    job.Outcome.Result = std::wstring(BatchMessage(code));
}

// Every photometric file that the search finds, in the order the system gives them. Folders and names without a
// photometric extension are passed over without a word.
void ExportFolder(Tbatchfile& job, const Tsdm& record, HANDLE search, WIN32_FIND_DATAW& entry, TResultPair& result) {
    result = {};
    const std::wstring formatName = L"." + std::wstring(FormatNames[job.Format]);
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        const std::wstring name = entry.cFileName;
        job.Kind = SourceTypeFromName(name);
        if (job.Kind == 0) {
            continue;
        }
        job.Source = record.Source.Folder + name;
        job.Destination = record.Destination.Folder +
                          ChangeFileExtW(record.NameMask.Prefix + name, record.NameMask.Suffix + formatName);
        ExportOneFile(job, result);
        BatchLog(job, L"");
    } while (!cancelRequested && FindNextFileW(search, &entry));
}

} // namespace

TQuickDrawOptions BatchDiagramOptions(const Tbatchfile& job, const tIES& ies) {
    TQuickDrawOptions options{};
    const std::uint16_t bits = job.Has(RowInfo) ? job.InfoBits : DefaultInfoBits;
    for (const TInfoSwitch& entry : infoSwitches) {
        options.*entry.Switch = (bits >> entry.Bit & 1u) != 0;
    }
    options.TextLabels = job.Has(RowLabels);
    options.HQIcons = true;
    options.Smooth = true;
    options.AntiAlias = true;
    options.Stretch = true;
    options.Ortho = true;
    options.FontHeight = -11;
    options.TextColor = ColorOr(job, RowMainColor, job.MainColor, RGB(0, 0, 0));
    options.BackColor = ColorOr(job, RowBgColor, job.BackColor, RGB(255, 255, 255));
    options.GridColor = ColorOr(job, RowGridColor, job.GridColor, RGB(100, 100, 100));
    options.PlaneIndex = IndexOfZeroHPlane(ies);
    return options;
}

void ExportOneFile(Tbatchfile& job, TResultPair& result) {
    result = {};
    TbatchDbg& outcome = job.Outcome;
    ++outcome.Processed;
    BatchLog(job,
             L"\r" + std::to_wstring(outcome.Processed) + L":\t" + ExtractFileNameW(job.Source) + L"\r>\t" +
                 ExtractFileNameW(job.Destination),
             true);
    if (job.Kind == 0) {
        ReportResult(job, BatchCodes::NotPhotometric, ResultSkipped, L"");
        return;
    }
    if ((job.Format == FormatIes && job.Kind == 1) || (job.Format == FormatLdt && job.Kind == 2)) {
        ReportResult(job, BatchCodes::SameFormat, ResultSkipped, L"");
        return;
    }
    try {
        LoadAndExport(job, result);
    } catch (const std::bad_alloc&) {
        ReportException(job, L"not enough memory");
    } catch (const std::exception& error) {
        ReportException(job, AnsiToWide(error.what()));
    } catch (...) {
        ReportException(job, L"unexpected error");
    }
}

void LogExportHeader(Tbatchfile& job, const std::wstring& source, const std::wstring& destination) {
    std::wstring kindLine;
    if (job.Format == FormatIes) {
        kindLine = job.Kind == 2 ? L"[ Export LDT to IES ]" : L"[ Trying to fix IES ]";
    } else if (job.Format == FormatLdt) {
        kindLine = job.Kind == 2 ? L"[ Nothing to do ]" : L"[ Export IES to LDT ]";
    } else if (job.Format != FormatNone) {
        kindLine = L"[ Export " + std::wstring(job.Has(RowRender) ? L"render" : L"diagram") + L" to image (" +
                   std::wstring(FormatNames[job.Format]) + L") ]";
    }
    if (!kindLine.empty()) {
        BatchLog(job, kindLine);
    }
    if (job.Has(RowDebug)) {
        BatchLog(job, L"\rCurrent folder:\r^^ " + job.CurrentFolder);
    }
    BatchLog(job, L"\rSource:\r<< " + source + L"\r\rDestination:\r>> " + destination + L"\r\r");
}

bool CheckExportFile(Tbatchfile& job, TResultPair& result) {
    result = {};
    Tsd record{job.Source, job.Destination, job.Source, job.Destination};
    for (std::wstring* path : {&record.Source, &record.Destination}) {
        if (IsRelativePathW(*path)) {
            *path = ExpandFromCurrentDirW(*path);
        }
    }
    job.Source = record.Source;
    job.Destination = record.Destination;
    job.Record = std::move(record);

    std::uint8_t code = 0;
    if (!FileExistsLongW(job.Source)) {
        code = BatchCodes::NoSourceFile;
    } else if (job.Kind == 0) {
        code = BatchCodes::NotPhotometric;
    } else if (job.Format == FormatNone || !PathExistsW(ExtractFilePathW(job.Destination))) {
        code = BatchCodes::NoDestinationFolder;
    }
    if (code == 0) {
        return true;
    }
    SetOutcome(job, code);
    ++job.Outcome.Skipped;
    return false;
}

bool ExecuteExportFile(Tbatchfile& job, TResultPair& result) {
    const Tsd& record = std::get<Tsd>(job.Record);
    LogExportHeader(job, record.Source, record.Destination);
    ExportOneFile(job, result);
    return job.Outcome.Failed + job.Outcome.Skipped == 0;
}

bool ParseSourceMask(Tbatchfile& job, TbatchFolder& source) {
    if (IsDirectoryW(job.Source)) {
        source.Mask = IncludeTrailingBackslashW(job.Source) + L"*";
        source.Folder = ExpandPathW(job.Source, false);
        job.Source = source.Folder + L"*";
        return true;
    }
    const std::wstring folder = ExtractFilePathW(job.Source);
    if (!PathExistsW(folder)) {
        SetOutcome(job, BatchCodes::NoSourceFolder);
        return false;
    }
    source.Mask = job.Source;
    source.Folder = ExpandPathW(folder, false);
    job.Source = source.Folder + ExtractFileNameW(source.Mask);
    return true;
}

bool ParseDestMask(Tbatchfile& job, const TbatchFolder& source, TbatchFolder& destination, TbatchMask& mask) {
    mask = {};
    const std::wstring extension = L"." + std::wstring(FormatNames[job.Format]);
    if (IsDirectoryW(job.Destination)) {
        destination.Mask = IncludeTrailingBackslashW(job.Destination) + L"*" + extension;
        destination.Folder = ExpandPathW(job.Destination, false);
        job.Destination = destination.Folder + L"*";
        return true;
    }
    const std::wstring name = ExtractFileNameW(job.Destination);
    const std::wstring folder = ExtractFilePathW(job.Destination);
    if (!folder.empty()) {
        destination.Mask = job.Destination + extension;
        destination.Folder = ExpandPathW(folder, false);
    } else {
        destination.Mask = ExtractFilePathW(source.Mask) + name + extension;
        destination.Folder = source.Folder;
    }
    job.Destination = destination.Folder + name;
    if (!PathExistsW(destination.Folder)) {
        SetOutcome(job, BatchCodes::NoDestinationFolder);
        return false;
    }
    if (const std::size_t star = name.find(L'*'); star != std::wstring::npos) {
        mask.Prefix = name.substr(0, star);
        mask.Suffix = name.substr(star + 1);
    }
    return true;
}

bool CheckExportFolder(Tbatchfile& job, TResultPair& result) {
    result = {};
    Tsdm& record = job.Record.emplace<Tsdm>();
    return ParseSourceMask(job, record.Source) &&
           ParseDestMask(job, record.Source, record.Destination, record.NameMask);
}

bool ExecuteExportFolder(Tbatchfile& job, TResultPair& result) {
    const Tsdm& record = std::get<Tsdm>(job.Record);
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = LongPathW(job.Source);
    const TFindHandle search =
        OwnFindHandle(pattern.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW(pattern.c_str(), &entry));
    result = {};
    if (!search) {
        SetOutcome(job, BatchCodes::NoFiles);
        return false;
    }
    LogExportHeader(job, record.Source.Mask, record.Destination.Mask);
    cancelRequested = false;
    SetConsoleCtrlHandler(StopOnBreak, TRUE);
    ExportFolder(job, record, search.Get(), entry, result);
    SetConsoleCtrlHandler(StopOnBreak, FALSE);
    const bool cancelled = cancelRequested.exchange(false);
    if (cancelled) {
        BatchLog(job, L"Cancelled by user.");
    }
    // A run that found no photometric file among the entries did as little as one that found no entry.
    if (job.Outcome.Processed == 0) {
        SetOutcome(job, BatchCodes::NoFiles);
        return false;
    }
    job.Outcome.Result = FolderRunSummary(job.Outcome) + (cancelled ? L"\rCancelled by user." : L"");
    return job.Outcome.Failed == 0 && !cancelled;
}

void CancelFolderRun() {
    cancelRequested = true;
}

void FinishExport(Tbatchfile& job) {
    job.Record = std::monostate{};
}

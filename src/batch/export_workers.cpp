/*
 * Runs the exports that the command line asks for, of one file or of a folder, to pictures, IES or
 * LDT. A check fills the job's record, the matching execute reads it back, and FinishExport drops
 * it, so the calls must come in that order. Both ways meet in ExportOneFileWith, which counts and
 * logs the file and has LoadAndExport read, check and write it. A folder run adds a second thread
 * that reads the next file, and draws its raster diagram, while the current one is written. The
 * job's outcome gathers the counts, and one atomic flag carries the request to stop.
 */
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
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace {

// The legend switches that the bits of -info set, by bit.
struct TInfoSwitch {
    // Counted from 0 at the lowest bit, so bit 3 stands for the value 8 in -info.
    int Bit;
    bool TQuickDrawOptions::*Switch;
};

// Bits 0 and 1 have no row, so they change nothing here. InfoBitsToOptions walks the whole table:
// a new switch needs a row and a larger array size, and no other code.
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

// Set on the console's handler thread or by CancelFolderRun and read by the export loop, hence
// atomic. While a folder is exported it only goes from false to true, and ExportFolder relies on
// that to keep Start and Take in pairs.
std::atomic<bool> cancelRequested{false};

// Ctrl+C and Ctrl+Break stop a folder run after its current file, so that its pictures so far, its summary and its
// log are still written; every other console event keeps the system's handling.
BOOL WINAPI StopOnBreak(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    // Windows calls the handler on a thread of its own, so it just leaves a mark for the loop.
    // Returning TRUE keeps the default handler, which would end the process, from running.
    cancelRequested = true;
    return TRUE;
}

// Without -info the legend shows the lamp, the maximum and the power.
constexpr std::uint16_t DefaultInfoBits = 1u << 2 | 1u << 3 | 1u << 4;

// The presence of the row decides, not the value of the colour, so a colour of zero (black) can be
// asked for like any other.
COLORREF ColorOr(const Tbatchfile& job, int row, const TColorBytes& color, COLORREF fallback) {
    return job.Has(row) ? RGBValueToColor(color.Rgb()) : fallback;
}

using TPictureSaver = void (*)(const std::wstring& path, int width, int height, const tIES& ies,
                               const TQuickDrawOptions& options, TResultPair& result);

// Indexed by job.Format, so the order must follow the format numbers. The slot of FormatNone is
// null.
constexpr std::array<TPictureSaver, 5> pictureSavers{nullptr, SavePictureBmp, SavePicturePng, SavePictureEmf,
                                                     SavePictureJpeg};

void ExportDiagramImage(const TiesData& data, Tbatchfile& job, TResultPair& result) {
    result = {};
    // With a null slot nothing is written and the result stays at zero.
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
    // Only the codes go back to the caller; whatever else the exporter gathered in results ends
    // here.
    result = results.Result;
}

void ExportToLdt(const TiesData& data, Tbatchfile& job, TResultPair& result) {
    TexportResults results;
    // Set beforehand, so that an export that leaves the result untouched is not taken for a
    // success.
    results.Result = {ErrorCodes::NothingToDo, 0};
    ExportIesToLdt(&data, ExtractFilePathW(job.Destination), ExtractFileNameW(job.Destination), results,
                   job.Has(RowFixAbs));
    result = results.Result;
}

using TExport = void (*)(const TiesData& data, Tbatchfile& job, TResultPair& result);

// Also indexed by job.Format. The size comes from FormatNames, so a format added there leaves a
// null slot here until its export is entered.
constexpr std::array<TExport, FormatNames.size()> exports{nullptr,     ExportImage, ExportImage, ExportImage,
                                                          ExportImage, ExportToIes, ExportToLdt};

// The letters of photometric types 1 to 3.
constexpr std::wstring_view TypeLetters = L"?CBA";

// What a file's export needs before it can be checked and written: its record read and, for a raster diagram, its
// picture drawn. A folder run prepares the next file so on a thread of its own while this one writes the file before.
struct TPreparedFile {
    // The system's code from reading the source. When it is not 0, Data holds no photometry and
    // Picture is empty.
    std::uint32_t ReadError = 0;
    TiesData Data;
    // Empty for EMF, for light renders, for IES and LDT, and for a record that cannot be drawn.
    // LoadAndExport then goes through the table of exports.
    std::optional<TDrawnPicture> Picture;
    std::exception_ptr Error; // what preparing raised, raised again in the file's turn
};

// The picture of a raster diagram file to draw while preparing: its size and options but for the plane.
struct TDrawRequest {
    int Width, Height;
    TQuickDrawOptions Options;
};

// EMF diagrams and light renders get no request, so they are drawn in the file's own turn. Reading
// ahead still happens for them.
std::optional<TDrawRequest> DrawRequestFor(const Tbatchfile& job) {
    const bool raster = job.Format == FormatBmp || job.Format == FormatPng || job.Format == FormatJpeg;
    if (!raster || job.Has(RowRender)) {
        return std::nullopt;
    }
    // No record is read yet, so the plane found for the empty one is a placeholder that
    // PrepareFile replaces for each file.
    return TDrawRequest{job.Width, job.Height, BatchDiagramOptions(job, tIES{})};
}

// Whatever is neither BMP nor PNG comes out as JPEG. That holds because a drawn picture exists
// only for the three formats that DrawRequestFor lets through.
TRasterFormat RasterFormatOf(int format) {
    return format == FormatBmp ? TRasterFormat::Bmp : format == FormatPng ? TRasterFormat::Png : TRasterFormat::Jpeg;
}

// Runs on the lookahead thread in a folder run and on the caller's thread for a single file, so it
// works on its arguments alone and neither logs nor touches the job.
void PrepareFile(TPreparedFile& file, const std::wstring& source, int kind, const std::optional<TDrawRequest>& draw) {
    try {
        file.Data = CreateIesData(ExtractFileNameW(source));
        file.Data.Kind = static_cast<TFileKind>(kind);
        std::string text;
        file.ReadError = ReadFileToString(source, text);
        if (file.ReadError != 0) {
            return;
        }
        LoadPhotometricText(file.Data, WideToAnsi(source), text, false);
        // A large source need not stay while its picture is drawn.
        std::string().swap(text);
        const tIES& ies = file.Data.Ies;
        // The same records that LoadAndExport will turn away, so no time goes into drawing a
        // picture that would be dropped.
        if (draw && !ies.Invalid && ies.PhotType != 3) {
            // A copy, because one request serves the whole folder while the index of the zero
            // plane can differ from file to file.
            TQuickDrawOptions options = draw->Options;
            options.PlaneIndex = IndexOfZeroHPlane(ies);
            file.Picture = DrawPictureFile(draw->Width, draw->Height, ies, options);
        }
    } catch (...) {
        // An exception that left the lookahead thread would end the process. Kept here, it becomes
        // the failure of this one file.
        file.Error = std::current_exception();
    }
}

// Reads, checks and exports the current source; the part of one file's export that may throw. A file prepared
// ahead is taken as it is, else it is read here.
void LoadAndExport(Tbatchfile& job, TResultPair& result, TPreparedFile* prepared) {
    // Declared at this level because prepared points to it until the end of the function.
    TPreparedFile own;
    if (prepared == nullptr) {
        PrepareFile(own, job.Source, job.Kind, std::nullopt);
        prepared = &own;
    }
    if (prepared->Error) {
        // Caught in ExportOneFileWith, so a failure while preparing is reported just like one
        // while writing.
        std::rethrow_exception(prepared->Error);
    }
    TiesData& data = prepared->Data;
    result.SystemCode = prepared->ReadError;
    if (result.SystemCode != 0) {
        const std::wstring reason = SystemErrorText(result.SystemCode, true);
        ReportResult(job, BatchCodes::SourceFileError, ResultFailed, reason);
        job.Outcome.Result = L"Source file error. " + reason;
        return;
    }

    const tIES& ies = data.Ies;
    // This and the following refusals come before the first write, so a file refused here leaves
    // nothing new at the destination.
    if (ies.Invalid) {
        ReportResult(job, BatchCodes::Unsupported, ResultSkipped, AnsiToWide(data.Info[InfoError]));
        return;
    }
    if (ies.PhotType == 3) {
        ReportResult(job, BatchCodes::Unsupported, ResultSkipped, ErrorCodeText(ErrorCodes::ConvertTypeA));
        return;
    }
    // Relies on the picture formats having consecutive numbers from FormatBmp to FormatJpeg.
    const bool image = job.Format >= FormatBmp && job.Format <= FormatJpeg;
    if (image && job.Has(RowRender) && ies.PhotType > 1) {
        // Type 3 has already returned, so a PhotType of 2 gives the letter B and the text starts
        // with "TypeB, but ". The limit of 3 keeps a larger number inside the letters.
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

    // The picture was drawn with the size and options of this same job, so only the saving is
    // left.
    if (prepared->Picture) {
        SaveDrawnPicture(job.Destination, RasterFormatOf(job.Format), *prepared->Picture, result);
    } else {
        exports[job.Format](data, job, result);
    }
    // The export's own code is looked at first: when both codes are set, its text is reported and
    // the system's reason is not.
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

// Processed includes the failed and skipped files. With 12 processed, 1 failed and 2 skipped it
// gives "12 file(s) processed (1 failed, 2 skipped, 0 warnings)."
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

// Declared early because ExportFolder calls it, while its definition stands further down.
void ExportOneFileWith(Tbatchfile& job, TResultPair& result, TPreparedFile* prepared);

// Prepares one file at a time on a thread of its own. Only that thread touches a file between Start and Take.
class TLookahead {
public:
    TLookahead() : thread_([this] { Run(); }) {}
    ~TLookahead() {
        {
            // Changed under the lock, or the thread could test the flag, miss the notification and
            // then sleep forever, which would hang the join.
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        // A file being prepared is finished first, so the destructor can take as long as one read
        // and one drawing.
        thread_.join();
    }
    TLookahead(const TLookahead&) = delete;
    TLookahead& operator=(const TLookahead&) = delete;

    // Begins preparing a file, or, with nothing to prepare, makes an empty one ready.
    void Start(const std::wstring& source, int kind, const std::optional<TDrawRequest>& draw, bool wanted) {
        // Call it only when nothing is being prepared, that is, at first or after Take: the thread
        // uses these fields without the lock.
        const std::lock_guard<std::mutex> lock(mutex_);
        file_ = TPreparedFile();
        source_ = source;
        kind_ = kind;
        draw_ = draw;
        // An unwanted file is ready at once and empty. Take still returns for it, so the caller's
        // loop needs no special case.
        state_ = wanted ? TState::Asked : TState::Ready;
        changed_.notify_all();
    }

    // Waits for the file that Start began.
    TPreparedFile Take() {
        std::unique_lock<std::mutex> lock(mutex_);
        // Each Take needs a Start before it. In the idle state nothing would ever make the file
        // ready and this would wait forever.
        changed_.wait(lock, [&] { return state_ == TState::Ready; });
        state_ = TState::Idle;
        return std::move(file_);
    }

private:
    // Start leads from Idle to Asked, or straight to Ready; Run leads from Asked to Ready, and
    // Take from Ready back to Idle.
    enum class TState { Idle, Asked, Ready };

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            changed_.wait(lock, [&] { return stopping_ || state_ == TState::Asked; });
            // Tested before the state, so a file that was asked for but not yet begun is dropped
            // when the run ends.
            if (stopping_) {
                return;
            }
            // Released for the slow part, so that the other thread is not held up. The Asked state
            // keeps the fields from being changed meanwhile.
            lock.unlock();
            PrepareFile(file_, source_, kind_, draw_);
            lock.lock();
            state_ = TState::Ready;
            changed_.notify_all();
        }
    }

    // Guards the state and the stop flag at all times, and the file with its source, kind and
    // request except while Run prepares it.
    std::mutex mutex_;
    std::condition_variable changed_;
    TState state_ = TState::Idle;
    bool stopping_ = false;
    std::wstring source_;
    int kind_ = 0;
    std::optional<TDrawRequest> draw_;
    TPreparedFile file_;
    std::thread thread_; // last: it starts once everything it reads exists
};

// A photometric entry of the search, with the kind its extension gives.
struct TFolderEntry {
    std::wstring Name;
    int Kind = 0;
};

// The next photometric entry: folders and names without a photometric extension are passed over without a word.
std::optional<TFolderEntry> NextEntry(HANDLE search, WIN32_FIND_DATAW& entry, bool first) {
    // FindFirstFileW has already filled the entry for the first call, so that one is looked at
    // before the search moves on. A failing FindNextFileW ends the list, whatever its reason.
    for (bool found = first || FindNextFileW(search, &entry); found; found = FindNextFileW(search, &entry)) {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        const std::wstring name = entry.cFileName;
        if (const int kind = SourceTypeFromName(name); kind != 0) {
            return TFolderEntry{name, kind};
        }
    }
    return std::nullopt;
}

// Every photometric file that the search finds, in the order the system gives them. Each is read, and its picture
// drawn, while the one before it is written; its log lines and its result come in its turn.
void ExportFolder(Tbatchfile& job, const Tsdm& record, HANDLE search, WIN32_FIND_DATAW& entry, TResultPair& result) {
    result = {};
    const std::wstring formatName = L"." + std::wstring(FormatNames[job.Format]);
    // Worked out once, since size, colours and switches are the same for the whole folder.
    const std::optional<TDrawRequest> draw = DrawRequestFor(job);
    // The files that ExportOneFile passes over before it reads them.
    const auto wanted = [&](int kind) {
        // Must agree with the SameFormat test in ExportOneFileWith: a file left unread here but
        // not skipped there would reach the export with an empty record.
        return !((job.Format == FormatIes && kind == 1) || (job.Format == FormatLdt && kind == 2));
    };
    TLookahead lookahead;
    std::optional<TFolderEntry> current = NextEntry(search, entry, true);
    if (current) {
        lookahead.Start(record.Source.Folder + current->Name, current->Kind, draw, wanted(current->Kind));
    }
    while (current) {
        // Looked up before the current file is written, so there is something to prepare
        // meanwhile. The name is copied out of the shared entry, which the next search step
        // overwrites.
        const std::optional<TFolderEntry> following = NextEntry(search, entry, false);
        TPreparedFile prepared = lookahead.Take();
        // Once the request to stop is seen here, it is still set at the test below, so the loop
        // leaves before it could wait for a file that was never started.
        if (following && !cancelRequested) {
            lookahead.Start(record.Source.Folder + following->Name, following->Kind, draw, wanted(following->Kind));
        }
        job.Kind = current->Kind;
        job.Source = record.Source.Folder + current->Name;
        // With the mask a_*_x and PNG as the format, lamp.ies becomes a_lamp_x.png in the
        // destination folder.
        job.Destination = record.Destination.Folder +
                          ChangeFileExtW(record.NameMask.Prefix + current->Name, record.NameMask.Suffix + formatName);
        ExportOneFileWith(job, result, &prepared);
        BatchLog(job, L"");
        // Tested after the current file and its log lines are done. A file already started ahead
        // is dropped with the lookahead and is not counted.
        if (cancelRequested) {
            break;
        }
        current = following;
    }
}

void InfoBitsToOptions(std::uint16_t bits, TQuickDrawOptions& options) {
    for (const TInfoSwitch& entry : infoSwitches) {
        // Assigns both ways: a value of 12 has bits 2 and 3 set, so it turns on the lamp and the
        // maximum and turns the other ten switches off.
        options.*entry.Switch = (bits >> entry.Bit & 1u) != 0;
    }
}

// 0 when the source is an existing photometric file, else the job's result code.
std::uint8_t CheckExportSource(const Tbatchfile& job) {
    // Existence comes first, so a missing file is reported as missing even when its extension is
    // not a photometric one.
    if (!FileExistsLongW(job.Source)) {
        return BatchCodes::NoSourceFile;
    }
    return job.Kind == 0 ? BatchCodes::NotPhotometric : 0;
}

// 0 when a format is chosen and the target's folder exists, else the job's result code.
std::uint8_t CheckExportDestination(const Tbatchfile& job) {
    return job.Format == FormatNone || !PathExistsW(ExtractFilePathW(job.Destination)) ? BatchCodes::NoDestinationFolder
                                                                                       : 0;
}

} // namespace

TQuickDrawOptions BatchDiagramOptions(const Tbatchfile& job, const tIES& ies) {
    TQuickDrawOptions options{};
    // Given bits replace the defaults and are not added to them.
    InfoBitsToOptions(job.Has(RowInfo) ? job.InfoBits : DefaultInfoBits, options);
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
    // Depends on the record, unlike the other options, which come from the job alone.
    options.PlaneIndex = IndexOfZeroHPlane(ies);
    return options;
}

namespace {

void ExportOneFileWith(Tbatchfile& job, TResultPair& result, TPreparedFile* prepared) {
    // Clears the codes of the file before; LoadAndExport tests them to tell whether this one
    // succeeded.
    result = {};
    TbatchDbg& outcome = job.Outcome;
    // Counted before the checks, so skipped and failed files are part of the number too.
    ++outcome.Processed;
    BatchLog(job,
             L"\r" + std::to_wstring(outcome.Processed) + L":\t" + ExtractFileNameW(job.Source) + L"\r>\t" +
                 ExtractFileNameW(job.Destination),
             true);
    // Both refusals go by kind and format alone, before prepared is looked at, so the empty file
    // of an unwanted entry is never taken for a record.
    if (job.Kind == 0) {
        ReportResult(job, BatchCodes::NotPhotometric, ResultSkipped, L"");
        return;
    }
    if ((job.Format == FormatIes && job.Kind == 1) || (job.Format == FormatLdt && job.Kind == 2)) {
        ReportResult(job, BatchCodes::SameFormat, ResultSkipped, L"");
        return;
    }
    // In a folder run one bad file must not end the loop, so whatever is thrown becomes this
    // file's failure. std::bad_alloc derives from std::exception and has to be caught first.
    try {
        LoadAndExport(job, result, prepared);
    } catch (const std::bad_alloc&) {
        ReportException(job, L"not enough memory");
    } catch (const std::exception& error) {
        ReportException(job, AnsiToWide(error.what()));
    } catch (...) {
        ReportException(job, L"unexpected error");
    }
}

} // namespace

void ExportOneFile(Tbatchfile& job, TResultPair& result) {
    ExportOneFileWith(job, result, nullptr);
}

void LogExportHeader(Tbatchfile& job, const std::wstring& source, const std::wstring& destination) {
    std::wstring kindLine;
    // Goes by the job's kind and format at the time of the call. With FormatNone the line stays
    // empty and is not logged.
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
    // The record takes both paths twice. Only Source and Destination are made absolute below; the
    // other pair keeps them as they were given.
    Tsd record{job.Source, job.Destination, job.Source, job.Destination};
    for (std::wstring* path : {&record.Source, &record.Destination}) {
        if (IsRelativePathW(*path)) {
            *path = ExpandFromCurrentDirW(*path);
        }
    }
    // Written back because the checks below and ExportOneFile work from the job, not from the
    // record.
    job.Source = record.Source;
    job.Destination = record.Destination;
    job.Record = std::move(record);

    // The source is checked first, so its code is the one kept when both paths are wrong.
    std::uint8_t code = CheckExportSource(job);
    if (code == 0) {
        code = CheckExportDestination(job);
    }
    if (code == 0) {
        return true;
    }
    SetOutcome(job, code);
    // A refused job counts as skipped, though it was never processed.
    ++job.Outcome.Skipped;
    return false;
}

bool ExecuteExportFile(Tbatchfile& job, TResultPair& result) {
    // Needs the record from CheckExportFile; with another kind of record std::get throws.
    const Tsd& record = std::get<Tsd>(job.Record);
    LogExportHeader(job, record.Source, record.Destination);
    ExportOneFile(job, result);
    // A skipped file counts against the command here, while a warning does not. For a folder only
    // failures and a cancelled run count.
    return job.Outcome.Failed + job.Outcome.Skipped == 0;
}

bool ParseSourceMask(Tbatchfile& job, TbatchFolder& source) {
    if (IsDirectoryW(job.Source)) {
        // Mask is the text for the log. The search itself uses the pattern put into job.Source.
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
    // File names are appended to Folder as it stands, so it has to end in a backslash.
    source.Folder = ExpandPathW(folder, false);
    job.Source = source.Folder + ExtractFileNameW(source.Mask);
    return true;
}

// Needs the source already parsed: a destination without a folder borrows the source's.
bool ParseDestMask(Tbatchfile& job, const TbatchFolder& source, TbatchFolder& destination, TbatchMask& mask) {
    mask = {};
    const std::wstring extension = L"." + std::wstring(FormatNames[job.Format]);
    // Tested first, so the name of an existing folder given without a trailing backslash is a
    // folder and not a name mask.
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
        // For a source of C:\in\*.ies and a destination of *_new with PNG, the log shows
        // C:\in\*_new.png and the files go to the source folder.
        destination.Mask = ExtractFilePathW(source.Mask) + name + extension;
        destination.Folder = source.Folder;
    }
    job.Destination = destination.Folder + name;
    if (!PathExistsW(destination.Folder)) {
        SetOutcome(job, BatchCodes::NoDestinationFolder);
        return false;
    }
    // For *_new the prefix is empty and the suffix is _new. Without a star both stay empty and the
    // files keep their source's base name. A second star would stay in the suffix.
    if (const std::size_t star = name.find(L'*'); star != std::wstring::npos) {
        mask.Prefix = name.substr(0, star);
        mask.Suffix = name.substr(star + 1);
    }
    return true;
}

bool CheckExportFolder(Tbatchfile& job, TResultPair& result) {
    result = {};
    Tsdm& record = job.Record.emplace<Tsdm>();
    // The order matters: the destination is parsed only after the source has filled its folder.
    return ParseSourceMask(job, record.Source) &&
           ParseDestMask(job, record.Source, record.Destination, record.NameMask);
}

bool ExecuteExportFolder(Tbatchfile& job, TResultPair& result) {
    const Tsdm& record = std::get<Tsdm>(job.Record);
    WIN32_FIND_DATAW entry{};
    // Taken now because ExportFolder overwrites job.Source with the path of each file in turn.
    const std::wstring pattern = LongPathW(job.Source);
    const TFindHandle search =
        OwnFindHandle(pattern.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW(pattern.c_str(), &entry));
    result = {};
    if (!search) {
        SetOutcome(job, BatchCodes::NoFiles);
        return false;
    }
    LogExportHeader(job, record.Source.Mask, record.Destination.Mask);
    // Cleared before the handler is installed, so that a Ctrl+C pressed right after is not lost. A
    // request made before this point is dropped.
    cancelRequested = false;
    SetConsoleCtrlHandler(StopOnBreak, TRUE);
    ExportFolder(job, record, search.Get(), entry, result);
    SetConsoleCtrlHandler(StopOnBreak, FALSE);
    // Read and cleared in one step, after the handler is gone, so the request does not linger past
    // this run.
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
    // Skipped files and warnings still leave the run a success; a failed file or a cancelled run
    // does not.
    return job.Outcome.Failed == 0 && !cancelled;
}

void CancelFolderRun() {
    cancelRequested = true;
}

void FinishExport(Tbatchfile& job) {
    // Ends the life of the Tsd or Tsdm inside, so a reference got from the record must not be used
    // after this.
    job.Record = std::monostate{};
}

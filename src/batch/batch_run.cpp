/*
 * Carries a parsed command line through to its exit code. RunBatchJob finds the worker for the
 * job's command in a table and RunWorker takes it through check, execution and finish. The steps
 * share the job, whose outcome collects the log, the result text and the error code, and a result
 * pair for system errors. The response message, the log file and the debug box follow in that
 * order, because the box also tells how saving the log went.
 */
#include <windows.h>

#include "batch/batch_run.h"

#include "batch/batch_log.h"
#include "batch/batch_messages.h"
#include "batch/console.h"
#include "batch/export_workers.h"
#include "batch/file_associations.h"
#include "batch/max_helper_install.h"
#include "core/win/file_system.h"
#include "core/win/system_messages.h"

#include <array>
#include <cstdint>

namespace {

// The parser lets through whatever fits a word, so the narrower range is enforced here: 0 removes
// the associations, 1 to 5 choose an icon set, and 6 ends with OutOfRange before the system is
// touched.
bool CheckFileAssociations(Tbatchfile& job, TResultPair& result) {
    result = {};
    if (job.IconSet < 6) {
        return true;
    }
    job.Outcome.ErrorCode = BatchCodes::OutOfRange;
    job.Outcome.Result = std::wstring(BatchMessage(BatchCodes::OutOfRange));
    return false;
}

bool ExecuteFileAssociations(Tbatchfile& job, TResultPair& result) {
    BatchLog(job, L"[ File associations ]");
    BatchLog(job,
             job.IconSet != 0 ? L"\rIcon set:\r>> " + std::to_wstring(job.IconSet) : L"\rRemove file associations");
    SetFileAssociations(job.IconSet, result);
    const bool done = TErrorHelper::ResultOk(result, 2);
    if (done) {
        job.Outcome.Result = L"Completed successfully.";
    } else {
        // The empty text makes ReportResult fall back to the code's own message.
        ReportResult(job, BatchCodes::RegisterAssociations, ResultFailed, L"");
        job.Outcome.Result =
            L"Error: " + ErrorCodeText(result.ErrorCode) + L" " + SystemErrorText(result.SystemCode, true);
    }
    // The system code travels in the response's LPARAM, beside the batch code that
    // FinishWithResponseCode puts into the WPARAM.
    job.ResponseLParam = static_cast<std::int32_t>(result.SystemCode);
    return done;
}

// The caller learns the outcome from the word parameter, in place of the id it gave.
void FinishWithResponseCode(Tbatchfile& job) {
    job.ResponseWParam = job.Outcome.ErrorCode;
}

bool CheckHelperInstallation(Tbatchfile& job, TResultPair& result) {
    result = {};
    // The system's splitting reads "C:\max\" as C:\max" (the backslash escapes the quote); no name holds a quote.
    if (job.Destination.ends_with(L'"')) {
        job.Destination.pop_back();
    }
    // The corrected path is stored back in the job, so the option dump and the installation work
    // with the full folder.
    if (IsRelativePathW(job.Destination)) {
        job.Destination = ExpandFromCurrentDirW(job.Destination);
    }
    std::uint8_t code = 0;
    // Existence is tested first, so a missing folder is reported as missing and not as a wrong 3ds
    // Max folder.
    if (!IsDirectoryW(job.Destination)) {
        code = BatchCodes::NoDestinationFolder;
    } else if (GetMaxFolderKind(job.Destination) == 0) {
        code = BatchCodes::Bad3dsMaxFolder;
    }
    // A passed check stores code 0 and an empty text, which clears what stood there before.
    job.Outcome.ErrorCode = code;
    job.Outcome.Result = std::wstring(BatchMessage(code));
    return code == 0;
}

// Only the system code stops the installation: the program codes name the step, and a folder without "3dsmax.ini"
// is installed into its standard sub-folders.
bool ExecuteHelperInstallation(Tbatchfile& job, TResultPair& result) {
    const std::wstring& folder = job.Destination;
    // An earlier helper is removed first; if that leaves a system error, neither the ini step nor
    // the file step runs.
    Remove3dsMaxHelper(folder, &job, result);
    if (result.SystemCode == 0) {
        BatchLog(job, L"[ Install 3ds Max Helper ]");
        BatchLog(job, L"\rDestination:\r>> " + folder + L"\r");
        BatchLog(job, L"Installing...");
        Write3dsMaxHelperIni(folder, GetExePathW(), &job, result);
    }
    // The result may have changed in the ini step, so it is tested again before files are
    // installed.
    if (result.SystemCode == 0) {
        Install3dsMaxHelperFiles(folder, &job, result);
    }
    const bool done = result.SystemCode == 0;
    if (done) {
        job.Outcome.Result = L"Completed successfully.";
    } else {
        const std::wstring reason = SystemErrorText(result.SystemCode, true);
        ReportResult(job, BatchCodes::DestinationFileError, ResultFailed, reason);
        job.Outcome.Result = L"Error: " + reason;
    }
    job.ResponseLParam = static_cast<std::int32_t>(result.SystemCode);
    return done;
}

// The order is that of the command rows from Row3dsMax to RowFolder, since WorkerOf uses the
// distance from Row3dsMax as the index.
constexpr std::array<TCustomWorker, 4> workers{{
    {CheckHelperInstallation, ExecuteHelperInstallation, FinishWithResponseCode},
    {CheckFileAssociations, ExecuteFileAssociations, FinishWithResponseCode},
    {CheckExportFile, ExecuteExportFile, FinishExport},
    {CheckExportFolder, ExecuteExportFolder, FinishExport},
}};

void ReportCommandLineError(Tbatchfile& job) {
    TbatchDbg& outcome = job.Outcome;
    const int row = outcome.ErrorRow;
    // The message goes to ErrorText and the usage to Log; LogFileText puts ErrorText first, so the
    // saved log reads in the right order. Field 0 of the hint adds the allowed range where the
    // option has one.
    AddTextLine(outcome.ErrorText,
                L"Command line error: <" + outcome.Offending + L"> " + std::wstring(BatchMessage(outcome.ErrorCode)) +
                    L". " + HintField(row, 0),
                false, true);
    BatchLog(job, UsageLine(row) + L"\r");
    if (OptionRow(row).ValueCount > 0) {
        AddLogLine(outcome.Log, DescribeOption(job, row), 1, true, false, 2);
    }
}

void PostResponse(const Tbatchfile& job) {
    const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(job.ResponseWindow));
    // The number came from the command line and its window may be gone by now, so it is checked
    // before the post.
    if (window != nullptr && IsWindow(window)) {
        // The cast through intptr_t extends the sign: -1 arrives as -1 in a 64-bit WPARAM, not as
        // 4294967295.
        PostMessageA(window, job.ResponseMessage, static_cast<WPARAM>(static_cast<std::intptr_t>(job.ResponseWParam)),
                     static_cast<LPARAM>(job.ResponseLParam));
    }
}

void ShowDebugBox(const std::wstring& text) {
    // The box holds up the run until it is closed, which is why it comes after the response and
    // the log.
    MessageBoxW(ErrorBoxOwner.load(), text.c_str(), L"Candorix Dbg Helper", MB_ICONINFORMATION);
}

} // namespace

const TCustomWorker* WorkerOf(int commandRow) {
    // Row3dsMax gives index 0 and RowFolder index 3; the range check keeps other rows away from
    // the array.
    if (commandRow < Row3dsMax || commandRow > RowFolder) {
        return nullptr;
    }
    return &workers[static_cast<std::size_t>(commandRow - Row3dsMax)];
}

bool RunWorker(const TCustomWorker& worker, Tbatchfile& job, TResultPair& result) {
    const bool checked = worker.Check(job, result);
    // The dump waits for the check, which may rewrite paths, and precedes the work, so the log
    // shows the values that are really used.
    if (job.Has(RowDebug)) {
        DumpOptions(job);
    }
    // Execute is skipped after a failed check, but Finish still runs, so the response carries the
    // check's error code.
    const bool done = checked && worker.Execute(job, result);
    worker.Finish(job);
    WriteConsoleText(L"\r" + job.Outcome.Result, 0, 0);
    return done;
}

int RunBatchJob(TcmdParser& parser) {
    Tbatchfile& job = parser.Job();
    TbatchDbg& outcome = job.Outcome;
    // An absolute path stays as it is, also one on another drive than the current folder's.
    if (job.Has(RowLog) && IsRelativePathW(job.LogFile)) {
        job.LogFile = ExpandFromCurrentDirW(job.LogFile);
    }
    Console.Prompt = job.Has(RowPrompt);

    // A line without a command has no worker and keeps this value, so a clean parse alone exits
    // with 0.
    bool done = outcome.ParseOk;
    if (outcome.ErrorCode == 0) {
        TResultPair result;
        if (const TCustomWorker* worker = WorkerOf(job.Command)) {
            // RunWorker stands on the left so that it runs whatever `done` holds.
            done = RunWorker(*worker, job, result) && done;
        }
    } else {
        ReportCommandLineError(job);
        done = false;
    }

    if (job.Has(RowResp)) {
        PostResponse(job);
    }
    std::uint32_t logError = 0;
    if (job.Has(RowLog)) {
        // The console text about saving comes after the log text was built, so it is not part of
        // the file. A log that cannot be saved leaves the exit code as it is.
        logError = SaveBatchLog(job);
        WriteConsoleText(logError == 0
                             ? L"\rLog successfully saved.\r"
                             : L"\r!Warning! Unable to save log file. " + SystemErrorText(logError, true) + L"\r",
                         0, 0);
    }
    if (job.Has(RowDebug)) {
        ShowDebugBox(DebugBoxText(job, GetCommandLineW(), logError,
                                  Console.Error ? std::wstring_view(Console.ErrorText) : std::wstring_view()));
    }
    return done ? 0 : 1;
}

std::wstring DebugBoxText(const Tbatchfile& job, std::wstring_view commandLine, std::uint32_t logError,
                          std::wstring_view consoleError) {
    const TbatchDbg& outcome = job.Outcome;
    std::wstring text;
    // The command line is shown just for a failed parse, where the user needs to see what was
    // read.
    if (!outcome.ParseOk) {
        text += commandLine;
        text += L"\r\r";
    }
    text += outcome.ErrorText + outcome.Result;
    // Hints at the log when some line was counted: one failure without -log gives the advice to
    // turn logging on. After a failed save the hint would point to a log that is not there, so the
    // error below takes its place.
    if (logError == 0 && outcome.Failed + outcome.Skipped + outcome.Warnings > 0) {
        text += job.Has(RowLog) ? L"\r\rSee log for more information."
                                : L"\r\rTo enable logging, launch Candorix with '-log|-l <logfile>'.\r"
                                  L"See readme for more information.";
    }
    if (logError != 0) {
        text += L"\r\rUnable to save log file.\r" + SystemErrorText(logError, true);
    }
    if (!consoleError.empty()) {
        text += L"\r\r";
        text += consoleError;
    }
    return text;
}

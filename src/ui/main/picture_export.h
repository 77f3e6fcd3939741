#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "core/results.h"
#include "shell/folder_dialog.h"
#include "shell/save_dialog.h"
#include "toolkit/form.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TMainParts;
class TPbWindow;
class TPbThread;

// A picture drawn ahead of its file: writes it there, with the result that the save routine would give.
using TPictureWrite = std::function<void(const std::wstring& fileName, TResultPair& result)>;

// What a picture window asks of an export: the dialogs' title and owner, the picture size, its file types and the
// routine that writes one picture. The export copies the request before it starts, so the window may change
// meanwhile.
struct TSaveDialogParams {
    HWND Owner = nullptr;
    int Size = 300;
    // One file: the dialog asks; several: the export asks before each existing target. Off overwrites unasked.
    bool AskOverwrite = true;
    // Handed to both callbacks unchanged.
    bool Option = false;
    // Writes a picture of the record to the file in the 1-based type. For several files it runs on the export's
    // worker, so it works on what it captured and touches no control.
    std::function<void(int filterIndex, const std::wstring& fileName, int size, const tIES& ies, bool option,
                       TResultPair& result)>
        SaveProc;
    // Optional: draws the picture that SaveProc would write and returns what writes it, or nothing where the type is
    // not drawn ahead. The export of several files draws the next file with it on a thread of its own while the
    // current one is written, so it too works on what it captured.
    std::function<TPictureWrite(int filterIndex, int size, const tIES& ies, bool option)> DrawProc;
    // Fills the file types and selects the 1-based index.
    std::function<void(int index, bool option, TFilterStruct& filters)> FilterProc;
    std::wstring Title;
    // The window's remembered folder and type; updated after every accepted dialog.
    TDialogUserPref* UserPref = nullptr;
};

// Overwrite modes of an export of several files.
enum class TOverwriteMode : std::uint8_t { Ask = 0, NoToAll = 1, YesToAll = 2 };

// The progress of one export of several files.
struct TWorkerParams {
    std::wstring DestFolder; // with a trailing backslash
    TOverwriteMode OverwriteMode = TOverwriteMode::Ask;
    std::wstring Ext; // with its dot
    int FilterIndex = 1;
    int Total = 0;
    int Done = 0;
    // A system error, or a file that could not be read.
    int Failed = 0;
    // A program code: a declined overwrite or a drawing that failed.
    int Skipped = 0;
    // The last answer to an overwrite question; Cancel also when the run was cancelled.
    TModalResult Answer = TModalResult::Ok;
    bool ShowMessages = false;
};

// "<name> already exists." and the question, on two lines.
std::wstring OverwriteQuestion(const std::wstring& target);
// The line that sums up an export of several files.
std::wstring ExportSummaryText(const TWorkerParams& worker);
// One file's outcome into the counters.
void CountExportResult(TWorkerParams& worker, const TResultPair& result);
bool PositiveAnswer(TModalResult answer);

// Saving pictures of the files selected in the main window's list: one file through the save dialog, several into a
// folder on the progress window's worker.
class TPictureExport {
public:
    explicit TPictureExport(TMainParts& parts);
    ~TPictureExport();
    TPictureExport(const TPictureExport&) = delete;
    TPictureExport& operator=(const TPictureExport&) = delete;

    // Result is (0, 0) unless a step sets it: 1701 for a cancelled dialog; for one file its own result.
    void ExportSelected(const TSaveDialogParams& params, TResultPair& result);

    // The dialogs and questions, replaceable. RunSaveDialog returns the chosen 1-based type or -1; RunFolderDialog
    // false when cancelled (the request's UserData is the TFilterStruct whose index the "Export type" box sets).
    std::function<int(std::wstring& fileName, TOpenDialogParams& request)> RunSaveDialog;
    std::function<bool(TBrowseForFolderStruct& request, std::wstring& path)> RunFolderDialog;
    // Runs on the main thread.
    std::function<TModalResult(HWND owner, const std::wstring& caption, const std::wstring& text, bool allButtons)>
        AskOverwrite;
    std::function<void(HWND owner, const std::wstring& caption, const std::wstring& text)> ShowMessage;

    // Made at the first call, which the main window makes at start.
    TPbWindow& ProgressWindow();

private:
    struct TRun;
    // The end of a run over several files: the summary box, when messages are on.
    static void ExportSummary(const TRun& run, HWND progressWindow);

    void ExportSingleFile(const TiesData& data, const std::wstring& startFolder, const TSaveDialogParams& params,
                          bool customDialog, bool showMessages, TResultPair& result);
    void ExportToFolder(std::vector<TiesData> files, const ITEMIDLIST* startFolder, const TSaveDialogParams& params,
                        bool showMessages, TResultPair& result);
    TModalResult ConfirmOverwrite(const std::wstring& target, int filterIndex, const tIES& ies, TOverwriteMode mode,
                                  bool allButtons, const TSaveDialogParams& params, TResultPair& result);
    static void ExportFileWorker(TRun& run, std::size_t item, TPbThread& thread);
    static void ExportFile(TRun& run, std::size_t item, TPbThread& thread);
    bool Checked(const wchar_t* name) const;

    TMainParts& parts_;
    TFormPtr<TPbWindow> progress_;
};

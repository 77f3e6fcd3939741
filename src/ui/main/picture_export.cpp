/*
 * Writes pictures of the files picked in the main list: a single file goes through a save dialog,
 * several go into one folder chosen in a browse dialog that gains a box for the file type. The
 * records are copied out of the list before a dialog opens, and the caller's callbacks supply the
 * types, the drawing and the writing. A batch keeps its state in one TRun, which the progress
 * window's callbacks share by reference. While one file of a batch is asked about and written, a
 * second thread draws the next one, and the result is handed over only after that thread has been
 * joined. Outcomes end up as counters, from which the closing summary is built.
 */
#include "ui/main/picture_export.h"

#include "core/paths.h"
#include "core/text_codes.h"
#include "core/win/file_system.h"
#include "core/win/system_messages.h"
#include "shell/item_id_lists.h"
#include "toolkit/check_box.h"
#include "toolkit/dialogs.h"
#include "toolkit/list_view.h"
#include "toolkit/threads.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"
#include "ui/main/settings.h"
#include "ui/progress_window.h"

#include <commctrl.h>

#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Must stay clear of the dialog's own control ids, since WM_COMMAND tells the box from OK by this
// number alone.
constexpr int ExportTypeBoxId = 10;
// Together with the procedure's address this identifies the subclass, so installing and removing
// it must use the same value.
constexpr UINT_PTR ExportTypeSubclassId = 1;
constexpr std::uint32_t DialogFlagsUsed = DialogFlags::RestorePosition | DialogFlags::RestoreSize |
                                          DialogFlags::KeepPreviewWidth | DialogFlags::CycleBackground;

RECT ChildRect(HWND dialog, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // The null source window stands for the screen. Passing the rectangle as two points converts
    // both corners in one call.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The combo box counts from 0 and FilterIndex from 1, so the third entry gives 2 and is stored as
// 3. With nothing selected the box returns CB_ERR, which is -1, and the earlier index stays.
void ReadExportType(HWND dialog, TFilterStruct& filters) {
    const LRESULT chosen = SendDlgItemMessageW(dialog, ExportTypeBoxId, CB_GETCURSEL, 0, 0);
    if (chosen >= 0 && chosen < static_cast<LRESULT>(filters.Exts.size())) {
        filters.FilterIndex = static_cast<int>(chosen) + 1;
    }
}

// The box sits left of the OK button, at the height of Cancel, whenever the dialog moves its controls.
void PlaceExportTypeBox(HWND dialog) {
    const HWND box = GetDlgItem(dialog, ExportTypeBoxId);
    const HWND ok = GetDlgItem(dialog, IDOK);
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    const HWND label = FindWindowExW(dialog, nullptr, L"Static", nullptr);
    if (box == nullptr || ok == nullptr || cancel == nullptr) {
        return;
    }
    // With a label at 12 the box starts at 14; if OK then starts at 200, the width is 200 - 14 - 5
    // = 181, which leaves a gap of 5 before the button. Without a label the box starts at 8.
    const int x = label != nullptr ? ChildRect(dialog, label).left + 2 : 8;
    const int y = ChildRect(dialog, cancel).top;
    const int width = ChildRect(dialog, ok).left - x - 5;
    SetWindowPos(box, HWND_BOTTOM, x, y, width, 2, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// Sits in front of the folder dialog's own procedure and passes every message on. The data is the
// address of the caller's filters, so these have to outlive the dialog; ExportToFolder keeps them
// as a local across the dialog call.
LRESULT CALLBACK ExportTypeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR data) {
    auto& filters = *reinterpret_cast<TFilterStruct*>(data);
    switch (message) {
    case WM_WINDOWPOSCHANGED: {
        // The dialog's own handling goes first because it may move the buttons, and the box is
        // placed by where they stand afterwards.
        const LRESULT result = DefSubclassProc(dialog, message, wParam, lParam);
        PlaceExportTypeBox(dialog);
        return result;
    }
    case WM_COMMAND:
        // The type counts as it stands when the dialog is accepted, also when the box changed last.
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == ExportTypeBoxId && HIWORD(wParam) == CBN_SELCHANGE)) {
            // Read before the message is passed on, because handling OK may close the dialog and
            // take the box with it.
            ReadExportType(dialog, filters);
        }
        break;
    case WM_NCDESTROY:
        // The subclass is taken off with the window's last message, which still goes on to the
        // remaining procedures below.
        RemoveWindowSubclass(dialog, ExportTypeDialogProc, ExportTypeSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(dialog, message, wParam, lParam);
}

// Called once the dialog reports that it is initialized. The size given at creation is
// provisional, as PlaceExportTypeBox sets the real position at the end. If the box can't be
// created, the dialog is left without the subclass.
void AddExportTypeBox(HWND dialog, TFilterStruct& filters) {
    const HWND box = CreateWindowExW(0, L"COMBOBOX", L"Export type",
                                     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST |
                                         CBS_OEMCONVERT | CBS_HASSTRINGS | WS_VSCROLL,
                                     0, 0, 150, 21 + 120, dialog, reinterpret_cast<HMENU>(ExportTypeBoxId),
                                     GetModuleHandleW(nullptr), nullptr);
    if (box == nullptr) {
        return;
    }
    SendMessageW(box, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    for (const TFilterExt& type : filters.Exts) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.Desc.c_str()));
    }
    // The list has to be filled first, since only an existing entry can be selected. FilterIndex 1
    // selects entry 0.
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(filters.FilterIndex - 1), 0);
    SetWindowSubclass(dialog, ExportTypeDialogProc, ExportTypeSubclassId, reinterpret_cast<DWORD_PTR>(&filters));
    PlaceExportTypeBox(dialog);
}

} // namespace

std::wstring OverwriteQuestion(const std::wstring& target) {
    return target + L" already exists.\rDo you want to replace it?";
}

// The note about cancelling depends on the last answer alone, which the progress window's confirm
// callback also sets. The three counters can add up to less than Total: files that were unread or
// not reached are in none of them.
std::wstring ExportSummaryText(const TWorkerParams& worker) {
    const bool cancelled = worker.Answer == TModalResult::Cancel || worker.Answer == TModalResult::Abort;
    return BatchSummaryText(worker.Total, worker.Done, worker.Failed, worker.Skipped,
                            cancelled ? L"\rCancelled by user." : L"");
}

// The program code is looked at first, so a result that carries both codes counts as skipped, not
// failed. Only (0, 0) counts as done.
void CountExportResult(TWorkerParams& worker, const TResultPair& result) {
    if (result.ErrorCode != 0) {
        ++worker.Skipped;
    } else if (result.SystemCode != 0) {
        ++worker.Failed;
    } else {
        ++worker.Done;
    }
}

// Ok belongs here because callers start with it when no question is needed. No, NoToAll, Cancel
// and Abort all mean that the file isn't written.
bool PositiveAnswer(TModalResult answer) {
    return answer == TModalResult::Ok || answer == TModalResult::Yes || answer == TModalResult::All ||
           answer == TModalResult::YesToAll;
}

namespace {

// One file's picture drawn before its turn to be written: what writes it, or what the drawing raised.
struct TDrawnAhead {
    // Also true when the drawing raised an error, so that the error is reported in the file's turn
    // instead of the drawing being tried again.
    bool Drawn = false;
    // Lets the writer check that the picture belongs to the file at hand.
    std::size_t Item = 0;
    // Empty when the type isn't drawn ahead; the writer then falls back on SaveProc.
    TPictureWrite Write;
    // An exception that left a thread's function would end the program, so it is carried here and
    // raised again by ExportFile.
    std::exception_ptr Error;
};

// Draws the item's picture with the request's DrawProc; a file that could not be read, or a request without it,
// leaves nothing drawn. Touches only the record and what the request captured.
TDrawnAhead DrawItem(const TSaveDialogParams& params, int filterIndex, const std::vector<TiesData>& files,
                     std::size_t item) {
    TDrawnAhead drawn;
    drawn.Item = item;
    if (!params.DrawProc || files[item].State != TLoadState::Parsed) {
        return drawn;
    }
    try {
        drawn.Write = params.DrawProc(filterIndex, params.Size, files[item].Ies, params.Option);
    } catch (...) {
        drawn.Error = std::current_exception();
    }
    drawn.Drawn = true;
    return drawn;
}

} // namespace

// What one export of several files owns until the progress window has closed: its own copies of the request and of
// the records, so that nothing the worker reads belongs to a window or to the list.
struct TPictureExport::TRun {
    TPictureExport& Owner;
    // UserPref is copied only as a pointer and still leads to the window's own data, so the worker
    // must leave it alone.
    TSaveDialogParams Params;
    // The job's item numbers index this vector. Two threads read it at once during a run, so it
    // must not change until the run is over.
    std::vector<TiesData> Files;
    TWorkerParams Worker;
    // Fetched before the run starts, so that the worker has an owner for its questions without
    // asking the form.
    HWND ProgressWindow = nullptr;
    // The next file's picture, drawn while the current file was written.
    TDrawnAhead Ahead;
};

void TPictureExport::ExportSummary(const TRun& run, HWND progressWindow) {
    if (run.Worker.ShowMessages) {
        run.Owner.ShowMessage(progressWindow, run.Params.Title, ExportSummaryText(run.Worker));
    }
}

TPictureExport::TPictureExport(TMainParts& parts) : parts_(parts) {
    RunSaveDialog = [](std::wstring& fileName, TOpenDialogParams& request) {
        return ExecuteSaveDialog(fileName, &request);
    };
    RunFolderDialog = [](TBrowseForFolderStruct& request, std::wstring& path) {
        return BrowseForFolderEx(request, path);
    };
    // The owner is ignored by this default; a replacement receives it and may use it.
    AskOverwrite = [](HWND, const std::wstring& caption, const std::wstring& text, bool allButtons) {
        unsigned buttons = MessageButtons::Yes | MessageButtons::No | MessageButtons::Cancel;
        // The answers for all files are offered only in a batch, where later files can follow
        // them.
        if (allButtons) {
            buttons |= MessageButtons::NoToAll | MessageButtons::YesToAll;
        }
        return MessageDialog(text, TMessageKind::Warning, buttons, caption);
    };
    ShowMessage = [](HWND owner, const std::wstring& caption, const std::wstring& text) {
        MessageBoxW(owner, text.c_str(), caption.c_str(), MB_ICONINFORMATION);
    };
}

// Defined here, where the progress window's type is complete; the header only declares it, and
// destroying progress_ needs the full type.
TPictureExport::~TPictureExport() = default;

TPbWindow& TPictureExport::ProgressWindow() {
    if (!progress_) {
        progress_ = CreateForm<TPbWindow>(&parts_.Window);
    }
    return *progress_;
}

// A box that isn't found counts as unchecked.
bool TPictureExport::Checked(const wchar_t* name) const {
    const auto* box = parts_.Window.Find<TCheckBox>(name);
    return box != nullptr && box->Checked();
}

// Collects the rows, reads those not yet parsed and picks the path by their number: one row goes
// to the save dialog, more go to a folder. With no usable row it returns with result cleared and
// opens nothing.
void TPictureExport::ExportSelected(const TSaveDialogParams& params, TResultPair& result) {
    result = {};
    TVirtualList& list = parts_.State.List;
    TListView& view = parts_.Window.FolderListView();
    const int firstFile = list.FileRowStart();
    std::vector<TVirtualItem*> rows;
    auto take = [&](int index) {
        // Rows above the first file row are not files. With firstFile at 3, index 2 is dropped,
        // and so is a -1 for no focused row.
        if (index < firstFile || index >= list.Count()) {
            return;
        }
        TVirtualItem& row = list.Item(index);
        if (!row.Data) {
            return;
        }
        if (row.Data->State != TLoadState::Parsed && parts_.Passes != nullptr) {
            // A file that the reader refuses becomes an invalid record, which the export counts as failed.
            std::string refused;
            parts_.Passes->ParseItemHeader(row, list.FolderPath(), &refused);
        }
        rows.push_back(&row);
    };
    // A selection takes precedence; the focused row counts only when nothing is selected.
    if (view.SelCount() > 0) {
        for (int index = view.NextSelected(-1); index >= 0; index = view.NextSelected(index)) {
            take(index);
        }
    } else {
        take(view.ItemFocused());
    }
    if (rows.empty()) {
        return;
    }
    const bool showMessages = Checked(L"CheckBoxMessages");
    const TDialogUserPref* pref = params.UserPref;
    // The dialogs, questions and the progress are owned by the program's own window, which stands below a window
    // that stays on top; they come in front of it while they are up.
    const TStayOnTopPause inFront;
    if (rows.size() == 1) {
        const TiesData& data = *rows.front()->Data;
        if (data.State != TLoadState::Parsed) {
            return;
        }
        const std::wstring start = pref != nullptr && !pref->Folder.empty() ? pref->Folder : list.FolderPath();
        // The copy lives until the call returns, so the list's record may change while the dialog
        // is open.
        ExportSingleFile(CopyIesData(data), start, params, Checked(L"CheckBoxCustomDialog"), showMessages, result);
        return;
    }
    std::vector<TiesData> files;
    files.reserve(rows.size());
    for (const TVirtualItem* row : rows) {
        files.push_back(CopyIesData(*row->Data));
    }
    // A remembered folder that is gone gives no start rather than the listed one.
    TItemIdList remembered;
    const ITEMIDLIST* start = list.FolderPidl();
    if (pref != nullptr && !pref->Folder.empty()) {
        // The start pointer borrows from this object, which is therefore declared outside the
        // block and lives through the call below.
        remembered = PidlFromPath(pref->Folder);
        start = remembered.Get();
    }
    ExportToFolder(std::move(files), start, params, showMessages, result);
}

// Runs in three steps: the dialog gives a name and a type, the type's extension gives the real
// target, and ConfirmOverwrite asks if needed and writes. The outcome is left in result, also when
// the dialog is cancelled.
void TPictureExport::ExportSingleFile(const TiesData& data, const std::wstring& startFolder,
                                      const TSaveDialogParams& params, bool customDialog, bool showMessages,
                                      TResultPair& result) {
    TOpenDialogParams request;
    request.Owner = params.Owner;
    request.InitialDir = startFolder;
    request.Title = params.Title;
    if (params.FilterProc) {
        params.FilterProc(params.UserPref != nullptr ? params.UserPref->FilterIndex : 1, params.Option, request.Filter);
    }
    request.OverwritePrompt = params.AskOverwrite;
    request.Preview = customDialog;
    tagUserDialogParams& remembered = request.UserParams;
    remembered.Backgrounds = MakeBackgroundArray({BackgroundButtonFace, 0xFFFFFF, BackgroundChecker, 0});
    remembered.Flags = DialogFlagsUsed;
    if (parts_.Settings != nullptr) {
        const TDialogSettings& kept = parts_.Settings->Dialog;
        remembered.BackgroundIndex = kept.BackgroundIndex;
        remembered.DlgLeft = kept.DlgLeft;
        remembered.DlgTop = kept.DlgTop;
        remembered.DlgWidth = kept.DlgWidth;
        remembered.DlgHeight = kept.DlgHeight;
        remembered.PreviewWidth = kept.PreviewWidth;
        remembered.LiveSplitter = kept.LiveSplitter;
    }
    std::wstring name = data.FileName;
    const int index = RunSaveDialog(name, request);
    // The window's placement is kept before the cancel check, so moving or resizing the dialog is
    // remembered even if no file is saved.
    if (parts_.Settings != nullptr) {
        TDialogSettings& kept = parts_.Settings->Dialog;
        kept.BackgroundIndex = remembered.BackgroundIndex;
        kept.DlgLeft = remembered.DlgLeft;
        kept.DlgTop = remembered.DlgTop;
        kept.DlgWidth = remembered.DlgWidth;
        kept.DlgHeight = remembered.DlgHeight;
        kept.PreviewWidth = remembered.PreviewWidth;
    }
    if (index <= 0) {
        TErrorHelper::SetResultCode(result, ErrorCodes::ExportCancelled);
        return;
    }
    if (params.UserPref != nullptr) {
        *params.UserPref = {IncludeTrailingBackslashW(ExtractFilePathW(name)), index};
    }
    // The chosen type decides the extension: "lamp.txt" saved as a type with ".png" becomes
    // "lamp.png", which may exist although "lamp.txt" does not.
    const std::wstring target = ChangeFileExtW(name, FilterDefaultExt(request.Filter, index));
    // The dialog checked the name as typed; a target that the type renamed has not been asked about.
    const bool renamed = !SameNameIgnoringCase(target, name);
    // YesToAll here means that no further question is due: either the dialog has dealt with this
    // very name, or asking is switched off.
    const TOverwriteMode mode = renamed && params.AskOverwrite ? TOverwriteMode::Ask : TOverwriteMode::YesToAll;
    ConfirmOverwrite(target, index, data.Ies, mode, false, params, result);
    // A declined overwrite was the user's own answer; it has nothing to report.
    if (showMessages && result.ErrorCode != ErrorCodes::OverwriteDeclined) {
        ShowMessage(params.Owner, params.Title, ResultCodeText(result));
    }
}

// Writes the file unless the answer is negative, and returns that answer. A target that doesn't
// exist keeps the initial Ok, whatever the mode; NoToAll turns only an existing one into No.
TModalResult TPictureExport::ConfirmOverwrite(const std::wstring& target, int filterIndex, const tIES& ies,
                                              TOverwriteMode mode, bool allButtons, const TSaveDialogParams& params,
                                              TResultPair& result) {
    TModalResult answer = TModalResult::Ok;
    if (FileExistsLongW(target)) {
        if (mode == TOverwriteMode::Ask) {
            answer = AskOverwrite(params.Owner, params.Title, OverwriteQuestion(target), allButtons);
        } else if (mode == TOverwriteMode::NoToAll) {
            answer = TModalResult::No;
        }
    }
    if (PositiveAnswer(answer) && params.SaveProc) {
        params.SaveProc(filterIndex, target, params.Size, ies, params.Option, result);
    } else {
        TErrorHelper::SetResultCode(result, ErrorCodes::OverwriteDeclined);
    }
    return answer;
}

void TPictureExport::ExportToFolder(std::vector<TiesData> files, const ITEMIDLIST* startFolder,
                                    const TSaveDialogParams& params, bool showMessages, TResultPair& result) {
    TFilterStruct filters;
    // Types count from 1, so a remembered 0 or less is raised to 1.
    const int remembered = params.UserPref != nullptr ? std::max(params.UserPref->FilterIndex, 1) : 1;
    if (params.FilterProc) {
        params.FilterProc(remembered, params.Option, filters);
    }
    result = {};
    TBrowseForFolderStruct request;
    request.Owner = params.Owner;
    request.Title = std::to_wstring(files.size()) + L" files selected.\r" + params.Title + L" to:";
    request.NoNewFolder = true;
    request.NewStyle = true;
    request.InitialPidl = startFolder;
    request.OnValidate = [](const std::wstring&) { return true; };
    request.UserData = &filters;
    // The box is added once the dialog is ready, and its type is read again at each change of
    // folder. The subclass covers the other moments, a change in the box and the OK button.
    request.OnMessage = [](HWND dialog, UINT message, LPARAM, void* data) {
        auto& types = *static_cast<TFilterStruct*>(data);
        if (message == BFFM_INITIALIZED) {
            AddExportTypeBox(dialog, types);
        } else if (message == BFFM_SELCHANGED) {
            ReadExportType(dialog, types);
        }
        return true;
    };
    std::wstring folder;
    if (!RunFolderDialog(request, folder)) {
        TErrorHelper::SetResultCode(result, ErrorCodes::ExportCancelled);
        return;
    }
    if (params.UserPref != nullptr) {
        *params.UserPref = {folder, filters.FilterIndex};
    }

    // The callbacks below hold this local by reference, so none of them may run after
    // RunWithProgress has returned. The records are moved in, so from here on only run.Files may
    // be used.
    TRun run{*this, params, std::move(files), {}, nullptr, {}};
    TWorkerParams& worker = run.Worker;
    worker.DestFolder = IncludeTrailingBackslashW(folder);
    worker.OverwriteMode = params.AskOverwrite ? TOverwriteMode::Ask : TOverwriteMode::YesToAll;
    worker.FilterIndex = filters.FilterIndex;
    // The extension and the type are fixed once for the whole batch.
    worker.Ext = FilterDefaultExt(filters, filters.FilterIndex);
    worker.Total = static_cast<int>(run.Files.size());
    worker.ShowMessages = showMessages;

    TPbWindow& progress = ProgressWindow();
    run.ProgressWindow = progress.Handle();
    TPbJob job;
    job.Count = run.Files.size();
    job.OnItem = [&run](std::size_t item, TPbThread& thread) { ExportFileWorker(run, item, thread); };
    job.OnName = [&run](std::size_t item) { return run.Files[item].FileName; };
    // Recording Cancel is what makes the summary say that the user cancelled.
    job.OnConfirm = [&run](HWND) {
        run.Worker.Answer = TModalResult::Cancel;
        return true;
    };
    job.OnFinish = [&run](const TPbResult&, HWND window) { ExportSummary(run, window); };
    progress.RunWithProgress(params.Title, std::move(job));
}

void TPictureExport::ExportFileWorker(TRun& run, std::size_t item, TPbThread& thread) {
    // Declared outside the block so that it outlives the drawing thread, which writes to it.
    TDrawnAhead next;
    {
        // The next file is drawn while this one is asked about and written; its drawing ends with this item, so
        // nothing runs on after the last item or a Cancel, and a drawing that is not written is let go.
        std::jthread drawing;
        // The last item has no successor and starts no thread. For the first item nothing has been
        // drawn ahead, so ExportFile draws item 0 itself while the thread draws item 1; DrawProc
        // must therefore bear two calls at the same time.
        if (item + 1 < run.Files.size()) {
            try {
                // The type is copied into the thread because ExportFile changes other fields of
                // the worker record meanwhile. The thread writes only to next and otherwise reads
                // the request and the records.
                drawing = std::jthread([&run, &next, filterIndex = run.Worker.FilterIndex, item] {
                    next = DrawItem(run.Params, filterIndex, run.Files, item + 1);
                });
            } catch (const std::system_error&) {
                // Without a thread the next file is drawn in its own turn.
            }
        }
        ExportFile(run, item, thread);
    }
    // The thread was joined when the block closed, so next is complete here. After item 4 this
    // holds the picture of item 5, and a picture left unused by a declined overwrite is replaced.
    run.Ahead = std::move(next);
}

// Settles the overwrite question, then writes the picture and counts the outcome. It runs on the
// progress worker, so the question has to go to the main thread.
void TPictureExport::ExportFile(TRun& run, std::size_t item, TPbThread& thread) {
    TWorkerParams& worker = run.Worker;
    const TiesData& data = run.Files[item];
    // A file that could not be read is passed over; one read as invalid is drawn as any other.
    if (data.State != TLoadState::Parsed) {
        return;
    }
    // Names that differ only in their extension share one target, so the second such file meets
    // the picture of the first and falls under the overwrite mode.
    const std::wstring target = worker.DestFolder + ChangeFileExtW(data.FileName, worker.Ext);
    TModalResult answer = TModalResult::Ok;
    if (FileExistsLongW(target)) {
        if (worker.OverwriteMode == TOverwriteMode::Ask) {
            // The lambda uses answer and target by reference, and the code below depends on the
            // answer, so the worker waits here. The drawing of the next file goes on meanwhile.
            Synchronize([&] {
                answer = run.Owner.AskOverwrite(run.ProgressWindow, run.Params.Title, OverwriteQuestion(target), true);
            });
        } else if (worker.OverwriteMode == TOverwriteMode::NoToAll) {
            answer = TModalResult::No;
        }
    }
    worker.Answer = answer;
    if (answer == TModalResult::Cancel || answer == TModalResult::Abort) {
        // Terminating doesn't leave this method: the current file still runs on to the declined
        // branch and into the counters.
        thread.Terminate();
    } else if (answer == TModalResult::NoToAll) {
        // Only later files whose target exists are affected; new names are still written.
        worker.OverwriteMode = TOverwriteMode::NoToAll;
    } else if (answer == TModalResult::YesToAll) {
        // This answer is itself positive, so the current file is written too.
        worker.OverwriteMode = TOverwriteMode::YesToAll;
    }
    TResultPair result;
    if (!PositiveAnswer(answer) || !run.Params.SaveProc) {
        TErrorHelper::SetResultCode(result, ErrorCodes::OverwriteDeclined);
    } else {
        try {
            // The picture drawn ahead, else drawn now; SaveProc where the type is not drawn ahead.
            TDrawnAhead drawn = std::exchange(run.Ahead, {});
            // True for the first file and whenever no thread could be started.
            if (!drawn.Drawn || drawn.Item != item) {
                drawn = DrawItem(run.Params, worker.FilterIndex, run.Files, item);
            }
            // Raised again inside this try block, so an error from the other thread is counted
            // just like one raised while writing.
            if (drawn.Error) {
                std::rethrow_exception(drawn.Error);
            }
            if (drawn.Write) {
                drawn.Write(target, result);
            } else {
                run.Params.SaveProc(worker.FilterIndex, target, run.Params.Size, data.Ies, run.Params.Option, result);
            }
        } catch (...) {
            // An exception costs only this file. Returning at once keeps it from being counted a
            // second time below.
            ++worker.Failed;
            return;
        }
    }
    CountExportResult(worker, result);
}

/*
 * Fills, captions, measures and sorts the rows of the file list, and shows the progress of that
 * work on a panel and the taskbar. The long passes run on a worker thread that has the rows to
 * itself while the main thread waits; meanwhile workerRuns_ makes the list view's data requests go
 * unanswered. Workers never touch a control directly: they read the options beforehand through
 * captured values and hand progress over with Synchronize. A caption change drops the filter,
 * recaptions and sorts the rows, filters again and then puts the selection back, in that order.
 */
#include "ui/main/list_passes.h"

#include <shlwapi.h>

#include "core/file_io.h"
#include "core/ies_reader.h"
#include "core/paths.h"
#include "core/photometric_loader.h"
#include "core/scope_guard.h"
#include "core/text_codes.h"
#include "core/win/shared_state.h"
#include "shell/item_id_lists.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/gauge.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/label.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "toolkit/threads.h"
#include "ui/main/context_menu.h"
#include "ui/main/list_filter.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"
#include "ui/main/server_link.h"
#include "ui/main/thumbnails.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// What the processing panel shows in each mode: the gauge, the label's text and the panel's own caption.
struct TProcessingMode {
    bool Gauge;
    const wchar_t* Label;
    const wchar_t* Caption;
};
// Indexed by the mode given to ShowProcessing, which clamps it to 0 to 5, so the order of the
// entries matters.
constexpr TProcessingMode ProcessingModes[] = {
    {true, L"Loading the photometric data...", L""}, {false, L"", L"Sorting..."}, {true, L"Loading files...", L""},
    {false, L"", L"Preparing Thumbnails..."},        {true, L"Clearing...", L""}, {true, L"Processing...", L""},
};
constexpr int ProcessingWidth = 209;
constexpr int ProcessingMargin = 8;
// The list style's column is this much wider than its widest caption, for the icon and the gaps.
constexpr int ColumnExtra = 32;

// The keyword caption of a read, valid file: its information line `keyLine` (1 is the file name itself).
std::string KeywordOf(const TiesData& data, int keyLine) {
    if (keyLine > 1 && data.State == TLoadState::Parsed && !data.Ies.Invalid &&
        keyLine < static_cast<int>(data.Info.size())) {
        return data.Info[keyLine];
    }
    return {};
}

// A row's caption in both encodings: the keyword text, or the file name when it has none.
void SetItemCaption(TVirtualItem& row, const std::string& keyword) {
    // The row must have its data record, whose file name is the fallback. A name that already
    // stands is not converted again.
    if (!keyword.empty()) {
        row.AnsiName = keyword;
        row.WideName = AnsiToWide(keyword);
    } else if (row.WideName != row.Data->FileName) {
        row.WideName = row.Data->FileName;
        row.AnsiName = WideToAnsi(row.WideName);
    }
}

// Rows without an item id list come first and are equal among themselves, which keeps the order
// consistent for sorting.
int CompareFolderRows(const TVirtualItem& a, const TVirtualItem& b) {
    if (!a.Pidl || !b.Pidl) {
        return a.Pidl ? 1 : (b.Pidl ? -1 : 0);
    }
    // The shell returns the order in the low 16 bits of its result, as a signed number: 0xFFFF
    // there means -1, "a before b".
    return static_cast<short>(LOWORD(CompareItems(a.Pidl.Get(), b.Pidl.Get())));
}

// CompareStringW answers 1, 2 or 3 for less, equal and greater, so taking off CSTR_EQUAL, which is
// 2, gives -1, 0 or 1.
int CompareText(const std::wstring& a, const std::wstring& b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

// Folder rows before file rows; folders among themselves in the shell's order.
int CompareRowsText(const TVirtualItem& a, const TVirtualItem& b) {
    if (a.NonFile != b.NonFile) {
        return a.NonFile ? -1 : 1;
    }
    if (a.NonFile) {
        return CompareFolderRows(a, b);
    }
    const int byCaption = CompareText(a.WideName, b.WideName);
    // Many files can share one keyword caption, so equal captions are ordered by file name.
    // Without a record on both sides the rows stay equal.
    if (byCaption != 0 || !a.Data || !b.Data) {
        return byCaption;
    }
    return CompareText(a.Data->FileName, b.Data->FileName);
}

// As by text, but digit runs compare as numbers, so that "lamp 2" comes before "lamp 10".
int CompareRowsLogical(const TVirtualItem& a, const TVirtualItem& b) {
    if (a.NonFile != b.NonFile) {
        return a.NonFile ? -1 : 1;
    }
    if (!a.NonFile) {
        if (const int byCaption = StrCmpLogicalW(a.WideName.c_str(), b.WideName.c_str()); byCaption != 0) {
            return byCaption;
        }
    }
    // Reached by folder rows and by file rows with equal captions, so both are settled by the
    // shell's order.
    return CompareFolderRows(a, b);
}

// Tells a worker when to hand its counted rows to the gauge: once a whole step of rows is counted, and no sooner than
// a frame after the last hand-over. Each hand-over costs the worker and the main thread a round of waiting on each
// other and a repaint of the gauge, which on a busy system costs more than the rows themselves.
class TProgressPacer {
public:
    // At least one row per step, since Take divides by it.
    explicit TProgressPacer(int perStep) : perStep_(std::max(1, perStep)), last_(GetTickCount64()) {}
    // Counts one row; true when the steps counted so far are due on the gauge.
    bool Count() {
        if (++counted_ < perStep_) {
            return false;
        }
        const ULONGLONG now = GetTickCount64();
        // A step that comes too soon is not lost: the rows stay counted and go out with a later
        // hand-over.
        if (now - last_ < FrameMs) {
            return false;
        }
        last_ = now;
        return true;
    }
    // The rows of the whole steps counted, which the caller hands over; the rest stays counted.
    int Take() {
        // With 4 rows a step and 10 counted, 8 are handed over and 2 stay for the next step.
        const int rows = counted_ - counted_ % perStep_;
        counted_ -= rows;
        return rows;
    }

private:
    static constexpr ULONGLONG FrameMs = 30;
    int perStep_;
    int counted_ = 0;
    ULONGLONG last_;
};

} // namespace

TListPasses::TListPasses(TMainParts& parts) : parts_(parts) {
    TListView& view = parts_.Window.FolderListView();
    view.OnData = [this](TListView&, TListItemRequest& request) { FolderListViewData(request); };
    if (auto* caption = parts_.Window.Find<TComboBox>(L"ComboBoxCaption")) {
        caption->OnChange = [this](TControl&) { ComboBoxCaptionChange(); };
    }
    view.OnDataFind = [this](TListView&, const std::wstring& text, int start, int& found) {
        FolderListViewDataFind(text, start, found);
    };
}

// While a worker changes the rows, or for an index outside the list, the request is left unfilled
// instead of reading a row that is changing or gone.
void TListPasses::FolderListViewData(TListItemRequest& request) const {
    const TVirtualList& list = parts_.State.List;
    if (workerRuns_ || request.Index < 0 || request.Index >= list.Count()) {
        return;
    }
    const TVirtualItem& row = list.Item(request.Index);
    request.Caption = row.WideName;
    request.ImageIndex = row.SysIcon;
}

void TListPasses::FolderListViewDataFind(const std::wstring& text, int start, int& found) const {
    const TVirtualList& list = parts_.State.List;
    if (workerRuns_) {
        return;
    }
    const std::string typed = WideToAnsi(text);
    found = list.FindCaption(start, typed);
    // The search wraps: when nothing from the start row onward matches, the list is searched once
    // more from the top.
    if (found < 0) {
        found = list.FindCaption(0, typed);
    }
}

// The two handlers hold this object, and the view could still ask for rows after it is gone, so
// they are cleared.
TListPasses::~TListPasses() {
    TListView& view = parts_.Window.FolderListView();
    view.OnData = nullptr;
    view.OnDataFind = nullptr;
}

// Reads the message box on behalf of ParseRow, so it must run on the main thread. The passes read
// the box themselves before their worker starts.
bool TListPasses::ParseItemHeader(TVirtualItem& row, const std::wstring& folder, std::string* raised) {
    const auto* messages = parts_.Window.Find<TCheckBox>(L"CheckBoxMessages");
    return ParseRow(row, folder, messages != nullptr && messages->Checked(), raised);
}

// Reads one file's photometric data into its row and returns whether it did. A row is read only in
// the NotRead state, so calling it again for a read row is cheap and returns false.
bool TListPasses::ParseRow(TVirtualItem& row, const std::wstring& folder, bool raise, std::string* raised) {
    if (!row.Data || row.Data->State != TLoadState::NotRead) {
        return false;
    }
    TiesData& data = *row.Data;
    data.State = TLoadState::Reading;
    const std::wstring path = IncludeTrailingBackslashW(folder) + data.FileName;
    const std::string text = ReadFileText(path);
    // A file that gives no text ends here with its state at Reading, so later passes leave the row
    // alone.
    if (text.empty()) {
        return false;
    }
    const std::string name = WideToAnsi(data.FileName);
    try {
        LoadPhotometricText(data, name, text, raise);
    } catch (const TPhotometricFileError& error) {
        // The refusal is told once; the record is what the reader gives without raising: invalid, with its reason.
        if (raised != nullptr) {
            *raised = error.what();
        }
        LoadPhotometricText(data, name, text, false);
    }
    SetFileIcon(row, parts_.State.Icons);
    return true;
}

// Lists one folder and captions its rows. The scope guards run in reverse order: the view gets its
// new count while the model is still in its update, then the update ends, then the busy state.
void TListPasses::FillFileList(const ITEMIDLIST* folder) {
    TMainState& state = parts_.State;
    const TBusyScope busy(state);
    state.List.BeginUpdate();
    const TScopeExit idle([&state] { state.List.EndUpdate(); });
    // The list view learns the new count however the pass ends, so that it never asks for rows that are gone.
    const TScopeExit counted([this, &state] { parts_.Window.FolderListView().SetItemCount(state.List.Count()); });

    state.List.SetFolder(folder);
    TComPtr<IShellFolder> shellFolder;
    // No id list or an empty one stands for the desktop, which is itself the folder to list and is
    // not bound to.
    if (folder == nullptr || ItemIdCount(folder) == 0) {
        shellFolder = TComPtr<IShellFolder>::Share(&DesktopFolder());
    } else {
        DesktopFolder().BindToObject(folder, nullptr, IID_IShellFolder, shellFolder.ReceiveVoid());
    }
    int count = 0;
    // When the folder cannot be bound there is nothing to enumerate, and the pass goes on with a
    // count of zero.
    if (shellFolder) {
        count = EnumPhotometricFiles(state.List, *shellFolder.Get(), state.List.FolderPidl(), state.Icons);
    }
    const auto* caption = parts_.Window.Find<TComboBox>(L"ComboBoxCaption");
    // A combo box without a choice reports -1, which is taken as 0, the file name.
    const int key = caption != nullptr ? std::max(caption->ItemIndex(), 0) : 0;
    RunEnumThread(state.List.FolderPath(), key, count);
}

// Captions every file row on a worker and returns how many it did. With key 0 the captions are
// file names, so no file is opened.
int TListPasses::RunEnumThread(const std::wstring& folder, int key, int count) {
    ShowProcessing(2, 0);
    const TScopeExit hidden([this] { HideProcessing(); });
    InitProgress(count);

    // Read here because the worker must not ask a control for its state.
    const auto* messages = parts_.Window.Find<TCheckBox>(L"CheckBoxMessages");
    const bool raise = messages != nullptr && messages->Checked();
    TVirtualList& list = parts_.State.List;
    const int perStep = rowsPerStep_;
    int captioned = 0;
    // In server mode the helper's progress bar follows the pass.
    TServerLink* const helper = TiesServer.ServerMode ? parts_.ServerLink : nullptr;
    THelperProgress helperProgress(list.Count());
    // The worker owns the rows while the main thread waits; it hands over only when the gauge moves.
    TProgressPacer pacer(perStep);
    TThread worker([&](TThread&) {
        for (int index = list.FileRowStart(); index < list.Count(); ++index) {
            TVirtualItem& row = list.Item(index);
            if (row.NonFile || !row.Data) {
                continue;
            }
            if (key > 0) {
                ParseRow(row, folder, raise, nullptr);
            }
            SetItemCaption(row, KeywordOf(*row.Data, key + 1));
            ++captioned;
            if (pacer.Count()) {
                // The capture calls Take on the worker, so the main thread gets a finished number
                // and never touches the pacer. WaitFor has to serve these calls, or both threads
                // would wait for ever.
                Synchronize([this, rows = pacer.Take()] { AdvanceProgress(rows); });
            }
            if (helper != nullptr && helperProgress.Advance()) {
                Synchronize([helper] { helper->SendHelperCommand(CMD_IES_PRBAR, {}); });
            }
        }
    });
    // Set before the worker starts, so no data request can slip in between. The guard clears it
    // even when the failure below is rethrown.
    workerRuns_ = true;
    const TScopeExit ended([this] { workerRuns_ = false; });
    worker.Start();
    worker.WaitFor();
    // A failure on the worker continues on the calling thread, where the scope guards still hide
    // the panel.
    if (const std::exception_ptr failure = worker.FatalException()) {
        std::rethrow_exception(failure);
    }
    // The worker has ended, so the pacer may be used here. It gives the whole steps that were
    // still waiting for their frame; a last partial step is not shown.
    AdvanceProgress(pacer.Take());
    return captioned;
}

// Should the call fail, the zeroed size gives a width of 0, which leaves a running maximum as it
// was.
int TListPasses::MeasureTextW(HDC dc, const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Finds the widest caption and fits the layout to it. Folder rows are measured here in any case;
// file rows either here, with the captions they have, or on the worker, which also renews their
// captions and sorts.
void TListPasses::UpdateCaptionWidth(bool threaded, bool progress) {
    TMainState& state = parts_.State;
    TVirtualList& list = state.List;
    TListView& view = parts_.Window.FolderListView();
    const int boundary = list.FileRowStart();
    int widest = 0;
    {
        const TFontDC dc(view.FontHandle());
        for (int index = 0; index < boundary; ++index) {
            widest = std::max(widest, MeasureTextW(dc.Get(), list.Item(index).WideName));
        }
        if (!threaded) {
            for (int index = boundary; index < list.Count(); ++index) {
                widest = std::max(widest, MeasureTextW(dc.Get(), list.Item(index).WideName));
            }
        }
    }
    if (threaded) {
        // The last index is inclusive. Without file rows it is one less than the first, and the
        // worker's loop does not run.
        widest = RunCaptionThread(boundary, list.Count() - 1, widest, progress);
    }
    const auto* listStyle = parts_.Window.Find<TRadioButton>(L"RadioButtonList");
    // Without the style button the list style is assumed. In another style the thumbnails' spacing
    // is renewed instead.
    if (listStyle == nullptr || listStyle->Checked()) {
        FitListColumn(widest);
    } else if (parts_.Thumbnails != nullptr) {
        parts_.Thumbnails->UpdateCaptionSpacing();
    }
}

// Captions and measures rows first to last and returns the widest caption, starting from maxWidth,
// so the folder rows measured before are taken into account. Sorts the list before it returns.
int TListPasses::RunCaptionThread(int first, int last, int maxWidth, bool progress) {
    TMainState& state = parts_.State;
    const TBusyScope busy(state);
    if (progress) {
        InitProgress(last - first + 1);
    }
    const auto* caption = parts_.Window.Find<TComboBox>(L"ComboBoxCaption");
    const int keyLine = (caption != nullptr ? std::max(caption->ItemIndex(), 0) : 0) + 1;
    const auto* messages = parts_.Window.Find<TCheckBox>(L"CheckBoxMessages");
    const bool raise = messages != nullptr && messages->Checked();
    const std::wstring folder = state.List.FolderPath();
    TVirtualList& list = state.List;
    const HFONT font = parts_.Window.FolderListView().FontHandle();
    const int perStep =
        std::max(1, (last - first + 1) / std::max(1, parts_.Window.Find<TGauge>(L"GaugeSort")->Width()));
    int widest = maxWidth;

    TProgressPacer pacer(perStep);
    TThread worker([&](TThread& self) {
        // The worker measures in a device context of its own; the font handle was fetched on the
        // main thread.
        const TFontDC dc(font);
        // A close asked for meanwhile stops the pass before the next row.
        for (int index = first; index <= last && !self.Terminated() && !state.CloseRequested; ++index) {
            TVirtualItem& row = list.Item(index);
            if (!row.Data) {
                continue;
            }
            // Few information lines suggest that the file was not read yet. ParseRow checks the
            // state itself, so a read file with a short header costs just that check.
            if (keyLine > 1 && row.Data->Info.size() <= 2) {
                ParseRow(row, folder, raise, nullptr);
            }
            SetItemCaption(row, KeywordOf(*row.Data, keyLine));
            // Shared with the main thread without a lock, which holds because that thread reads it
            // only after WaitFor.
            widest = std::max(widest, MeasureTextW(dc.Get(), row.WideName));
            if (progress && pacer.Count()) {
                Synchronize([&, rows = pacer.Take()] { AdvanceProgress(rows); });
            }
        }
    });
    {
        // The window takes no input while the worker owns the rows. The block enables it again
        // before a failure is rethrown or the list is sorted.
        parts_.Window.SetEnabled(false);
        const TScopeExit enabled([this] { parts_.Window.SetEnabled(true); });
        workerRuns_ = true;
        const TScopeExit ended([this] { workerRuns_ = false; });
        worker.Start();
        worker.WaitFor();
    }
    if (const std::exception_ptr failure = worker.FatalException()) {
        std::rethrow_exception(failure);
    }
    const auto* sort = parts_.Window.Find<TCheckBox>(L"CheckBoxSort");
    if (sort != nullptr) {
        // New captions make the old order stale, so the rows are sorted again, after the worker
        // has let go of them.
        SortFileList(static_cast<int>(sort->State()));
    }
    parts_.Window.FolderListView().Invalidate();
    return widest;
}

void TListPasses::FitListColumn(int widest) {
    TListView& view = parts_.Window.FolderListView();
    if (view.ViewStyle() != TViewStyle::List || view.Handle() == nullptr) {
        return;
    }
    // Scrolls to the start before the column width changes, and back to the focused row
    // afterwards, so that row stays in sight.
    if (view.ItemCount() > 0) {
        view.EnsureVisible(0, false);
    }
    // In the list style the native control has one width for its columns, which is set through
    // column 0.
    ListView_SetColumnWidth(view.Handle(), 0, widest + ColumnExtra);
    if (const int focused = view.ItemFocused(); focused >= 0) {
        view.EnsureVisible(focused, false);
    }
}

// Takes the sort box's state: 1 sorts by text, 2 by text with digit runs as numbers, and anything
// else leaves the order alone.
void TListPasses::SortFileList(int state) {
    if (state != 1 && state != 2) {
        return;
    }
    SortListKeepSelection(state == 1 ? CompareRowsText : CompareRowsLogical);
}

void TListPasses::SortListKeepSelection(int (*compare)(const TVirtualItem& a, const TVirtualItem& b)) {
    TVirtualList& list = parts_.State.List;
    TListView& view = parts_.Window.FolderListView();
    // The list's change events do nothing while the model is in an update, so putting the selection back selects
    // no file anew.
    list.BeginUpdate();
    const TScopeExit idle([&list] { list.EndUpdate(); });
    // The selection is saved before the sort and looked up after it, because the row numbers
    // change in between.
    const TListSelection saved = list.SelectionOf(view.ItemFocused(), view.SelectedRows());
    // Strictly less than zero: equal rows must not count as "before" each other, or the ordering
    // would be invalid for sorting.
    list.Sort([compare](const TVirtualItem& a, const TVirtualItem& b) { return compare(a, b) < 0; });
    const TSelectionPlaces places = list.PlacesOf(saved);
    view.SetSelection(places.Selected, places.Focused, true);
    view.Invalidate();
}

void TListPasses::ComboBoxCaptionChange() {
    TMainState& state = parts_.State;
    TVirtualList& list = state.List;
    TListView& view = parts_.Window.FolderListView();
    const TBusyScope busy(state);
    const TFlagScope lock(state.ListRefillLock, true);
    // Saved before the filter is dropped, since from there on the row numbers no longer fit the
    // view's selection.
    const TListSelection saved = list.SelectionOf(view.ItemFocused(), view.SelectedRows());
    view.SetEnabled(false);
    if (parts_.Menu != nullptr) {
        parts_.Menu->CheckArrangeItem();
    }
    // Runs on every way out, also after an exception, so the view cannot stay disabled nor the
    // panel stay up.
    const TScopeExit restore([&] {
        HideProcessing();
        view.SetEnabled(true);
        if (parts_.ServerLink != nullptr) {
            parts_.ServerLink->CaptionKeywordChanged();
        }
    });
    // The filter is dropped first so that the pass captions the rows it had hidden too. Reapply
    // then filters by the new captions.
    list.ResetFilter();
    view.SetItemCount(list.Count());
    const auto* caption = parts_.Window.Find<TComboBox>(L"ComboBoxCaption");
    const int key = caption != nullptr ? caption->ItemIndex() : 0;
    // Three rows tell whether the files still need reading, and so whether a wait is worth showing.
    const int boundary = list.FileRowStart();
    const int last = list.Count() - 1;
    if (key >= 1 && last > boundary) {
        // With the first file row at 2 and the last at 99, rows 2, 99 and 97 are looked at. The
        // lower limit keeps the third probe from landing on a folder row.
        for (const int probe : {boundary, last, std::max(boundary, last - boundary)}) {
            const TiesData* data = list.Item(probe).Data.get();
            if (data != nullptr && data->State == TLoadState::NotRead) {
                ShowProcessing(0, 0);
                break;
            }
        }
    }
    UpdateCaptionWidth(true, true);
    if (parts_.Filter != nullptr) {
        parts_.Filter->Reapply();
    }
    const TSelectionPlaces places = list.PlacesOf(saved);
    view.SetSelection(places.Selected, places.Focused, true);
}

// Must be followed by HideProcessing, which gives the cursor back. It may be called again in
// between to change the mode.
void TListPasses::ShowProcessing(int mode, int position) {
    const TProcessingMode& shown = ProcessingModes[std::clamp(mode, 0, 5)];
    SetTaskbarProgress(TBPF_INDETERMINATE);
    // The cursor is saved on the first show only; a second one would save the hour glass and later
    // restore that.
    if (!processingShown_) {
        savedCursor_ = Application().ScreenCursor();
        processingShown_ = true;
    }
    Application().SetScreenCursor(Cursors::HourGlass);

    TMainWindow& window = parts_.Window;
    const TListView& view = window.FolderListView();
    TPanel& panel = window.PanelProcessing();
    auto& label = *window.Find<TLabel>(L"LabelProcessing");
    auto& gauge = *window.Find<TGauge>(L"GaugeSort");
    // In a view narrower than the panel the width is the view's less 40: a view of 200 gives 160.
    // Otherwise it is 209, which a view at 300 that is 609 wide centres at 500.
    const int width = view.Width() < panel.Width() ? view.Width() - 40 : ProcessingWidth;
    panel.SetBounds(view.Left() + (view.Width() - width) / 2, view.Top() + (view.Height() - panel.Height()) / 2, width,
                    panel.Height());
    label.SetWidth(width - 2 * ProcessingMargin);
    gauge.SetWidth(width - 2 * ProcessingMargin);
    // Folder rows are left out because the passes count file rows alone. InitProgress sets the
    // maximum anew when a pass starts.
    gauge.SetMaxValue(view.ItemCount() - parts_.State.List.FileRowStart());
    gauge.SetProgress(position);
    gauge.SetVisible(shown.Gauge);
    label.SetText(shown.Label);
    panel.SetText(shown.Caption);
    panel.ShowCaption = *shown.Caption != L'\0';
    label.Repaint();
    // Shown and painted at once: the pass that follows serves no ordinary repaint.
    panel.Show();
    panel.BringToFront();
    if (panel.Handle() != nullptr) {
        RedrawWindow(panel.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

void TListPasses::HideProcessing() {
    SetTaskbarProgress(TBPF_NOPROGRESS);
    TMainWindow& window = parts_.Window;
    window.Find<TGauge>(L"GaugeSort")->Hide();
    window.PanelProcessing().Hide();
    // Hiding without a show before it is allowed; the cursor is then left alone.
    if (processingShown_) {
        Application().SetScreenCursor(savedCursor_);
        processingShown_ = false;
    }
}

// Starts a pass of that many rows. It must come before the steps, since rowsPerStep_ is set here.
void TListPasses::InitProgress(int count) {
    auto& gauge = *parts_.Window.Find<TGauge>(L"GaugeSort");
    gauge.SetProgress(0);
    gauge.SetMaxValue(count);
    rowsCounted_ = 0;
    // About one step for each pixel of the gauge: 1000 rows on 193 pixels give 5 rows a step, and
    // 100 rows give 1. The limits prevent a division by zero and a step of no rows.
    rowsPerStep_ = std::max(1, count / std::max(1, gauge.Width()));
}

// A position other than zero sets the gauge directly; zero counts one row. With 5 rows a step,
// four such calls do nothing and the fifth moves the gauge by 5.
void TListPasses::StepProgress(int position) {
    auto& gauge = *parts_.Window.Find<TGauge>(L"GaugeSort");
    if (position != 0) {
        gauge.SetProgress(position);
        gauge.Repaint();
        SetTaskbarValue();
    } else if (++rowsCounted_ >= rowsPerStep_) {
        rowsCounted_ = 0;
        AdvanceProgress(rowsPerStep_);
    }
}

// Works on controls, so it belongs to the main thread; the workers call it through Synchronize.
void TListPasses::AdvanceProgress(int rows) {
    auto& gauge = *parts_.Window.Find<TGauge>(L"GaugeSort");
    gauge.AddProgress(rows);
    gauge.Repaint();
    SetTaskbarValue();
}

// Counts as the one attempt, so Taskbar will not create an object of its own, even when this one
// is empty.
void TListPasses::SetTaskbar(TComPtr<ITaskbarList3> taskbar) {
    taskbar_ = std::move(taskbar);
    taskbarTried_ = true;
}

// Creates the taskbar object on first use and tries only once. After a failure it keeps returning
// null, which both callers check.
ITaskbarList3* TListPasses::Taskbar() {
    if (!taskbarTried_) {
        taskbarTried_ = true;
        TComPtr<ITaskbarList3> made;
        // The interface may be used only after HrInit succeeds, so the object is kept only then
        // and otherwise released with the local pointer.
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                       made.ReceiveVoid())) &&
            made && SUCCEEDED(made->HrInit())) {
            taskbar_ = std::move(made);
        }
    }
    return taskbar_.Get();
}

HWND TListPasses::TaskbarWindow() const {
    // The program's taskbar button belongs to the application window.
    return Application().Handle();
}

void TListPasses::SetTaskbarProgress(int state) {
    if (ITaskbarList3* taskbar = Taskbar(); taskbar != nullptr && TaskbarWindow() != nullptr) {
        taskbar->SetProgressState(TaskbarWindow(), static_cast<TBPFLAG>(state));
    }
}

void TListPasses::SetTaskbarValue() {
    if (ITaskbarList3* taskbar = Taskbar(); taskbar != nullptr && TaskbarWindow() != nullptr) {
        const auto& gauge = *parts_.Window.Find<TGauge>(L"GaugeSort");
        // Negative values are raised to zero before the conversion, as -1 would become an enormous
        // unsigned number.
        taskbar->SetProgressValue(TaskbarWindow(), static_cast<ULONGLONG>(std::max(gauge.Progress(), 0)),
                                  static_cast<ULONGLONG>(std::max(gauge.MaxValue(), 0)));
    }
}

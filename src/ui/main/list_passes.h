#pragma once

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "shell/com_ptr.h"

#include <atomic>
#include <string>

struct TMainParts;
struct TVirtualItem;
struct TListItemRequest;

// Filling the file list for a folder and reading its files: the listing pass, the caption pass, reading one row's
// file on demand, sorting, and the progress shown meanwhile over the list and on the taskbar button.
class TListPasses {
public:
    // Wires the list's data events.
    explicit TListPasses(TMainParts& parts);
    ~TListPasses();
    TListPasses(const TListPasses&) = delete;
    TListPasses& operator=(const TListPasses&) = delete;

    // Reads and parses the row's file once; true when the file gave text. Later calls do nothing. A file that the
    // reader refuses (with "Show IO messages" on) still becomes an invalid record, and `raised` gets the reader's
    // text.
    bool ParseItemHeader(TVirtualItem& row, const std::wstring& folder, std::string* raised = nullptr);
    // Adds the folder's photometric files after the non-file rows that the caller added, and captions them.
    void FillFileList(const ITEMIDLIST* folder);
    // Recaptions the file rows (threaded) or only measures them, then sizes the column or the icon spacing.
    void UpdateCaptionWidth(bool threaded, bool progress);
    // 0 leaves the order, 1 sorts by text, 2 logically (digit runs as numbers); the selection stays.
    void SortFileList(int state);
    // Sorts the rows by a three-way comparison, the selection staying on the same files.
    void SortListKeepSelection(int (*compare)(const TVirtualItem& a, const TVirtualItem& b));
    // The caption keyword changed: the rows are captioned, measured and sorted again, keeping the selection.
    void ComboBoxCaptionChange();
    // The owner-data list's requests: a row's caption and icon, and the type-ahead search from a row on, then from
    // the top. Both wait while a worker fills rows.
    void FolderListViewData(TListItemRequest& request) const;
    void FolderListViewDataFind(const std::wstring& text, int start, int& found) const;

    // The processing panel over the list: modes 0 to 5 choose its text and whether the gauge shows.
    void ShowProcessing(int mode, int position);
    void HideProcessing();
    void InitProgress(int count);
    // Position 0 counts one row, and the gauge moves once its rows per pixel are counted; another position is set.
    void StepProgress(int position);

    // The taskbar button's progress; without one (as on systems that lack it) progress shows only in the window.
    void SetTaskbar(TComPtr<ITaskbarList3> taskbar);

private:
    bool ParseRow(TVirtualItem& row, const std::wstring& folder, bool raise, std::string* raised);
    int RunEnumThread(const std::wstring& folder, int key, int count);
    int RunCaptionThread(int first, int last, int maxWidth, bool progress);
    // The gauge moves by whole steps that a worker counted; one hand-over per step, never per row.
    void AdvanceProgress(int rows);
    void SetTaskbarProgress(int state);
    void SetTaskbarValue();
    ITaskbarList3* Taskbar();
    HWND TaskbarWindow() const;
    int MeasureTextW(HDC dc, const std::wstring& text) const;
    void FitListColumn(int widest);

    TMainParts& parts_;
    TComPtr<ITaskbarList3> taskbar_;
    bool taskbarTried_ = false;
    int rowsCounted_ = 0;
    int rowsPerStep_ = 1;
    int savedCursor_ = 0;
    bool processingShown_ = false;
    // While a worker writes the rows' captions, the list view is not given them.
    std::atomic<bool> workerRuns_ = false;
};

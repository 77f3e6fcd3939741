#pragma once

#include <windows.h>

#include <shlobj.h>

#include <string>

struct TMainParts;
struct TVirtualItem;

// Filling the file list for a folder and reading its files: the listing pass, the caption pass, reading one row's
// file on demand, sorting, and the progress shown meanwhile over the list, on the taskbar button and to the helper.
class TListPasses {
public:
    explicit TListPasses(TMainParts& parts);

    // Reads and parses the row's file once; true when the file gave text. Later calls do nothing.
    bool ParseItemHeader(TVirtualItem& row, const std::wstring& folder);
    // Adds the folder's photometric files after the non-file rows that the caller added, and captions them.
    void FillFileList(const ITEMIDLIST* folder);
    // Recaptions the file rows (threaded) or only measures them, then sizes the column or the icon spacing.
    void UpdateCaptionWidth(bool threaded, bool progress);
    // 0 leaves the order, 1 sorts by text, 2 logically (digit runs as numbers); the selection stays.
    void SortFileList(int state);

    // The processing panel over the list: modes 0 to 5 choose its text and whether the gauge shows.
    void ShowProcessing(int mode, int position);
    void HideProcessing();
    void InitProgress(int count);
    void StepProgress(int position);

private:
    TMainParts& parts_;
};

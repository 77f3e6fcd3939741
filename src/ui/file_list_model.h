#pragma once

#include <windows.h>

#include <shlobj.h>

#include "core/photometry.h"
#include "shell/folder_tree.h"
#include "shell/item_id_lists.h"
#include "toolkit/dib_surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A row's identity for as long as the model lives. Selections keep identities rather than positions or addresses,
// so that a sort, a filter or a delete cannot make them point at another file.
using TRowId = std::uint64_t;
constexpr TRowId NoRow = 0;

// One cached thumbnail: a raw copy of the model's drawing surface.
struct TThumbSlot {
    bool Stale = true;
    std::vector<std::uint8_t> Bits;
};

enum class TThumbKind : std::uint8_t { Diagram = 0, Rendered = 1, Both = 2 };

// One row of the file list: the parent row, a folder row or a file row.
struct TVirtualItem {
    TRowId Id = NoRow;
    std::wstring WideName;
    std::string AnsiName;           // the caption in the system code page, for the type-ahead search
    int ImageIndex = 0;             // in the main window's own image list
    int SysIcon = 0;                // in the system image list
    int AllIndex = 0;               // position among all rows, written by every filter pass
    std::unique_ptr<TiesData> Data; // file rows only
    bool NonFile = false;
    TItemIdList Pidl; // absolute; none for the parent row
    TThumbSlot DiagramThumb;
    TThumbSlot RenderThumb;

    bool IsFile() const { return !NonFile; }
};

// What the list filter asks for: the text (empty for none), where to look, and whether case counts.
struct TFilter {
    std::string Text;
    std::uint8_t Scope = 0; // 0 the information lines, 1 the caption only
    bool MatchCase = false;
};

// One filter pass. OnPrepare and OnMatch run on the filter's worker while the main thread waits; OnProgress and
// OnDone run on the main thread, and OnDone runs once whatever happened.
struct TFilterInfo {
    TFilter Filter;
    std::function<bool(TVirtualItem& row, std::uint8_t scope)> OnPrepare; // true when it read the row
    std::function<bool(const TVirtualItem& row, const TFilter& filter)> OnMatch;
    std::function<void(int index, bool firstPrepared)> OnProgress;
    std::function<void()> OnDone;
    bool ProgressPreparedOnly = false;
};

// The focused row and the selected rows, by identity.
struct TListSelection {
    TRowId Focused = NoRow;
    std::vector<TRowId> Selected;
};

// Where a selection stands in the current list now: -1 for a focused row that is gone, and rows that are gone left
// out.
struct TSelectionPlaces {
    int Focused = -1;
    std::vector<int> Selected;
};

// Which kinds of photometric file a set of rows holds: 2 for IES, 4 for EULUMDAT, or both.
constexpr std::uint8_t SelectionHasIes = 2;
constexpr std::uint8_t SelectionHasLdt = 4;

// The model behind the virtual file list. Rows are kept in display order as the parent row (when shown), then the
// folder rows, then the file rows, in the full list and in the filtered one alike, so that the boundary between
// folders and files is known from the model alone.
class TVirtualList {
public:
    TVirtualList();
    ~TVirtualList();
    TVirtualList(const TVirtualList&) = delete;
    TVirtualList& operator=(const TVirtualList&) = delete;

    // Rows are added only while unfiltered. A folder goes after the other folders, a file after every row.
    TVirtualItem& AddFolder(const std::wstring& name, int sysIcon, TItemIdList pidl);
    TVirtualItem& AddFile(const std::wstring& name, int sysIcon, std::unique_ptr<TiesData> data, TItemIdList pidl,
                          int imageIndex = 0);

    // The row that opens the folder above; it belongs to both lists, so that it can come and go under a filter.
    void ShowParentRow(const std::wstring& caption, int sysIcon, int imageIndex);
    void HideParentRow();
    bool HasParentRow() const { return parentRow_ != nullptr; }

    // Removes the row from both lists and frees it; works while filtered too.
    void Delete(int index);
    // Leaves filtered mode and frees every row.
    void Clear();

    int Count() const { return static_cast<int>(current_->size()); }
    // The first file row of the current list: the list view's boundary.
    int FileRowStart() const;
    // Raises std::out_of_range outside the current list.
    TVirtualItem& Item(int index) const;
    int IndexOf(const TVirtualItem& row) const;
    int IndexOfId(TRowId id) const;
    // The row with this identity in either list; null when it is gone.
    TVirtualItem* FindRow(TRowId id) const;
    int AllCount() const { return static_cast<int>(all_.size()); }

    // The listed folder's absolute list (a copy), and its parsing name with a trailing "\"; empty for none.
    void SetFolder(const ITEMIDLIST* folder);
    const ITEMIDLIST* FolderPidl() const { return folderPidl_.Get(); }
    const std::wstring& FolderPath() const { return folderPath_; }

    // Sorts both lists by a strict weak order. The parent row stays first and folders stay before files, so each
    // part is sorted on its own.
    void Sort(const std::function<bool(const TVirtualItem& a, const TVirtualItem& b)>& less);

    // The first row from `start` whose caption begins with the typed text, ignoring case; a caption shorter than the
    // text matches when the text begins with all of it. -1 when none does.
    int FindCaption(int start, const std::string& typed) const;

    // The list view's handlers skip their work while the model is not idle.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() {
        if (updateCount_ > 0) {
            --updateCount_;
        }
    }
    bool IsIdle() const { return updateCount_ == 0; }

    // An empty filter text leaves filtered mode. Otherwise the rows that pass become the current list. The model is
    // not idle during the pass, and is idle again when OnDone runs. A failure of a callback leaves filtered mode and
    // is thrown again after OnDone.
    void ApplyFilter(const TFilterInfo& info);
    void ResetFilter();
    bool IsFiltered() const { return filtered_; }
    bool Filtering() const { return filtering_; }
    const std::string& FilterText() const { return filterText_; }
    std::uint8_t FilterScope() const { return filterScope_; }

    // The drawing surface is twice the thumbnail size each way. A new size drops every cached thumbnail.
    void SetThumbSize(int size);
    TDibSurface& Surface() { return surface_; }
    // Stores the surface into a slot; raises std::runtime_error when there is no surface.
    void UpdateThumb(TThumbSlot& slot);
    // Copies a valid slot back into the surface; false when the slot must be drawn again.
    bool RestoreThumb(const TThumbSlot& slot);
    // Copies the thumbnail square (`side` pixels from the top left) of a valid slot straight into another surface at
    // (x, y), without going through the model's surface; false when the slot must be drawn again or the square does
    // not fit there.
    bool CopyThumb(const TThumbSlot& slot, int side, TDibSurface& target, int x, int y);
    // For rows of either list, including those that a filter hides.
    void InvalidateThumb(TVirtualItem& row, TThumbKind which, bool free);
    void InvalidateThumbs(TThumbKind which, bool free);
    void ClearThumbs() { InvalidateThumbs(TThumbKind::Both, true); }
    // The "Advanced repaint" switch: thumbnails drawn one way are dropped when it changes.
    void SetMethod(bool advanced);
    bool AdvancedRepaint() const { return advancedRepaint_; }

    // Caption lines under icons and thumbnails, 1 to 4, and their pixel height as the list view's owner measured it.
    int CaptionLines() const { return captionLines_; }
    void NextCaptionLines() { captionLines_ = captionLines_ % 4 + 1; }
    int CaptionHeight = 0;

    // The selection by identity, and where it stands now.
    TListSelection SelectionOf(int focused, const std::vector<int>& selected) const;
    TSelectionPlaces PlacesOf(const TListSelection& selection) const;

private:
    std::unique_ptr<TVirtualItem> NewRow(const std::wstring& name, int sysIcon, bool nonFile, TItemIdList pidl);
    void RemoveRow(TVirtualItem* row);
    void RefuseWhileFiltered(const char* what) const;
    void RefuseWhileFiltering(const char* what) const;

    // All rows, owned, in display order; the filtered rows borrow from them.
    std::vector<std::unique_ptr<TVirtualItem>> all_;
    std::vector<TVirtualItem*> allView_;
    std::vector<TVirtualItem*> filteredView_;
    std::vector<TVirtualItem*>* current_ = &allView_;
    TVirtualItem* parentRow_ = nullptr;
    TRowId nextId_ = 1;
    bool filtered_ = false;
    bool filtering_ = false;
    std::string filterText_;
    std::uint8_t filterScope_ = 0;
    int updateCount_ = 0;
    bool advancedRepaint_ = false;
    int captionLines_ = 3;
    TDibSurface surface_;
    TItemIdList folderPidl_;
    std::wstring folderPath_;
};

// Which kinds of photometric file are among the rows: an unread file counts by its extension, a read IES file only
// when it is valid and of type C or B, a read EULUMDAT file when it is valid.
std::uint8_t GetSelectionKinds(const std::vector<const TVirtualItem*>& rows);

// The icons of the two file kinds in the system image list, plain and for files that carry our change line.
struct TFileIcons {
    int IesIcon = 0;
    int LdtIcon = 0;
    int IesChangedIcon = 0;
    int LdtChangedIcon = 0;
};

// The row's icons for its kind, and the changed icon of that kind once a read found our change line.
void SetFileIcon(TVirtualItem& row, const TFileIcons& icons);

// Adds a file row for every ".ies" and ".ldt" file of a folder, captioned by its file name and not read. Returns how
// many it added.
int EnumPhotometricFiles(TVirtualList& list, IShellFolder& folder, const ITEMIDLIST* folderPidl,
                         const TFileIcons& icons);

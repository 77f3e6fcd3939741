/*
 * Holds the rows of a file list apart from the control that shows them. all_ owns the rows in no
 * particular order, allView_ puts them in list order (parent row, folders, files), filteredView_
 * holds those that pass a filter, and current_ points at the view in use, which indexes refer to.
 * ApplyFilter fills the filtered view from a worker thread, and methods that would alter the views
 * refuse to run meanwhile. Thumbnails pass through one shared surface and are kept as copies in
 * the rows. EnumPhotometricFiles fills the list from a shell folder.
 */
#include "ui/file_list_model.h"

#include "core/scope_guard.h"
#include "core/text_codes.h"
#include "core/win/shared_state.h"
#include "toolkit/threads.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace {

// Images of the main window's own list for changed files of each kind.
constexpr int ChangedIesImage = 3;
constexpr int ChangedLdtImage = 5;

// Compares ordinally, so the user's language has no influence. The length test comes first because
// a shorter text would put the start of the comparison before its first character; for "a.ies" and
// ".ies" it starts at 5 - 4 = 1.
bool EndsWithIgnoringCase(const std::wstring& text, const wchar_t* ending) {
    const int length = static_cast<int>(std::wcslen(ending));
    return static_cast<int>(text.size()) >= length &&
           CompareStringOrdinal(text.c_str() + text.size() - length, length, ending, length, TRUE) == CSTR_EQUAL;
}

} // namespace

TVirtualList::TVirtualList() = default;
TVirtualList::~TVirtualList() = default;

void TVirtualList::RefuseWhileFiltered(const char* what) const {
    if (filtered_) {
        throw std::logic_error(std::string(what) + ": Filtered virtual");
    }
}

// The worker walks allView_ by index and holds pointers to rows, so inserting, removing or sorting
// under it would break the pass. Code on the main thread can still get here during a pass, for
// example from OnProgress.
void TVirtualList::RefuseWhileFiltering(const char* what) const {
    if (filtering_) {
        throw std::logic_error(std::string(what) + ": a filter pass runs");
    }
}

std::unique_ptr<TVirtualItem> TVirtualList::NewRow(const std::wstring& name, int sysIcon, bool nonFile,
                                                   TItemIdList pidl) {
    auto row = std::make_unique<TVirtualItem>();
    // Clear does not restart the numbering, so an id kept from an earlier filling cannot match a
    // new row.
    row->Id = nextId_++;
    row->WideName = name;
    row->AnsiName = WideToAnsi(name);
    row->SysIcon = sysIcon;
    row->NonFile = nonFile;
    row->Pidl = std::move(pidl);
    return row;
}

// Puts the folder behind the last non-file row. FileRowStart counts in the current view while the
// insertion goes into allView_; the refusal while filtered makes the two the same.
TVirtualItem& TVirtualList::AddFolder(const std::wstring& name, int sysIcon, TItemIdList pidl) {
    RefuseWhileFiltered("Add");
    RefuseWhileFiltering("Add");
    auto row = NewRow(name, sysIcon, true, std::move(pidl));
    // Taken before the move: only the ownership passes to all_, the row itself stays where it is,
    // so this reference and the pointer in the view remain valid.
    TVirtualItem& added = *row;
    const int at = FileRowStart();
    allView_.insert(allView_.begin() + at, &added);
    all_.push_back(std::move(row));
    added.AllIndex = at;
    return added;
}

TVirtualItem& TVirtualList::AddFile(const std::wstring& name, int sysIcon, std::unique_ptr<TiesData> data,
                                    TItemIdList pidl, int imageIndex) {
    RefuseWhileFiltered("Add");
    RefuseWhileFiltering("Add");
    auto row = NewRow(name, sysIcon, false, std::move(pidl));
    row->Data = std::move(data);
    row->ImageIndex = imageIndex;
    row->AllIndex = static_cast<int>(allView_.size());
    allView_.push_back(row.get());
    all_.push_back(std::move(row));
    return *all_.back();
}

// Unlike the Add methods this works while a filter is on, so it must keep both views right. A
// second call changes the existing row in place, and its id survives.
void TVirtualList::ShowParentRow(const std::wstring& caption, int sysIcon, int imageIndex) {
    RefuseWhileFiltering("Parent row");
    if (parentRow_ != nullptr) {
        parentRow_->WideName = caption;
        parentRow_->AnsiName = WideToAnsi(caption);
        parentRow_->SysIcon = sysIcon;
        parentRow_->ImageIndex = imageIndex;
        return;
    }
    auto row = NewRow(caption, sysIcon, true, {});
    row->ImageIndex = imageIndex;
    parentRow_ = row.get();
    allView_.insert(allView_.begin(), parentRow_);
    // Without a filter filteredView_ stays empty; ApplyFilter puts the parent row in when it
    // builds that view.
    if (filtered_) {
        filteredView_.insert(filteredView_.begin(), parentRow_);
    }
    all_.push_back(std::move(row));
}

void TVirtualList::HideParentRow() {
    if (parentRow_ != nullptr) {
        RemoveRow(parentRow_);
    }
}

// The index counts in the current view, and Item throws when it is out of range.
void TVirtualList::Delete(int index) {
    RemoveRow(&Item(index));
}

// Takes the row out of both views before freeing it, so that neither keeps a dangling pointer. The
// row must belong to this list, since the search in all_ is expected to find it.
void TVirtualList::RemoveRow(TVirtualItem* row) {
    RefuseWhileFiltering("Delete");
    for (std::vector<TVirtualItem*>* view : {&allView_, &filteredView_}) {
        std::erase(*view, row);
    }
    if (row == parentRow_) {
        parentRow_ = nullptr;
    }
    const auto owner = std::find_if(all_.begin(), all_.end(), [row](const auto& held) { return held.get() == row; });
    // Swapping with the last element avoids moving the rest; the order of all_ carries no meaning.
    std::iter_swap(owner, all_.end() - 1);
    all_.pop_back();
}

void TVirtualList::Clear() {
    RefuseWhileFiltering("Clear");
    // Points current_ back at allView_ and empties the filtered view before the rows are freed.
    ResetFilter();
    allView_.clear();
    all_.clear();
    parentRow_ = nullptr;
}

// A binary search, which relies on the non-file rows standing before the files. A parent row, two
// folders and five files give 3; a list without files gives its length.
int TVirtualList::FileRowStart() const {
    const auto first =
        std::partition_point(current_->begin(), current_->end(), [](const TVirtualItem* row) { return row->NonFile; });
    return static_cast<int>(first - current_->begin());
}

TVirtualItem& TVirtualList::Item(int index) const {
    if (index < 0 || index >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    return *(*current_)[index];
}

// Gives -1 also for a row that exists but is hidden by the filter.
int TVirtualList::IndexOf(const TVirtualItem& row) const {
    const auto found = std::find(current_->begin(), current_->end(), &row);
    return found == current_->end() ? -1 : static_cast<int>(found - current_->begin());
}

int TVirtualList::IndexOfId(TRowId id) const {
    if (id == NoRow) {
        return -1;
    }
    const auto found =
        std::find_if(current_->begin(), current_->end(), [id](const TVirtualItem* row) { return row->Id == id; });
    return found == current_->end() ? -1 : static_cast<int>(found - current_->begin());
}

// Searches allView_, so unlike IndexOfId it also finds rows that the filter hides.
TVirtualItem* TVirtualList::FindRow(TRowId id) const {
    const auto found =
        std::find_if(allView_.begin(), allView_.end(), [id](const TVirtualItem* row) { return row->Id == id; });
    return found == allView_.end() || id == NoRow ? nullptr : *found;
}

// The path ends in a backslash so that a file name can follow directly; for a null folder it stays
// empty.
void TVirtualList::SetFolder(const ITEMIDLIST* folder) {
    folderPidl_ = CopyItemIdList(folder);
    folderPath_ = folder != nullptr ? PidlToParsingName(folder) : std::wstring();
    // A drive root's name already ends in its backslash.
    if (!folderPath_.empty() && folderPath_.back() != L'\\') {
        folderPath_ += L'\\';
    }
}

// Sorts both views, so that lifting the filter keeps the order. The parent row stays in front, and
// folders and files are sorted apart, which preserves the division that FileRowStart needs. Rows
// that compare equal keep their order.
void TVirtualList::Sort(const std::function<bool(const TVirtualItem& a, const TVirtualItem& b)>& less) {
    RefuseWhileFiltering("Sort");
    const auto byRow = [&less](const TVirtualItem* a, const TVirtualItem* b) { return less(*a, *b); };
    for (std::vector<TVirtualItem*>* view : {&allView_, &filteredView_}) {
        const auto first = view->begin() + (!view->empty() && view->front() == parentRow_ ? 1 : 0);
        const auto files =
            std::partition_point(first, view->end(), [](const TVirtualItem* row) { return row->NonFile; });
        // A list in order already, as after an earlier sort, costs one look instead of a sort.
        for (const auto& [from, to] : {std::pair{first, files}, std::pair{files, view->end()}}) {
            if (!std::is_sorted(from, to, byRow)) {
                std::stable_sort(from, to, byRow);
            }
        }
    }
}

// Searches from start to the end of the current view without wrapping round; a negative start
// counts as 0.
int TVirtualList::FindCaption(int start, const std::string& typed) const {
    if (typed.empty()) {
        return -1;
    }
    for (int index = std::max(start, 0); index < Count(); ++index) {
        const std::string& name = (*current_)[index]->AnsiName;
        // Only the length of the shorter text is compared: typed "la" finds "Lamp", and typed
        // "lamp2" finds a row named "Lamp" too. An empty name matches nothing.
        const int length = static_cast<int>(std::min(typed.size(), name.size()));
        if (length > 0 && CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, typed.data(), length, name.data(),
                                         length) == CSTR_EQUAL) {
            return index;
        }
    }
    return -1;
}

void TVirtualList::ResetFilter() {
    RefuseWhileFiltering("Reset filter");
    filtered_ = false;
    current_ = &allView_;
    filteredView_.clear();
    filterText_.clear();
    filterScope_ = 0;
}

// Blocks until the worker has ended. OnPrepare and OnMatch run on the worker thread, OnProgress on
// the main thread through Synchronize.
void TVirtualList::ApplyFilter(const TFilterInfo& request) {
    RefuseWhileFiltering("Filter");
    // A copy, so that the pass does not depend on the caller's object while callbacks run.
    const TFilterInfo info = request;
    // Carries the worker's exception out of the block, so that the guards have run and OnDone has
    // been called before the caller receives it.
    std::exception_ptr failure;
    {
        // Whatever happens below, the model becomes idle again and the caller hears of the end.
        const TScopeExit done([&] {
            if (info.OnDone) {
                info.OnDone();
            }
        });
        BeginUpdate();
        // Guards run in reverse order: the worker is unregistered, filtering_ is cleared, the
        // update ends, and OnDone comes last, when the list may be changed again.
        const TScopeExit idle([this] { EndUpdate(); });

        if (info.Filter.Text.empty()) {
            ResetFilter();
            return;
        }
        filtered_ = true;
        filterText_ = info.Filter.Text;
        filterScope_ = info.Filter.Scope;
        filteredView_.clear();
        current_ = &filteredView_;
        // The parent row is shown whatever the filter says; the worker skips it, or it would
        // appear twice.
        if (parentRow_ != nullptr) {
            filteredView_.push_back(parentRow_);
        }

        // The worker gathers matches apart; they join the shown list only on the main thread, while the worker
        // waits in a synchronised call or has ended, so that a repaint never sees the list grow under it.
        std::vector<TVirtualItem*> matched;
        const auto publish = [this, &matched] {
            filteredView_.insert(filteredView_.end(), matched.begin(), matched.end());
            matched.clear();
        };
        const std::vector<TVirtualItem*>& source = allView_;
        TThread worker([&](TThread& self) {
            const int count = static_cast<int>(source.size());
            int prepared = 0;
            for (int index = 0; index < count && !self.Terminated(); ++index) {
                TVirtualItem& row = *source[index];
                // Insertions, removals and sorting may have shifted the row since it was last
                // numbered, so the pass numbers it anew by its place in allView_.
                row.AllIndex = index;
                if (&row == parentRow_) {
                    continue;
                }
                // With ProgressPreparedOnly a row reports only if OnPrepare had work to do for it,
                // so a pass over rows that are already prepared makes no calls to the main thread.
                // Otherwise each row but the parent reports.
                bool report = !info.ProgressPreparedOnly;
                if (info.OnPrepare && info.OnPrepare(row, info.Filter.Scope)) {
                    ++prepared;
                    report = true;
                }
                // Without OnMatch every row passes.
                if (!info.OnMatch || info.OnMatch(row, info.Filter)) {
                    matched.push_back(&row);
                }
                if (report && info.OnProgress) {
                    // When only prepared rows report, this is true for a single call, that of the
                    // first prepared row.
                    const bool first = prepared == 1;
                    Synchronize([&, index, first] {
                        publish();
                        info.OnProgress(index, first);
                    });
                }
            }
        });
        // Set before the worker starts, so that there is no moment when it runs and the list can
        // still be altered.
        filtering_ = true;
        const TScopeExit settled([this] { filtering_ = false; });
        // The registry may stop the pass before the list changes; it never frees the worker, which is ours.
        ThreadHelper.Add(&worker, [&worker] { worker.Terminate(); });
        const TScopeExit unregistered([&worker] { ThreadHelper.Remove(&worker); });
        worker.Start();
        worker.WaitFor();
        // Takes in the matches found since the last report. After a stop the list stays filtered
        // and shows what had matched until then.
        publish();
        failure = worker.FatalException();
        if (failure) {
            // ResetFilter refuses while this is set, and the guard would clear it only at the end
            // of the block. After a failure the whole list is shown again.
            filtering_ = false;
            ResetFilter();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The surface has twice the size each way: 96 gives 192 by 192. Copies made at another size would
// not fit it.
void TVirtualList::SetThumbSize(int size) {
    ClearThumbs();
    surface_ = TDibSurface::Create(2 * size, 2 * size);
}

// Keeps the whole surface as it stands, so the picture must have been drawn into it before.
void TVirtualList::UpdateThumb(TThumbSlot& slot) {
    if (!surface_) {
        throw std::runtime_error("UpdateThumb something happens");
    }
    const std::size_t bytes = static_cast<std::size_t>(surface_.Stride()) * surface_.Height();
    const std::uint8_t* bits = surface_.Bits();
    slot.Bits.assign(bits, bits + bytes);
    slot.Stale = false;
}

// On false the surface is left untouched and the picture has to be drawn anew.
bool TVirtualList::RestoreThumb(const TThumbSlot& slot) {
    if (slot.Stale || !surface_) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(surface_.Stride()) * surface_.Height();
    // A copy made for a surface of another size would make the memcpy below read past its end or
    // fill only a part.
    if (slot.Bits.size() != bytes) {
        return false;
    }
    std::memcpy(surface_.Bits(), slot.Bits.data(), bytes);
    return true;
}

// Copies a square straight from the row's copy into another surface and leaves the shared one
// alone. The whole square must lie inside the target; otherwise nothing is written.
bool TVirtualList::CopyThumb(const TThumbSlot& slot, int side, TDibSurface& target, int x, int y) {
    if (slot.Stale || !surface_ || !target || side <= 0 || side > surface_.Width() || side > surface_.Height() ||
        x < 0 || y < 0 || x + side > target.Width() || y + side > target.Height()) {
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(surface_.Stride());
    if (slot.Bits.size() != stride * static_cast<std::size_t>(surface_.Height())) {
        return false;
    }
    std::uint8_t* to =
        target.Bits() + static_cast<std::ptrdiff_t>(y) * target.Stride() + static_cast<std::ptrdiff_t>(x) * 4;
    const std::uint8_t* from = slot.Bits.data();
    // Both sides advance by their own stride, as only a part of each line is copied. With side 96
    // and a source stride of 768, each step copies 384 bytes and moves on 768 in the source.
    for (int row = 0; row < side; ++row, to += target.Stride(), from += stride) {
        std::memcpy(to, from, static_cast<std::size_t>(side) * 4);
    }
    return true;
}

void TVirtualList::InvalidateThumb(TVirtualItem& row, TThumbKind which, bool free) {
    for (TThumbSlot* slot : {&row.DiagramThumb, &row.RenderThumb}) {
        // The two tests must agree: for TThumbKind::Diagram both are true at the diagram slot, for
        // the render kind both are false at the render slot.
        const bool chosen = which == TThumbKind::Both || (which == TThumbKind::Diagram) == (slot == &row.DiagramThumb);
        if (chosen) {
            slot->Stale = true;
            if (free) {
                slot->Bits = {};
            }
        }
    }
}

void TVirtualList::InvalidateThumbs(TThumbKind which, bool free) {
    // Goes through allView_, so rows hidden by the filter do not come back with outdated pictures.
    for (TVirtualItem* row : allView_) {
        InvalidateThumb(*row, which, free);
    }
}

void TVirtualList::SetMethod(bool advanced) {
    // Pictures drawn by one method do not serve the other; setting the same method again keeps
    // them.
    if (advanced != advancedRepaint_) {
        ClearThumbs();
    }
    advancedRepaint_ = advanced;
}

// Turns places into ids, which survive sorting and filtering; PlacesOf turns them back afterwards.
// A row with id 7 focused at place 4 may return at place 1. Places outside the list are left out.
TListSelection TVirtualList::SelectionOf(int focused, const std::vector<int>& selected) const {
    TListSelection selection;
    if (focused >= 0 && focused < Count()) {
        selection.Focused = (*current_)[focused]->Id;
    }
    for (const int index : selected) {
        if (index >= 0 && index < Count()) {
            selection.Selected.push_back((*current_)[index]->Id);
        }
    }
    return selection;
}

TSelectionPlaces TVirtualList::PlacesOf(const TListSelection& selection) const {
    // Built once, so that a large selection does not search the list again for each row.
    std::unordered_map<TRowId, int> places;
    places.reserve(current_->size());
    for (int index = 0; index < Count(); ++index) {
        places.emplace((*current_)[index]->Id, index);
    }
    TSelectionPlaces result;
    if (const auto found = places.find(selection.Focused); found != places.end()) {
        result.Focused = found->second;
    }
    for (const TRowId id : selection.Selected) {
        if (const auto found = places.find(id); found != places.end()) {
            result.Selected.push_back(found->second);
        }
    }
    // The ids come in their former order, which a sort may have changed, so the places are put in
    // ascending order.
    std::sort(result.Selected.begin(), result.Selected.end());
    return result;
}

// Null rows and rows without data, such as folders, add nothing.
std::uint8_t GetSelectionKinds(const std::vector<const TVirtualItem*>& rows) {
    std::uint8_t kinds = 0;
    for (const TVirtualItem* row : rows) {
        if (row == nullptr || !row->Data) {
            continue;
        }
        const TiesData& data = *row->Data;
        // Nothing is known yet of an unread file's content, so its kind alone counts. Once parsed,
        // an IES file must also be of type 1 or 2, and an LDT file must not be invalid.
        const bool unread = data.State != TLoadState::Parsed;
        if (data.Kind == TFileKind::Ies && (unread || IsIesDataOfType(&data, PhotTypeBit(1) | PhotTypeBit(2)))) {
            kinds |= SelectionHasIes;
        } else if (data.Kind == TFileKind::Ldt && (unread || !data.Ies.Invalid)) {
            kinds |= SelectionHasLdt;
        }
        // Both bits are set, so further rows cannot add anything.
        if (kinds == (SelectionHasIes | SelectionHasLdt)) {
            break;
        }
    }
    return kinds;
}

void SetFileIcon(TVirtualItem& row, const TFileIcons& icons) {
    if (!row.Data) {
        return;
    }
    const bool changed = row.Data->State == TLoadState::Parsed && row.Data->Changed;
    // Without a changed icon of its own (-1) a changed file shows the plain one.
    if (row.Data->Kind == TFileKind::Ies) {
        row.SysIcon = changed && icons.IesChangedIcon >= 0 ? icons.IesChangedIcon : icons.IesIcon;
        // The changed image is set even when the shell icon falls back: with IesChangedIcon at -1
        // a changed IES file gets IesIcon and image 3.
        row.ImageIndex = changed ? ChangedIesImage : 0;
    } else if (row.Data->Kind == TFileKind::Ldt) {
        row.SysIcon = changed && icons.LdtChangedIcon >= 0 ? icons.LdtChangedIcon : icons.LdtIcon;
        row.ImageIndex = changed ? ChangedLdtImage : 0;
    }
}

// Appends the folder's IES and LDT files and returns how many were added. The list must not be
// filtered, as AddFile would throw.
int EnumPhotometricFiles(TVirtualList& list, IShellFolder& folder, const ITEMIDLIST* folderPidl,
                         const TFileIcons& icons) {
    TComPtr<IEnumIDList> items;
    // Tested against S_OK because S_FALSE is a success code that comes without an enumerator.
    if (folder.EnumObjects(ShellOwnerWindow(), SHCONTF_NONFOLDERS, items.Receive()) != S_OK || !items) {
        return 0;
    }
    int added = 0;
    TItemIdList item;
    while (items->Next(1, item.Receive(), nullptr) == S_OK) {
        STRRET answer{};
        if (FAILED(folder.GetDisplayNameOf(item.Get(), SHGDN_INFOLDER | SHGDN_FORPARSING, &answer))) {
            continue;
        }
        std::wstring name = StrRetToWide(answer, item.Get());
        // Keeps what follows the last backslash or colon. If there is none, npos + 1 wraps to 0
        // and nothing is erased.
        name.erase(0, name.find_last_of(L"\\:") + 1);
        if (!EndsWithIgnoringCase(name, L".ies") && !EndsWithIgnoringCase(name, L".ldt")) {
            continue;
        }
        // The icon 0 is provisional; SetFileIcon chooses the real one from the row's data.
        TVirtualItem& row = list.AddFile(name, 0, std::make_unique<TiesData>(CreateIesData(name)),
                                         ConcatItemIdLists(folderPidl, item.Get()));
        SetFileIcon(row, icons);
        ++added;
    }
    return added;
}

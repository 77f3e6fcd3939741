/*
 * Manages the favourite folders and the look remembered for each. The records are owned by
 * `items_`; every row of the list box carries a raw pointer to its record as item data, and
 * SyncRecords rebuilds the plain copy in `parts_.State.Favorites` after a change, so the three
 * must be altered together. Opening a favourite saves the look of the folder being left, walks the
 * tree to the new one and then applies that one's look. Separately, the box's Tag holds the row
 * last announced in the main caption, -1 for none, and a timer ends that announcement once the
 * pointer has gone.
 */
#include "ui/main/favorites.h"

#include "core/paths.h"
#include "shell/folder_tree.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/list_box.h"
#include "toolkit/list_view.h"
#include "toolkit/tree_view.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"
#include "ui/main/thumbnails.h"

#include <algorithm>

namespace {

// A length at 96 dpi; the scaling of the windows enlarges it with the other list box sizes.
constexpr int FavoriteItemHeight = 13;
constexpr int HoverInterval = 200;
// A long name's hint is asked for again this soon, so that it follows the pointer to the next row.
constexpr int LongNameReshow = 500;
constexpr int LongNameHide = 2500;
// Valid view modes are 0 to 2; ApplyFavoriteStateAt refuses a stored value beyond them.
constexpr int ViewModes = 3;

// Removes one backslash, so that the last folder name can be cut from `D:\Lamps\`. A text that is
// just a backslash stays as it is.
std::wstring WithoutTrailingBackslash(std::wstring text) {
    if (text.size() > 1 && text.back() == L'\\') {
        text.pop_back();
    }
    return text;
}

// Asks the shell for the name it shows, and falls back to the last part of the parsing name when
// the shell gives none. The cast is needed because SHGetFileInfoW takes an item ID list through
// its path parameter when SHGFI_PIDL is set.
std::wstring FolderDisplayName(const ITEMIDLIST* pidl) {
    SHFILEINFOW info{};
    if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info, SHGFI_PIDL | SHGFI_DISPLAYNAME) != 0 &&
        info.szDisplayName[0] != L'\0') {
        return info.szDisplayName;
    }
    const std::wstring parsing = GetDisplayNameW(DesktopFolder(), pidl, SHGDN_FORPARSING | SHGDN_FORADDRESSBAR);
    return ExtractFileNameW(WithoutTrailingBackslash(parsing));
}

} // namespace

struct TFavorites::TFavorite {
    // Two packed halves: the view mode in the high four bits, the caption box's index in the low
    // four. 0x21 is view 2 with caption 1.
    std::uint8_t State = 0;
    // Empty when the path gave no item ID list; such an entry is drawn gray, matches no folder and
    // cannot be opened.
    TItemIdList Pidl;
    std::wstring Path;
    std::wstring FullName;
    std::wstring DisplayName;
    TIconHandle SmallIcon;
};

// The box's handlers are attached only if the box was found, which is why several of them use
// `box_` without a check.
TFavorites::TFavorites(TMainParts& parts) : parts_(parts) {
    TMainWindow& window = parts_.Window;
    box_ = window.Find<TListBox>(L"ListBoxFavorites");
    if (box_ != nullptr) {
        box_->SetItemHeight(FavoriteItemHeight);
        box_->OnDrawItem = [this](TListBox& box, int index, HDC dc, const RECT& rect, UINT state) {
            ListBoxFavoritesDrawItem(box, index, dc, rect, state);
        };
        box_->OnClick = [this](TControl&) { ListBoxFavoritesClick(); };
        box_->OnDblClick = [this](TControl&) { ListBoxFavoritesDblClick(); };
        box_->OnKeyDown = [this](TControl&, WORD& key, TShiftState) { ListBoxFavoritesKeyDown(key); };
        box_->OnMouseMove = [this](TControl&, TShiftState, int x, int y) { ListBoxFavoritesMouseMove(x, y); };
        box_->OnKeyUp = [this](TControl&, WORD&, TShiftState) { ListBoxFavoritesKeyUp(); };
        box_->OnEnter = [this](TControl&) { ListBoxFavoritesEnter(); };
        box_->OnExit = [this](TControl&) { ListBoxFavoritesExit(); };
        box_->Tag = -1;
        box_->ShowHint = true;
    }
    timerFav_.SetInterval(HoverInterval);
    timerFav_.OnTimer = [this](TTimer&) { TimerFavTimer(); };
    // Runs from the start; the first tick switches it off again unless the pointer is over a row.
    timerFav_.SetEnabled(true);
    // This handler serves the whole application, so FavoriteHint has to sort out which controls
    // concern it.
    Application().OnShowHint = [this](std::wstring& text, bool& canShow, THintInfo& info) {
        FavoriteHint(text, canShow, info);
    };
    if (auto* add = window.Find<TButton>(L"ButtonAdd")) {
        add->OnClick = [this](TControl&) { ButtonAddClick(); };
    }
    if (auto* remove = window.Find<TButton>(L"ButtonRemove")) {
        remove->OnClick = [this](TControl&) { ButtonRemoveClick(); };
    }
    if (auto* keep = window.Find<TCheckBox>(L"CheckBoxFavs")) {
        keep->OnClick = [this](TControl&) { CheckBoxFavsClick(); };
    }
}

void TFavorites::ListBoxFavoritesClick() {
    if (auto* remove = parts_.Window.Find<TButton>(L"ButtonRemove")) {
        remove->SetEnabled(box_->ItemIndex() >= 0);
    }
}

void TFavorites::ListBoxFavoritesDblClick() {
    if (box_->ItemIndex() >= 0) {
        OpenFavorite(box_->ItemIndex());
    }
}

void TFavorites::ListBoxFavoritesKeyDown(WORD key) {
    if (key == VK_RETURN && box_->ItemIndex() >= 0) {
        OpenFavorite(box_->ItemIndex());
    }
}

void TFavorites::ListBoxFavoritesKeyUp() {
    // No timer for the keyboard: it tests the pointer's position and would take the caption away
    // at its next tick if the mouse were elsewhere.
    HoverFavorite(box_->ItemIndex(), false);
}

void TFavorites::ListBoxFavoritesMouseMove(int x, int y) {
    HoverFavorite(box_->ItemAt({x, y}), true);
}

void TFavorites::ListBoxFavoritesEnter() {
    HoverFavorite(box_->ItemIndex(), false);
}

void TFavorites::ListBoxFavoritesExit() {
    parts_.Window.UpdateMainCaption();
    box_->Tag = -1;
}

void TFavorites::CheckBoxFavsClick() {
    for (const wchar_t* name : {L"CheckBoxFavViews", L"CheckBoxFavCaptions"}) {
        if (auto* part = parts_.Window.Find<TCheckBox>(name)) {
            part->SetEnabled(Checked(L"CheckBoxFavs"));
        }
    }
}

void TFavorites::ButtonAddClick() {
    AddToFavorites1Click();
}

// The application's handler captures `this`, so it must be gone before the object is.
TFavorites::~TFavorites() {
    Application().OnShowHint = nullptr;
}

// A box that does not exist counts as unchecked, which turns its option off.
bool TFavorites::Checked(const wchar_t* name) const {
    const auto* box = parts_.Window.Find<TCheckBox>(name);
    return box != nullptr && box->Checked();
}

// Returns null for an index out of range, so callers can pass on the -1 of a failed search. The
// pointer is good as long as `items_` holds the record.
TFavorites::TFavorite* TFavorites::At(int index) const {
    if (box_ == nullptr || index < 0 || index >= box_->Count()) {
        return nullptr;
    }
    return reinterpret_cast<TFavorite*>(box_->ItemData(index));
}

int TFavorites::Count() const {
    return box_ != nullptr ? box_->Count() : 0;
}

// Takes over `pidl`. With one, the names and icon come from the shell; without one, the entry is
// still added under the last part of its path, and its full name is marked with an asterisk.
// Returns the new row, or -1 when there is no list box.
int TFavorites::AddFavorite(const std::wstring& path, std::uint8_t state, TItemIdList pidl) {
    auto favorite = std::make_unique<TFavorite>();
    favorite->State = state;
    favorite->Path = path;
    std::wstring text;
    if (pidl) {
        favorite->DisplayName = FolderDisplayName(pidl.Get());
        favorite->FullName = PidlToEditingName(pidl.Get());
        text = favorite->DisplayName;
        SHFILEINFOW info{};
        if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl.Get()), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_ICON | SHGFI_SMALLICON) != 0) {
            // With SHGFI_ICON the caller must destroy the icon it receives, so the record takes it
            // into its handle.
            favorite->SmallIcon = TIconHandle(info.hIcon);
        }
    } else {
        text = ExtractFileNameW(WithoutTrailingBackslash(path));
        if (text.empty()) {
            text = path;
        }
        favorite->FullName = L"* " + path;
    }
    // Moved only now, because the branch above still reads it.
    favorite->Pidl = std::move(pidl);
    // The address stays valid when `items_` grows, since the vector moves the owning pointers and
    // not the records.
    TFavorite* record = favorite.get();
    items_.push_back(std::move(favorite));
    const int index = box_ != nullptr ? box_->Add(text, reinterpret_cast<std::intptr_t>(record)) : -1;
    SyncRecords();
    return index;
}

int TFavorites::AddFavoriteByPath(const std::wstring& path, std::uint8_t state) {
    return AddFavorite(path, state, PidlFromPath(path));
}

int TFavorites::AddFavoriteByPidl(const ITEMIDLIST* folder) {
    // The record gets its own copy of the item ID list, as the one passed in belongs to the
    // caller.
    return AddFavorite(PidlToParsingName(folder), CurrentFolderState(), CopyItemIdList(folder));
}

void TFavorites::RemoveFavorite(int index) {
    const TFavorite* favorite = At(index);
    if (favorite == nullptr) {
        return;
    }
    // The row goes before the record, so that no row is left pointing at freed memory.
    box_->Delete(index);
    std::erase_if(items_, [favorite](const std::unique_ptr<TFavorite>& item) { return item.get() == favorite; });
    // The rows below have moved up. If row 3 was announced and then deleted, the former row 4 now
    // has index 3 and would otherwise pass as announced already.
    box_->Tag = -1;
    SyncRecords();
}

void TFavorites::SyncRecords() {
    std::vector<TFavoriteRec>& records = parts_.State.Favorites;
    records.clear();
    for (const auto& item : items_) {
        records.push_back({item->State, item->Path});
    }
}

void TFavorites::LoadFromState() {
    // A copy is needed: each AddFavoriteByPath ends in SyncRecords, which clears the very vector
    // this loop would be reading.
    const std::vector<TFavoriteRec> records = parts_.State.Favorites;
    if (box_ != nullptr) {
        box_->Clear();
    }
    items_.clear();
    if (box_ != nullptr) {
        box_->Tag = -1;
    }
    for (const TFavoriteRec& record : records) {
        AddFavoriteByPath(record.Path, record.State);
    }
    SyncRecords();
    UpdateAddButton();
}

// Searches from the end, so of two entries for the same folder the later one is found. The shell
// compares the item ID lists; a code of 0 means the same folder.
int TFavorites::FindFavorite(const ITEMIDLIST* folder) const {
    if (folder == nullptr) {
        return -1;
    }
    for (int index = Count() - 1; index >= 0; --index) {
        const TFavorite* favorite = At(index);
        if (favorite != nullptr && favorite->Pidl &&
            HRESULT_CODE(DesktopFolder().CompareIDs(0, favorite->Pidl.Get(), folder)) == 0) {
            return index;
        }
    }
    return -1;
}

bool TFavorites::IsFavorite(const ITEMIDLIST* folder) const {
    return FindFavorite(folder) >= 0;
}

// The list still belongs to the record and ends with it; OpenFavorite therefore makes a copy.
const ITEMIDLIST* TFavorites::FavoritePidl(int index) const {
    const TFavorite* favorite = At(index);
    return favorite != nullptr ? favorite->Pidl.Get() : nullptr;
}

std::uint8_t TFavorites::FavoriteState(int index) const {
    const TFavorite* favorite = At(index);
    return favorite != nullptr ? favorite->State : 0;
}

// The record keeps ownership of the icon, so the caller must not destroy it.
HICON TFavorites::FavoriteIcon(int index) const {
    const TFavorite* favorite = At(index);
    return favorite != nullptr ? favorite->SmallIcon.Get() : nullptr;
}

std::wstring TFavorites::FavoriteFullName(int index) const {
    const TFavorite* favorite = At(index);
    return favorite != nullptr ? favorite->FullName : std::wstring();
}

// Replaces only the halves of `from` whose boxes are checked, and returns it unchanged when
// "CheckBoxFavs" is off. With everything checked, view mode 2 and caption 5, 0x12 becomes 0x22 and
// then 0x25; with just the views checked it stays 0x22.
std::uint8_t TFavorites::CurrentFolderState(std::uint8_t from) const {
    int state = from;
    if (Checked(L"CheckBoxFavs")) {
        if (Checked(L"CheckBoxFavViews")) {
            state = (state & 0x0F) | ((parts_.State.ViewMode & 0x0F) << 4);
        }
        const auto* caption = parts_.Window.Find<TComboBox>(L"ComboBoxCaption");
        if (Checked(L"CheckBoxFavCaptions") && caption != nullptr && caption->ItemIndex() >= 0) {
            state = (state & 0xF0) | (caption->ItemIndex() & 0x0F);
        }
    }
    return static_cast<std::uint8_t>(state);
}

void TFavorites::StoreFavoriteStateAt(int index) {
    if (TFavorite* favorite = At(index)) {
        // The old state is the starting value, so a half that is not being kept at present retains
        // what was stored earlier.
        favorite->State = CurrentFolderState(favorite->State);
        SyncRecords();
    }
}

void TFavorites::StoreFavoriteState(const ITEMIDLIST* folder) {
    StoreFavoriteStateAt(FindFavorite(folder));
}

void TFavorites::ApplyFavoriteStateAt(int index) {
    const TFavorite* favorite = At(index);
    if (favorite == nullptr || !Checked(L"CheckBoxFavs")) {
        return;
    }
    const int view = favorite->State >> 4;
    const int key = favorite->State & 0x0F;
    auto* caption = parts_.Window.Find<TComboBox>(L"ComboBoxCaption");
    // One bad half rejects both: 0x31 asks for view 3, so its caption 1 is not applied either.
    // This also keeps SetItemIndex within the captions that exist.
    if (view >= ViewModes || caption == nullptr || key >= caption->Count()) {
        return;
    }
    // Switched only when it differs, which spares the list a needless change of view.
    if (Checked(L"CheckBoxFavViews") && view != parts_.State.ViewMode && parts_.Thumbnails != nullptr) {
        parts_.Thumbnails->SetViewStyle(view);
    }
    if (Checked(L"CheckBoxFavCaptions") && key != caption->ItemIndex()) {
        caption->SetItemIndex(key);
        // The caption change also filters the new captions again.
        if (parts_.Passes != nullptr) {
            parts_.Passes->ComboBoxCaptionChange();
        }
    }
}

void TFavorites::ApplyFavoriteState(const ITEMIDLIST* folder) {
    ApplyFavoriteStateAt(FindFavorite(folder));
}

void TFavorites::OpenFavorite(int index) {
    const ITEMIDLIST* folder = FavoritePidl(index);
    if (folder == nullptr) {
        return;
    }
    // The folder left keeps its look, and the one opened gets its own back, also when the tree does not ask.
    StoreFavoriteState(GetNodePidl(parts_.State.ListedNode));
    // The walk through the tree may run other code, and the copy does not depend on the record
    // surviving it.
    const TItemIdList target = CopyItemIdList(folder);
    parts_.Tree.ExpandToPidl(target.Get());
    // The tree lists nothing during its own walk; the folder reached is listed once the walk has ended.
    if (TTreeNode* selected = parts_.Window.FolderTreeView().Selected();
        selected != parts_.State.ListedNode && parts_.Navigation != nullptr) {
        parts_.Navigation->FolderTreeViewChange(selected);
    }
    // Read anew, since the listing may have changed the node. Looking the look up by the folder
    // actually listed, not by `index`, keeps it off another folder if the walk ended elsewhere.
    if (parts_.State.ListedNode != nullptr) {
        ApplyFavoriteState(GetNodePidl(parts_.State.ListedNode));
    }
}

// Adding is offered for a selected tree node that has a record, can be parsed and is not a
// favourite yet.
void TFavorites::UpdateAddButton() {
    auto* add = parts_.Window.Find<TButton>(L"ButtonAdd");
    if (add == nullptr) {
        return;
    }
    const TTreeNode* node = parts_.Window.FolderTreeView().Selected();
    add->SetEnabled(node != nullptr && NodeRecord(node) != nullptr && IsParsableNode(node) &&
                    !IsFavorite(GetNodePidl(node)));
}

void TFavorites::AddToFavorites1Click() {
    TMainWindow& window = parts_.Window;
    const TListView& view = window.FolderListView();
    // The folder is worked out from the list view's current row together with the selected tree
    // node, so it can differ from the node that UpdateAddButton tests. That is why the conditions
    // are checked again below.
    const TTreeNode* node = ListRowToTreeNode(view.ItemIndex(), window.FolderTreeView().Selected(), TRowTarget::Shown,
                                              Checked(L"CheckBoxUp"), parts_.State.List.FileRowStart());
    if (node == nullptr || NodeRecord(node) == nullptr || !IsParsableNode(node) || IsFavorite(GetNodePidl(node))) {
        return;
    }
    AddFavoriteByPidl(GetNodePidl(node));
    if (auto* add = window.Find<TButton>(L"ButtonAdd")) {
        add->SetEnabled(false);
    }
}

void TFavorites::ButtonRemoveClick() {
    if (box_ == nullptr) {
        return;
    }
    const int index = box_->ItemIndex();
    if (index >= 0) {
        RemoveFavorite(index);
    }
    const int count = box_->Count();
    // Keeps a selection near the removed row. Of four rows, removing index 3 leaves three and
    // selects 2; removing index 1 selects 1 again, now the next entry. With nothing selected, -1
    // is simply set again.
    if (index >= count) {
        if (count > 0) {
            box_->SetItemIndex(count - 1);
        } else if (auto* remove = parts_.Window.Find<TButton>(L"ButtonRemove")) {
            remove->SetEnabled(false);
        }
    } else {
        box_->SetItemIndex(index);
    }
    // The folder just removed may be the one selected in the tree, which can now be added again.
    UpdateAddButton();
}

// Announces a row once, however many mouse moves fall on it. An index below 0 is stored too but
// leaves the caption as it is; TimerFavTimer or the exit handler restores that.
void TFavorites::HoverFavorite(int index, bool startTimer) {
    if (box_ == nullptr || index == box_->Tag) {
        return;
    }
    // A hint still open belongs to the previous row.
    Application().CancelHint();
    if (index >= 0) {
        parts_.Window.SetMainCaption(WithoutTrailingBackslash(FavoriteFullName(index)));
        if (startTimer) {
            timerFav_.SetEnabled(true);
        }
    }
    box_->Tag = index;
}

void TFavorites::TimerFavTimer() {
    bool over = false;
    if (box_ != nullptr && box_->Handle() != nullptr) {
        POINT cursor{};
        GetCursorPos(&cursor);
        const POINT inside = box_->ScreenToClient(cursor);
        const RECT client = box_->ClientRect();
        // Three tests, as each misses a case: another window may cover the box, the pointer may be
        // on its border or scroll bar, or it may be in the empty space below the last row.
        over = WindowFromPoint(cursor) == box_->Handle() && PtInRect(&client, inside) && box_->ItemAt(inside) >= 0;
    }
    // Keeps polling while the pointer is over a row, then stops itself; HoverFavorite starts it
    // again.
    timerFav_.SetEnabled(over);
    if (!over) {
        EndHover();
    }
}

void TFavorites::EndHover() {
    parts_.Window.UpdateMainCaption();
    if (box_ != nullptr) {
        // Forgetting the row lets the same one be announced when the pointer comes back to it.
        box_->Tag = -1;
        box_->Hint.clear();
    }
}

// Shows a hint for a list box row whose text is wider than the box, and leaves the arguments
// untouched otherwise. It serves any TListBox, not just the favourites. The position counts from
// the first visible row: row 7 with row 5 on top and a height of 13 gives 2 * 13 - 3 = 23 pixels
// down.
void TFavorites::FavoriteHint(std::wstring& text, bool& canShow, THintInfo& info) const {
    auto* box = dynamic_cast<TListBox*>(info.Control);
    if (box == nullptr || box->Handle() == nullptr) {
        return;
    }
    const int index = box->ItemAt(info.CursorPos);
    if (index < 0) {
        return;
    }
    // Item data is a favourite's pointer in this box alone; for another list box the row's own
    // text is used.
    const TFavorite* favorite = box == box_ ? At(index) : nullptr;
    const std::wstring name =
        favorite != nullptr && !favorite->DisplayName.empty() ? favorite->DisplayName : box->ItemText(index);
    const HDC dc = GetDC(box->Handle());
    // A fresh DC has the system's default font, so the box's font must be selected for the width
    // to be right, and the old one put back before the release.
    const HGDIOBJ old = SelectObject(dc, box->FontHandle());
    SIZE size{};
    GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(box->Handle(), dc);
    if (size.cx <= box->ClientWidth()) {
        return;
    }
    // Laid over the row itself, so that the whole name reads where its start is.
    info.HintPos = box->ClientToScreen({-1, (index - box->TopIndex()) * box->ItemHeight() - 3});
    text = box->ItemText(index);
    info.ReshowTimeout = LongNameReshow;
    info.HideTimeout = LongNameHide;
    canShow = true;
}

void TFavorites::ListBoxFavoritesDrawItem(TListBox& box, int index, HDC dc, const RECT& rect, UINT state) {
    const TFavorite* favorite = At(index);
    const bool selected = (state & ODS_SELECTED) != 0;
    const bool focused = GetFocus() == box.Handle();
    // The selected row keeps a weaker colour while the box lacks the focus, so that it can still
    // be found.
    const int back = selected ? (focused ? COLOR_HIGHLIGHT : COLOR_INACTIVECAPTION) : COLOR_WINDOW;
    int fore = COLOR_WINDOWTEXT;
    // Gray for an entry without an item ID list takes precedence over the highlight text colour,
    // also when the row is selected.
    if (favorite == nullptr || !favorite->Pidl) {
        fore = COLOR_GRAYTEXT;
    } else if (selected && focused) {
        fore = COLOR_HIGHLIGHTTEXT;
    }
    // The fill comes first because it covers the whole row; the text is then drawn without a
    // background of its own.
    FillRect(dc, &rect, GetSysColorBrush(back));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(fore));
    const std::wstring text =
        favorite != nullptr && !favorite->DisplayName.empty() ? favorite->DisplayName : box.ItemText(index);
    TextOutW(dc, rect.left + 2, rect.top, text.c_str(), static_cast<int>(text.size()));
    if ((state & ODS_FOCUS) != 0) {
        // Drawn last, since it inverts the pixels beneath it and the fill would wipe it out.
        DrawFocusRect(dc, &rect);
    }
}

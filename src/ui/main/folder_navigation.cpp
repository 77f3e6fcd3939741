#include "ui/main/folder_navigation.h"

#include "core/paths.h"
#include "core/scope_guard.h"
#include "core/text_codes.h"
#include "core/win/file_system.h"
#include "core/win/shared_state.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/list_view.h"
#include "toolkit/list_view_update.h"
#include "toolkit/radio_button.h"
#include "toolkit/speed_button.h"
#include "toolkit/tree_view.h"
#include "ui/main/context_menu.h"
#include "ui/main/favorites.h"
#include "ui/main/file_selection.h"
#include "ui/main/list_filter.h"
#include "ui/main/list_input.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"
#include "ui/main/server_link.h"
#include "ui/main/thumbnails.h"

namespace {

// The parent row's picture in the list's own image list.
constexpr int ParentRowImage = 1;
constexpr int TreeIndent = 19;

// Holds the tree's drawing for a scope.
class TTreeUpdate {
public:
    explicit TTreeUpdate(TTreeView& tree) : tree_(tree) { tree_.BeginUpdate(); }
    ~TTreeUpdate() { tree_.EndUpdate(); }
    TTreeUpdate(const TTreeUpdate&) = delete;
    TTreeUpdate& operator=(const TTreeUpdate&) = delete;

private:
    TTreeView& tree_;
};

// The list model's update: its handlers and the tree's events skip their work meanwhile.
class TModelUpdate {
public:
    explicit TModelUpdate(TVirtualList& list) : list_(list) { list_.BeginUpdate(); }
    ~TModelUpdate() { list_.EndUpdate(); }
    TModelUpdate(const TModelUpdate&) = delete;
    TModelUpdate& operator=(const TModelUpdate&) = delete;

private:
    TVirtualList& list_;
};

class THourGlass {
public:
    THourGlass() : earlier_(Application().ScreenCursor()) { Application().SetScreenCursor(Cursors::HourGlass); }
    ~THourGlass() { Application().SetScreenCursor(earlier_); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor earlier_;
};

// Gives the focus back to the control that had it, when it still can take it.
class TKeepFocus {
public:
    explicit TKeepFocus(TForm& form) : form_(form), control_(form.ActiveControl()) {}
    ~TKeepFocus() {
        if (control_ != nullptr && form_.ActiveControl() != control_ && control_->CanFocus()) {
            control_->SetFocus();
        }
    }
    TKeepFocus(const TKeepFocus&) = delete;
    TKeepFocus& operator=(const TKeepFocus&) = delete;

private:
    TForm& form_;
    TWinControl* control_;
};

void SetWindowStyle(HWND window, DWORD style, bool on) {
    if (window == nullptr) {
        return;
    }
    const LONG_PTR old = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR now = on ? (old | static_cast<LONG_PTR>(style)) : (old & ~static_cast<LONG_PTR>(style));
    if (now != old) {
        SetWindowLongPtrW(window, GWL_STYLE, now);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        InvalidateRect(window, nullptr, TRUE);
    }
}

// Whether the node's item opens as a folder that can be listed: a drive without a medium gives no enumerator.
bool CanListFolder(IShellFolder& folder) {
    TComPtr<IEnumIDList> items;
    return folder.EnumObjects(ShellOwnerWindow(), SHCONTF_FOLDERS, items.Receive()) == S_OK && items;
}

} // namespace

TFolderNavigation::TFolderNavigation(TMainParts& parts)
    : parts_(parts), tree_(parts.Window.FolderTreeView()), list_(parts.Window.FolderListView()) {
    TMainWindow& window = parts_.Window;
    tree_.ChangeDelay = 50;
    tree_.OnChanging = [this](TTreeView&, TTreeNode* node, bool& allow) { FolderTreeViewChanging(node, allow); };
    tree_.OnChange = [this](TTreeView&, TTreeNode* node) { FolderTreeViewChange(node); };
    tree_.OnExpanding = [this](TTreeView&, TTreeNode* node, bool& allow) { FolderTreeViewExpanding(node, allow); };
    tree_.OnCollapsing = [this](TTreeView&, TTreeNode* node, bool& allow) { FolderTreeViewCollapsing(node, allow); };
    tree_.OnKeyDown = [this](TControl&, WORD& key, TShiftState shift) { FolderTreeViewKeyDown(key, shift); };
    tree_.OnKeyUp = [this](TControl&, WORD& key, TShiftState shift) { FolderTreeViewKeyUp(key, shift); };
    tree_.OnExit = [this](TControl&) { TreeExit(); };

    const auto onClick = [&window](const wchar_t* name, std::function<void()> action) {
        if (TControl* control = window.FindControl(name)) {
            control->OnClick = [action = std::move(action)](TControl&) { action(); };
        }
    };
    onClick(L"CheckBoxLarge", [this] { ApplyTreeImages(); });
    onClick(L"CheckBoxButton", [this] { ApplyTreeStyle(); });
    for (const wchar_t* name : {L"CheckBoxLines", L"CheckBoxExpand", L"CheckBoxHotTrack"}) {
        onClick(name, [this] {
            ApplyTreeStyle();
            if (!applyingPreset_) {
                SyncPresetRadios();
            }
        });
    }
    onClick(L"RadioButton9X", [this] { ApplyPreset(true, false, false); });
    onClick(L"RadioButtonXP", [this] { ApplyPreset(false, true, true); });
    onClick(L"CheckBoxUp", [this] { CheckBoxUpClick(); });
    if (auto* combo = window.Find<TComboBox>(L"ComboBoxUp")) {
        combo->OnChange = [this](TControl&) { ComboBoxUpChange(); };
    }
    onClick(L"ButtonPrev", [this] { ButtonPrevClick(); });
    onClick(L"ButtonN", [this] { ButtonNClick(); });
    onClick(L"ButtonRefresh", [this] { ButtonRefreshClick(); });
    ApplyTreeStyle();
}

bool TFolderNavigation::Checked(const wchar_t* name) const {
    const auto* box = parts_.Window.Find<TCheckBox>(name);
    return box != nullptr && box->Checked();
}

void TFolderNavigation::SyncFilter() {
    const auto* hideEmpty = parts_.Window.Find<TCheckBox>(L"CheckBoxHideEmpty");
    static constexpr TEmptyDrives modes[] = {TEmptyDrives::Keep, TEmptyDrives::Hide, TEmptyDrives::HideOnDesktop};
    parts_.Tree.Filter.SkipZip = Checked(L"CheckBoxSkipZip");
    parts_.Tree.Filter.EmptyDrives =
        hideEmpty != nullptr ? modes[static_cast<int>(hideEmpty->State())] : TEmptyDrives::Keep;
}

void TFolderNavigation::ButtonCreateTreeClick() {
    const TTreeUpdate treeUpdate(tree_);
    const TListUpdate listUpdate(list_);
    {
        const TModelUpdate modelUpdate(parts_.State.List);
        UpdateTreeView();
    }
    // The root is opened once the model is idle again, as its expanding event asks.
    if (TTreeNode* root = tree_.FirstNode()) {
        root->Expand();
    }
}

void TFolderNavigation::ClearFileList() {
    ThreadHelper.FreeAll();
    parts_.State.List.Clear();
    list_.Tag = 0;
    list_.SetItemCount(0);
}

void TFolderNavigation::UpdateTreeView() {
    TMainState& state = parts_.State;
    {
        const TFlagScope lock(state.ListRefillLock, true);
        ClearFileList();
        state.LastSelected = NoRow;
    }
    const TFlagScope rebuilding(rebuilding_, true);
    state.ListedNode = nullptr;
    SyncFilter();
    const THourGlass hourGlass;
    parts_.Tree.BuildRoot();
    list_.SetImages(GetSystemImageList(SHIL_LARGE), GetSystemImageList(SHIL_SMALL));
    ApplyTreeImages();
}

void TFolderNavigation::RefreshClick() {
    ButtonRefreshClick();
}

void TFolderNavigation::ButtonRefreshClick() {
    // The rebuild forgets the listed folder, so a favourite's look is kept first; the new listing applies it.
    if (parts_.Favorites != nullptr) {
        parts_.Favorites->StoreFavoriteState(GetNodePidl(tree_.Selected()));
    }
    TKeepFocus focus(parts_.Window);
    const TListUpdate listUpdate(list_);
    TTreeState saved;
    {
        const TTreeUpdate treeUpdate(tree_);
        tree_.SetEnabled(false);
        const TScopeExit enable([this] { tree_.SetEnabled(true); });
        saved = parts_.Tree.SaveTreeState();
        UpdateTreeView();
        parts_.Tree.RestoreTreeState(saved);
    }
    // Lists the restored folder now rather than when the tree reports its change.
    FolderTreeViewChange(tree_.Selected());
}

void TFolderNavigation::FolderTreeViewChanging(TTreeNode* node, bool& allow) {
    if (rebuilding_) {
        return;
    }
    if (node == nullptr) {
        allow = false;
        return;
    }
    if (const TShellTree* record = NodeRecord(node)) {
        if (const TComPtr<IShellFolder> folder = BindNodeFolder(*record)) {
            allow = CanListFolder(*folder.Get());
            if (allow && parts_.Favorites != nullptr) {
                parts_.Favorites->StoreFavoriteState(GetNodePidl(parts_.State.ListedNode));
            }
        } else {
            allow = parts_.State.List.IsIdle();
        }
    }
    if (allow) {
        ThreadHelper.FreeAll();
        StoreLeftFolder();
    }
}

void TFolderNavigation::StoreLeftFolder() {
    const TTreeNode* left = tree_.Selected();
    if (left == nullptr) {
        return;
    }
    parts_.State.History.Store(WideToAnsi(left->Text()), parts_.Tree.SaveTreeState(), parts_.State.List,
                               SaveListSelection());
    ++stores_;
}

void TFolderNavigation::FolderTreeViewChange(TTreeNode* node) {
    TMainState& state = parts_.State;
    // A walk of the program's lists its folder when it has ended.
    if (rebuilding_ || tree_.Tag != 0) {
        return;
    }
    if (node != nullptr && node != state.ListedNode && state.TreeChangeEnabled) {
        TMainWindow& window = parts_.Window;
        const TTreeUpdate treeUpdate(tree_);
        const TKeepFocus focus(window);
        state.CurrentFilePath.clear();
        window.LabelInfo().SetText(std::wstring());
        if (auto* add = window.Find<TButton>(L"ButtonAdd")) {
            const bool known = parts_.Favorites != nullptr && parts_.Favorites->IsFavorite(GetNodePidl(node));
            add->SetEnabled(!known && IsParsableNode(node));
        }
        for (const wchar_t* name :
             {L"SpeedButtonFit", L"SpeedButtonOrtho", L"SpeedButtonPrint", L"SpeedButtonRender", L"SpeedButtonSave"}) {
            if (TControl* button = window.FindControl(name)) {
                button->SetEnabled(false);
            }
        }
        if (!Checked(L"CheckBoxKeep")) {
            if (auto* caption = window.Find<TComboBox>(L"ComboBoxCaption")) {
                caption->SetItemIndex(0);
            }
            if (parts_.Menu != nullptr) {
                parts_.Menu->CheckArrangeItem();
            }
        }
        OpenFolderNode(*node);
    }
    if (state.SelectPending && parts_.Selection != nullptr) {
        parts_.Selection->DoFolderListViewChange(state.List.IndexOfId(state.LastSelected));
    }
    if (parts_.ServerLink != nullptr) {
        parts_.ServerLink->FolderTreeChanged();
    }
}

void TFolderNavigation::OpenFolderNode(TTreeNode& node) {
    TMainState& state = parts_.State;
    SyncFilter();
    parts_.Tree.ExpandShellNode(node);
    {
        const TFlagScope lock(state.ListRefillLock, true);
        state.ListedNode = &node;
        // Every path of the list comes from the listed folder.
        state.CurrentFolder = GetVclPath(GetNodePidl(&node), node.Level());
        state.List.SetFolder(GetNodePidl(&node));
        if (tree_.Tag == 0) {
            FillListForNode(node);
        }
    }
    if (list_.ItemCount() > 0 && list_.ItemFocused() < 0) {
        list_.SetItemFocused(0);
        list_.EnsureVisible(0, false);
    }
}

void TFolderNavigation::SetListCount() {
    list_.Tag = parts_.State.List.FileRowStart();
    list_.SetItemCount(parts_.State.List.Count());
}

void TFolderNavigation::FillListForNode(TTreeNode& node) {
    TMainState& state = parts_.State;
    TVirtualList& list = state.List;
    // One pass from emptying to captioning: a close asked for meanwhile waits for all of it.
    const TBusyScope busy(state);
    const TFlagScope lock(state.ListRefillLock, true);
    ClearFileList();
    state.LastSelected = NoRow;
    if (Checked(L"CheckBoxUp") && node.Parent() != nullptr) {
        list.ShowParentRow(ParentCaptionOf(&node), node.ImageIndex(), ParentRowImage);
    }
    for (const TTreeNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const TShellTree* record = NodeRecord(child)) {
            list.AddFolder(record->WideCaption, child->ImageIndex(), CopyItemIdList(record->AbsPidl.Get()));
        }
    }
    SetListCount();
    if (const TShellTree* record = NodeRecord(&node); record != nullptr && list.IsIdle() && parts_.Passes) {
        parts_.Passes->FillFileList(record->AbsPidl.Get());
    }
    if (parts_.Thumbnails != nullptr && parts_.Thumbnails->ThumbnailView()) {
        parts_.Thumbnails->RebuildThumbImageList();
    }
    SetListCount();
    if (parts_.Favorites != nullptr) {
        parts_.Favorites->ApplyFavoriteState(GetNodePidl(&node));
    }
    if (parts_.Passes != nullptr) {
        parts_.Passes->UpdateCaptionWidth(true, true);
    }
    if (parts_.Filter != nullptr) {
        parts_.Filter->Reapply();
    }
    if (!state.History.IsBlank()) {
        RestoreListSelection(state.History.SelectedItems(list));
    }
}

TListSelection TFolderNavigation::SaveListSelection() const {
    const std::vector<int> selected = list_.SelectedRows();
    const int focused = list_.ItemFocused();
    return parts_.State.List.SelectionOf(focused < parts_.State.List.Count() ? focused : -1, selected);
}

void TFolderNavigation::RestoreListSelection(const TListSelection& selection) {
    const TSelectionPlaces places = parts_.State.List.PlacesOf(selection);
    list_.SetSelection(places.Selected, places.Focused, true);
}

void TFolderNavigation::FolderTreeViewExpanding(TTreeNode* node, bool& allow) {
    const TTreeUpdate treeUpdate(tree_);
    allow = parts_.State.List.IsIdle();
    if (!allow || node == nullptr || rebuilding_) {
        return;
    }
    if (node == tree_.Selected()) {
        FolderTreeViewChange(node);
    }
    const TShellTree* record = NodeRecord(node);
    if (record == nullptr) {
        return;
    }
    // An item that gives no folder expands without being listed.
    if (const TComPtr<IShellFolder> folder = BindNodeFolder(*record)) {
        if (!CanListFolder(*folder.Get())) {
            allow = false;
            return;
        }
        SyncFilter();
        parts_.Tree.ExpandShellNode(*node);
    }
}

void TFolderNavigation::FolderTreeViewCollapsing(TTreeNode* node, bool& allow) {
    allow = parts_.State.List.IsIdle() && node != nullptr && node != tree_.FirstNode();
}

void TFolderNavigation::FolderTreeViewKeyDown(WORD& key, TShiftState shift) {
    if (key == 'A' && shift == TShiftState::Ctrl) {
        if (parts_.Input != nullptr) {
            parts_.Input->SelectAllFiles();
        }
        key = 0;
    } else if (key == VK_UP || key == VK_DOWN) {
        parts_.State.TreeChangeEnabled = false;
    } else if (shift == TShiftState::Alt) {
        HistoryKey(key);
    }
}

void TFolderNavigation::FolderTreeViewKeyUp(WORD& key, TShiftState /*shift*/) {
    if (key == VK_F5) {
        ButtonRefreshClick();
    } else if (key == VK_UP || key == VK_DOWN) {
        parts_.State.TreeChangeEnabled = true;
        FolderTreeViewChange(tree_.Selected());
    }
}

void TFolderNavigation::TreeExit() {
    // The release of a held arrow key goes to the control that took the focus, so the walk ends here.
    if (!parts_.State.TreeChangeEnabled) {
        parts_.State.TreeChangeEnabled = true;
        FolderTreeViewChange(tree_.Selected());
    }
}

bool TFolderNavigation::NavigateToPath(const std::wstring& path) {
    TMainState& state = parts_.State;
    const bool isFolder = IsDirectoryW(path);
    const std::wstring folder = isFolder ? IncludeTrailingBackslashW(path) : ExtractFilePathW(path);
    if (!isFolder && !PathExistsW(path) && !PathExistsW(folder)) {
        return false;
    }
    std::wstring name = isFolder ? std::wstring() : ExtractFileNameW(path);
    {
        const TTreeUpdate treeUpdate(tree_);
        const TListUpdate listUpdate(list_);
        parts_.Tree.ExpandToPath(folder);
        TTreeNode* selected = tree_.Selected();
        // A file is looked for only in its own folder, not in the one where the walk stopped.
        const TItemIdList wanted = PidlFromPath(folder);
        if (!wanted || !SameItem(GetNodePidl(selected), wanted.Get())) {
            name.clear();
        }
        state.RememberedName = name;
        if (selected != state.ListedNode) {
            FolderTreeViewChange(selected);
        }
        if (parts_.Passes != nullptr) {
            const auto* sort = parts_.Window.Find<TCheckBox>(L"CheckBoxSort");
            parts_.Passes->SortFileList(sort != nullptr ? static_cast<int>(sort->State()) : 0);
        }
        list_.SelectAll(false);
        state.SelectPending = true;
        if (parts_.Selection != nullptr) {
            parts_.Selection->DoFolderListViewChange(state.List.IndexOfId(state.LastSelected));
        }
    }
    return true;
}

void TFolderNavigation::OpenCaptionChain(const std::wstring& chain) {
    parts_.Tree.ExpandToNamePath(chain);
    if (TTreeNode* selected = tree_.Selected(); selected != parts_.State.ListedNode) {
        FolderTreeViewChange(selected);
    }
}

void TFolderNavigation::OpenListFolderRow() {
    TMainState& state = parts_.State;
    TTreeNode* listed = state.ListedNode;
    const int row = list_.ItemIndex();
    if (listed == nullptr || row < 0 || row >= state.List.FileRowStart()) {
        return;
    }
    state.CurrentFilePath.clear();
    const TVirtualItem& item = state.List.Item(row);
    // Rows are found by their item, since a sort may have put the folder rows in another order than the tree's.
    TTreeNode* target = item.Pidl ? FindChildByPidl(listed, item.Pidl.Get()) : listed->Parent();
    if (target == nullptr) {
        target = ListRowToTreeNode(row, listed, TRowTarget::Open, state.List.HasParentRow(), state.List.FileRowStart());
    }
    if (target != nullptr) {
        tree_.SetSelected(target);
    }
}

void TFolderNavigation::ButtonPrevClick() {
    if (parts_.State.History.Back()) {
        GoHistory();
    }
}

void TFolderNavigation::ButtonNClick() {
    if (parts_.State.History.Forward()) {
        GoHistory();
    }
}

void TFolderNavigation::GoHistory() {
    const int storesBefore = stores_;
    {
        const TTreeUpdate treeUpdate(tree_);
        parts_.Tree.RestoreTreeState(parts_.State.History.TreeState());
    }
    // Selecting the slot's folder stores the folder being left; a refused change stored nothing.
    if (stores_ == storesBefore) {
        parts_.State.History.CancelMove();
        return;
    }
    FolderTreeViewChange(tree_.Selected());
}

void TFolderNavigation::HistoryKey(WORD& key) {
    if (key == VK_LEFT) {
        ButtonPrevClick();
        key = 0;
    } else if (key == VK_RIGHT) {
        ButtonNClick();
        key = 0;
    }
}

std::wstring TFolderNavigation::ParentCaptionOf(const TTreeNode* node) const {
    const TTreeNode* parent = node != nullptr ? node->Parent() : nullptr;
    const std::wstring text = parent != nullptr ? parent->Text() : std::wstring();
    const auto* combo = parts_.Window.Find<TComboBox>(L"ComboBoxUp");
    switch (combo != nullptr ? combo->ItemIndex() : 2) {
    case 0:
        return L"Up to '" + text + L"'";
    case 1:
        return L".. '" + text + L"'";
    default:
        return L"..";
    }
}

std::wstring TFolderNavigation::ParentItemCaption() const {
    return ParentCaptionOf(tree_.Selected());
}

void TFolderNavigation::CheckBoxUpClick() {
    TMainState& state = parts_.State;
    const bool checked = Checked(L"CheckBoxUp");
    if (TControl* combo = parts_.Window.FindControl(L"ComboBoxUp")) {
        combo->SetEnabled(checked);
    }
    const TListSelection selection = SaveListSelection();
    {
        const TModelUpdate modelUpdate(state.List);
        TTreeNode* listed = state.ListedNode;
        // The model adds or drops the row in the full and in the filtered list alike, so the boundary holds.
        if (listed != nullptr && listed->Parent() != nullptr) {
            if (checked) {
                state.List.ShowParentRow(ParentCaptionOf(listed), listed->ImageIndex(), ParentRowImage);
            } else {
                state.List.HideParentRow();
            }
        }
        SetListCount();
        RestoreListSelection(selection);
    }
    list_.Invalidate();
}

void TFolderNavigation::ComboBoxUpChange() {
    TMainState& state = parts_.State;
    TTreeNode* listed = state.ListedNode;
    if (listed != nullptr && listed->Parent() != nullptr && Checked(L"CheckBoxUp") && state.List.HasParentRow()) {
        state.List.ShowParentRow(ParentCaptionOf(listed), listed->ImageIndex(), ParentRowImage);
        list_.Redraw(0, 0);
    }
}

void TFolderNavigation::ApplyTreeImages() {
    TItemIdList desktop;
    if (SUCCEEDED(SHGetSpecialFolderLocation(ShellOwnerWindow(), CSIDL_DESKTOP, desktop.Receive()))) {
        tree_.SetImages(GetSystemImageList(Checked(L"CheckBoxLarge") ? SHIL_LARGE : SHIL_SMALL));
    }
    TreeView_SetIndent(tree_.Handle(), TreeIndent);
}

void TFolderNavigation::ApplyTreeStyle() {
    tree_.SetShowLines(Checked(L"CheckBoxLines"));
    tree_.SetShowButtons(Checked(L"CheckBoxButton"));
    tree_.SetHotTrack(Checked(L"CheckBoxHotTrack"));
    // Opening one folder closes the others on its level.
    SetWindowStyle(tree_.Handle(), TVS_SINGLEEXPAND, Checked(L"CheckBoxExpand"));
}

void TFolderNavigation::ApplyPreset(bool lines, bool autoExpand, bool hotTrack) {
    {
        const TFlagScope applying(applyingPreset_, true);
        TMainWindow& window = parts_.Window;
        const std::pair<const wchar_t*, bool> boxes[] = {
            {L"CheckBoxLines", lines}, {L"CheckBoxExpand", autoExpand}, {L"CheckBoxHotTrack", hotTrack}};
        for (const auto& [name, checked] : boxes) {
            if (auto* box = window.Find<TCheckBox>(name)) {
                box->SetChecked(checked);
            }
        }
    }
    SyncPresetRadios();
}

void TFolderNavigation::SyncPresetRadios() {
    TMainWindow& window = parts_.Window;
    static constexpr std::pair<const wchar_t*, unsigned> bits[] = {
        {L"CheckBoxLines", 1},      {L"CheckBoxExpand", 2},        {L"CheckBoxHotTrack", 4},
        {L"CheckBoxHandPont", 8},   {L"CheckBoxUnderlineHot", 16}, {L"CheckBoxUnderlineCold", 32},
        {L"CheckBoxLHotTrack", 64},
    };
    unsigned mask = 0;
    for (const auto& [name, bit] : bits) {
        mask |= Checked(name) ? bit : 0;
    }
    const auto check = [&window](const wchar_t* name) {
        if (auto* radio = window.Find<TRadioButton>(name); radio != nullptr && !radio->Checked()) {
            radio->SetChecked(true);
        }
    };
    const unsigned tree = mask & 7;
    check(tree == 1 ? L"RadioButton9X" : tree == 6 ? L"RadioButtonXP" : L"RadioButtonCustom");
    check(mask < 8 ? L"RadioButtonL9X" : (mask & 248) == 24 ? L"RadioButtonLXP" : L"RadioButtonLCustom");
}

/*
 * Runs the file list's context menu: it builds the items once, binds them to the window's other
 * parts, and adapts them to the selection each time the menu opens. Build registers the fixed
 * items by name in named_, and the rest of the code reaches them through Item. On opening,
 * UpdatePopupMenu first works out the selection kind, then sets visibility, captions, favourites
 * and icons from it. The arrange and sort items act through the window's combo box and check box,
 * so menu and controls show the same state.
 */
#include "ui/main/context_menu.h"

#include "core/text_codes.h"
#include "core/win/shared_state.h"
#include "shell/folder_tree.h"
#include "shell/item_id_lists.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/glyphs.h"
#include "toolkit/list_box.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/tree_view.h"
#include "ui/compare_window.h"
#include "ui/main/conversions.h"
#include "ui/main/favorites.h"
#include "ui/main/file_commands.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/list_input.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"
#include "ui/main/printing.h"
#include "ui/main/thumbnails.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

namespace {

// One fixed menu item. Name is its key in named_, a Caption of "-" makes a separator, and a Key of
// 0 means no shortcut. In the top level Tag is a mask of selection kinds, with 0 for items whose
// visibility does not follow that mask.
struct TItemRow {
    const wchar_t* Name;
    const wchar_t* Caption;
    int Tag;
    WORD Key;
    bool Ctrl;
};

// The menu's top level, in order. The keys only label the items: the list's key handler runs them.
constexpr TItemRow TopItems[] = {
    {L"Open1", L"Open", 1, 0, false},
    {L"OpenNotepad1", L"Open with Notepad", 1, 0, false},
    {L"Print", L"Print...", 1, 'P', true},
    {L"SaveBitmap", L"Export Image...", 3, 'S', true},
    {L"Render", L"Render...", 1, 'R', true},
    {L"Openfolder1", L"Open folder", 8, 0, false},
    {L"Explore1", L"Explore", 8, 'E', true},
    {L"AddToFavorites1", L"Add to favorites", 8, 0, false},
    {L"N6", L"-", 0, 0, false},
    {L"Favorites1", L"Favorites", 0, 0, false},
    {L"N5", L"-", 0, 0, false},
    {L"View1", L"View", 0, 0, false},
    {L"N2", L"-", 0, 0, false},
    {L"Arrangeby1", L"Arrange by", 0, 0, false},
    {L"Refresh", L"Refresh", 0, VK_F5, false},
    {L"N7", L"-", 0, 0, false},
    {L"Delete1", L"Delete", 0, VK_DELETE, false},
    {L"Rename1", L"Rename", 0, 0, false},
    {L"N1", L"-", 0, 0, false},
    {L"miConvertToLDT", L"Export to LDT", 0, 0, false},
    {L"miConvertToIES", L"Export to IES", 0, 0, false},
    {L"miSaveAsTypeC", L"Save as type C", 1, 0, false},
    {L"miCopytoClipboard", L"Copy Filename", 1, 'C', true},
    {L"N3", L"-", 0, 0, false},
    {L"ShowOptionsPanel", L"Show Options Panel", 0, 'O', true},
    {L"ShowCompareWindow", L"Show Compare Window", 1, 0, false},
};

// Here Tag is the view style given to SetViewStyle, not a mask. UpdatePopupMenu applies masks to
// the top level only, so these items are left alone.
constexpr TItemRow ViewItems[] = {
    {L"List1", L"List", 0, '1', true},
    {L"Thumbnails1", L"Thumbnails", 1, '2', true},
    {L"RenderedPreview1", L"Rendered Preview", 2, '3', true},
};

// Both arrays share one order with the entries of ComboBoxCaption and with the information lines
// from InfoFileName on: position 2 is Manufacturer in each. A change of order in one place must be
// made in all of them.
constexpr const wchar_t* ArrangeKeywords[] = {L"File name",         L"Test", L"Manufacturer", L"Luminaire",
                                              L"Luminaire catalog", L"Lamp", L"Lamp catalog"};
constexpr const wchar_t* ArrangeNames[] = {L"Filename1",         L"Test1", L"Manufacturer1", L"Luminaire1",
                                           L"Luminairecatalog1", L"Lamp1", L"Lampcatalog1"};

TShortCut KeyOf(const TItemRow& row) {
    return row.Key == 0 ? TShortCut{} : TShortCut{row.Key, row.Ctrl ? TShiftState::Ctrl : TShiftState::None};
}

// Adds an icon to the list, which copies it; -1 when there is none.
int AddIcon(HIMAGELIST list, HICON icon) {
    // Takes over the icon: it is destroyed whether or not the list accepted it, so the caller must
    // not use the handle afterwards.
    if (icon == nullptr) {
        return -1;
    }
    const int index = ImageList_AddIcon(list, icon);
    DestroyIcon(icon);
    return index;
}

// A button glyph as the strip's buttons show it; the list keeps its own copy.
int AddGlyph(HIMAGELIST list, const wchar_t* resource) {
    const TIconHandle icon = LoadGlyphIcon(resource);
    return icon ? ImageList_AddIcon(list, icon.Get()) : -1;
}

// The small icon at a position in explorer.exe, or null. The caller owns it; here AddIcon destroys
// it.
HICON ExplorerIcon(int index) {
    HICON small = nullptr;
    if (ExtractIconExA("explorer.exe", index, nullptr, &small, 1) == 0 || small == nullptr) {
        small = ExtractIconA(GetModuleHandleW(nullptr), "explorer.exe", static_cast<UINT>(index));
        // ExtractIcon gives 1 when the file is not an icon source.
        if (reinterpret_cast<UINT_PTR>(small) <= 1) {
            small = nullptr;
        }
    }
    return small;
}

} // namespace

// Rows at or past `firstFileRow` are files. With a first file row of 5, {6} gives OneFile, {6, 7}
// Files, {2} NoneOrFolder and {2, 6} Mixed. Several folders without a file give Mixed as well, so
// NoneOrFolder stands for one folder at most.
int ListSelectionKind(const std::vector<int>& selectedRows, int firstFileRow) {
    if (selectedRows.empty()) {
        return SelectionKind::NoneOrFolder;
    }
    if (selectedRows.size() == 1) {
        return selectedRows.front() >= firstFileRow ? SelectionKind::OneFile : SelectionKind::NoneOrFolder;
    }
    int kind = 0;
    for (const int row : selectedRows) {
        kind |= row >= firstFileRow ? SelectionKind::Files : SelectionKind::NoneOrFolder;
    }
    return (kind & SelectionKind::NoneOrFolder) != 0 ? SelectionKind::Mixed : kind;
}

// Captions for the seven arrange items: the keywords when there is no valid file, else the file's
// own values, so that the user sees what each order would go by.
std::array<std::wstring, 7> ArrangeCaptions(const TiesData* data, bool valid) {
    std::array<std::wstring, 7> captions;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        captions[i] = ArrangeKeywords[i];
    }
    if (data == nullptr || !valid) {
        return captions;
    }
    // A file may have fewer information lines than there are captions; a line past the end reads
    // as empty.
    const auto line = [data](std::size_t index) -> std::string_view {
        return index < data->Info.size() ? std::string_view(data->Info[index]) : std::string_view();
    };
    std::wstring fileName = AnsiToWide(line(InfoFileName));
    if (fileName.empty()) {
        fileName = data->FileName;
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const std::string_view text = line(InfoFileName + i);
        // An empty line or a lone "-" carries no value, so the file name stands in and no item is
        // left without a caption.
        captions[i] = text.empty() || text == "-" ? fileName : AnsiToWide(text);
    }
    return captions;
}

TListMenu::TListMenu(TMainParts& parts) : parts_(parts) {
    Build();
    menu_.OnPopup = [this](TPopupMenu&) { PopupMenuPopup(); };
}

TListMenu::~TListMenu() {
    // Lets go of the image list before the members are destroyed, so that menu_ does not refer to
    // a list that iconList_ has freed.
    menu_.Images = nullptr;
}

// Runs once, from the constructor. named_ keeps the address of each item added here, so these
// items must not be removed later; the favourites, which are rebuilt at each opening, are not
// entered in it.
void TListMenu::Build() {
    TMenuItem& root = menu_.Items();
    for (const TItemRow& row : TopItems) {
        TMenuItem& item = root.Add(row.Caption);
        item.Tag = row.Tag;
        item.ShortCut = KeyOf(row);
        named_[row.Name] = &item;
    }
    // The item's Tag is 0, so the mask pass in UpdatePopupMenu does not show it again.
    Item(L"Rename1")->Visible = false;
    TMenuItem& view = *Item(L"View1");
    for (const TItemRow& row : ViewItems) {
        TMenuItem& item = view.Add(row.Caption);
        item.Tag = row.Tag;
        item.ShortCut = KeyOf(row);
        item.RadioItem = true;
        named_[row.Name] = &item;
    }
    Bind(L"List1", [this] { List1Click(); });
    Bind(L"Thumbnails1", [this] { Thumbnails1Click(); });
    Bind(L"RenderedPreview1", [this] { RenderedPreview1Click(); });
    view.Items().front()->Checked = true;
    TMenuItem& arrange = *Item(L"Arrangeby1");
    for (int i = 0; i < 7; ++i) {
        TMenuItem& item = arrange.Add(ArrangeKeywords[i]);
        item.Tag = i;
        // Ctrl+F1 to Ctrl+F7, in the order of the captions.
        item.ShortCut = {static_cast<WORD>(VK_F1 + i), TShiftState::Ctrl};
        item.RadioItem = true;
        named_[ArrangeNames[i]] = &item;
        // `item` refers to the menu's own item, not to a loop copy, so the reference stays good
        // after Build returns.
        Bind(ArrangeNames[i], [this, &item] { ArrangeAllClick(item); });
    }
    arrange.Add(L"-");
    TMenuItem& sort = arrange.Add(L"Sort");
    sort.ShortCut = {VK_F9, TShiftState::Ctrl};
    named_[L"Sort1"] = &sort;
    Bind(L"Sort1", [this] { Sort1Click(); });
    // The box's handler sorts and keeps the item's check in step; the settings' load runs it once.
    if (auto* box = parts_.Window.Find<TCheckBox>(L"CheckBoxSort")) {
        box->OnClick = [this](TControl&) { CheckBoxSortClick(); };
        sort.Checked = box->Checked();
    }
    // Must come after the arrange items are registered, since it uses the result of Item without a
    // null test.
    CheckArrangeItem();

    // The handlers look up parts_ when clicked, not now, so the parts they call need not exist
    // while the menu is being built.
    Bind(L"Open1", [this] { parts_.Commands->Open1Click(); });
    Bind(L"OpenNotepad1", [this] { parts_.Commands->OpenNotepad1Click(); });
    Bind(L"Print", [this] { parts_.Printing->PrintClick(); });
    Bind(L"SaveBitmap", [this] { SaveBitmapClick(); });
    Bind(L"Render", [this] { RenderClick(); });
    Bind(L"Openfolder1", [this] { parts_.Commands->Openfolder1Click(); });
    Bind(L"Explore1", [this] { parts_.Commands->Explore1Click(); });
    Bind(L"AddToFavorites1", [this] { parts_.Favorites->AddToFavorites1Click(); });
    Bind(L"Refresh", [this] { parts_.Navigation->RefreshClick(); });
    Bind(L"Delete1", [this] { parts_.Commands->Delete1Click(); });
    Bind(L"miConvertToLDT", [this] { parts_.Conversions->miConvertToClick(TFileKind::Ldt); });
    Bind(L"miConvertToIES", [this] { parts_.Conversions->miConvertToClick(TFileKind::Ies); });
    Bind(L"miSaveAsTypeC", [this] { parts_.Conversions->miSaveAsTypeCClick(); });
    Bind(L"miCopytoClipboard", [this] { parts_.Input->miCopytoClipboardClick(); });
    Bind(L"ShowOptionsPanel", [this] { parts_.Input->ShowOptionsPanelClick(); });
    Bind(L"ShowCompareWindow", [this] { ShowCompareWindowClick(); });
}

void TListMenu::PopupMenuPopup() {
    UpdatePopupMenu();
}

void TListMenu::List1Click() {
    parts_.Thumbnails->SetViewStyle(static_cast<int>(Item(L"List1")->Tag));
}

void TListMenu::Thumbnails1Click() {
    parts_.Thumbnails->SetViewStyle(static_cast<int>(Item(L"Thumbnails1")->Tag));
}

void TListMenu::RenderedPreview1Click() {
    parts_.Thumbnails->SetViewStyle(static_cast<int>(Item(L"RenderedPreview1")->Tag));
}

// The diagram strip's buttons carry the commands of the picture items. An item presses its button down rather than
// turning it over, so that it shows an open render window again instead of closing it.
void TListMenu::PressStripButton(const wchar_t* name) {
    // A missing or disabled button makes the command do nothing, even when the menu item itself
    // can be clicked.
    if (auto* button = parts_.Window.Find<TSpeedButton>(name); button != nullptr && button->Enabled()) {
        button->SetDown(true);
        // The qualified call goes past any Click of TSpeedButton itself, so the down state set
        // above is not turned over again.
        button->TControl::Click();
    }
}

void TListMenu::RenderClick() {
    PressStripButton(L"SpeedButtonRender");
}

void TListMenu::SaveBitmapClick() {
    PressStripButton(L"SpeedButtonSave");
}

void TListMenu::ShowCompareWindowClick() {
    // The compare window comes with its own window; until then the item only counts.
    if (parts_.Compare != nullptr) {
        ShowOrRefreshCompareWindow(*parts_.Compare);
    }
}

// Tag is the favourite's row, set in RebuildFavoritesMenu.
void TListMenu::None1Click(const TMenuItem& sender) {
    parts_.Favorites->OpenFavorite(static_cast<int>(sender.Tag));
}

// Ties an action to a named item and counts its clicks; an unknown name is ignored, and a second
// call for the same name replaces the first action. The count rises before the action runs, so an
// action that throws is counted too.
void TListMenu::Bind(std::wstring_view name, std::function<void()> action) {
    TMenuItem* item = Item(name);
    if (item == nullptr) {
        return;
    }
    // The name is copied into the handler because the view may not outlive this call.
    item->OnClick = [this, key = std::wstring(name), action = std::move(action)](TMenuItem&) {
        ++clicks_[key];
        action();
    };
}

// Null for a name that Build did not register. Callers that use the result directly rely on a name
// from the tables above.
TMenuItem* TListMenu::Item(std::wstring_view name) const {
    const auto found = named_.find(name);
    return found == named_.end() ? nullptr : found->second;
}

void TListMenu::ClickItem(std::wstring_view name) {
    if (TMenuItem* item = Item(name)) {
        item->Click();
    }
}

int TListMenu::Clicks(std::wstring_view name) const {
    const auto found = clicks_.find(name);
    return found == clicks_.end() ? 0 : found->second;
}

void TListMenu::ArrangeAllClick(TMenuItem& item) {
    if (auto* caption = parts_.Window.Find<TComboBox>(L"ComboBoxCaption")) {
        // The index has to be set before the change handler below runs, as that handler works from
        // it. Ctrl+F3, for example, is the item with Tag 2 and selects Manufacturer.
        caption->SetItemIndex(static_cast<int>(item.Tag));
    }
    // The caption change checks the item at the box's index.
    parts_.Passes->ComboBoxCaptionChange();
}

void TListMenu::CheckArrangeItem() {
    const auto* caption = parts_.Window.Find<TComboBox>(L"ComboBoxCaption");
    // A box without a choice reports -1, which counts as 0, so "File name" is checked then.
    const int index = caption != nullptr ? std::max(caption->ItemIndex(), 0) : 0;
    for (int i = 0; i < 7; ++i) {
        Item(ArrangeNames[i])->Checked = i == index;
    }
}

void TListMenu::CheckBoxSortClick() {
    const auto* box = parts_.Window.Find<TCheckBox>(L"CheckBoxSort");
    if (box == nullptr) {
        return;
    }
    Item(L"Sort1")->Checked = box->Checked();
    parts_.Passes->SortFileList(static_cast<int>(box->State()));
}

// The change travels from the item to the box, whose handler writes the same check back to the
// item and sorts. Setting Checked on the item clicks nothing, so the round ends there. Without the
// box only the check mark changes.
void TListMenu::Sort1Click() {
    TMenuItem& sort = *Item(L"Sort1");
    sort.Checked = !sort.Checked;
    // The box's own handler sorts the list.
    if (auto* box = parts_.Window.Find<TCheckBox>(L"CheckBoxSort")) {
        box->SetChecked(sort.Checked);
    }
}

void TListMenu::Popup(int screenX, int screenY) {
    menu_.Popup(screenX, screenY);
}

// The selected row's data, still owned by the row, so the pointer must not be kept past a change
// of the list. Null when no row is selected and for rows that are not files.
const TiesData* TListMenu::SelectedData() const {
    const int index = parts_.Window.FolderListView().ItemIndex();
    // The view's index is tested against the model first, since TVirtualList::Item throws outside
    // the current list.
    if (index < 0 || index >= parts_.State.List.Count()) {
        return nullptr;
    }
    return parts_.State.List.Item(index).Data.get();
}

// The tree node that the selected row stands for. The list's Tag holds the position of the first
// file row, the same boundary that UpdatePopupMenu uses.
TTreeNode* TListMenu::SelectedRowNode() const {
    const TListView& list = parts_.Window.FolderListView();
    const auto* up = parts_.Window.Find<TCheckBox>(L"CheckBoxUp");
    return ListRowToTreeNode(list.ItemIndex(), parts_.Window.FolderTreeView().Selected(), TRowTarget::Shown,
                             up != nullptr && up->Checked(), static_cast<int>(list.Tag));
}

// Relies on kind_ from the current opening, so it must run after step 1 of UpdatePopupMenu. A
// selection of several rows is refused whatever it holds, and so is a folder that is already a
// favourite.
bool TListMenu::CanAddFavorite() const {
    if (kind_ != SelectionKind::NoneOrFolder) {
        return false;
    }
    const TTreeNode* node = SelectedRowNode();
    return node != nullptr && !parts_.Favorites->IsFavorite(GetNodePidl(node)) && IsParsableNode(node);
}

// The order of the steps matters. kind_ comes first because most later steps read it, the masks
// come before the steps that override single items, and the icons come last because SetPopupIcons
// reads whether "Open folder" is visible.
void TListMenu::UpdatePopupMenu() {
    ++popups_;
    TMainWindow& window = parts_.Window;
    TListView& list = window.FolderListView();
    const int firstFile = static_cast<int>(list.Tag);

    // 1. The selection kind.
    const std::vector<int> selected = list.SelectedRows();
    if (selected.size() == 1) {
        list.SetItemFocused(selected.front());
    }
    kind_ = ListSelectionKind(selected, firstFile);

    // 2. Items with a Tag show for the kinds it names.
    for (const auto& item : menu_.Items().Items()) {
        // The item shows when its mask and the kind share a bit: a Tag of 3 shows for kinds 1 and
        // 2, a Tag of 1 for kind 1 alone. Items with Tag 0 keep their state.
        if (item->Tag > 0) {
            item->Visible = (item->Tag & kind_) != 0;
        }
    }
    // 3.
    Item(L"AddToFavorites1")->Visible = CanAddFavorite();

    // 4. The conversions by the kinds of photometric files selected.
    std::vector<const TVirtualItem*> rows;
    for (const int row : selected) {
        // Rows that the model does not hold are skipped, as Item would throw for them.
        if (row < parts_.State.List.Count()) {
            rows.push_back(&parts_.State.List.Item(row));
        }
    }
    const std::uint8_t kinds = GetSelectionKinds(rows);
    // The bits are SelectionHasIes and SelectionHasLdt: IES files can go to LDT and EULUMDAT files
    // to IES. A selection with both kinds has the value 6 and shows both items.
    for (const auto& [name, bit] : {std::pair{L"miConvertToLDT", 2}, std::pair{L"miConvertToIES", 4}}) {
        TMenuItem& item = *Item(name);
        item.Visible = item.Enabled = (kinds & bit) != 0;
    }

    // 5. A type B file converts to type C; a type C file whose planes start at 90 degrees turns to 0.
    const tIES& ies = CurrentIes;
    TMenuItem& typeC = *Item(L"miSaveAsTypeC");
    const bool typeB = ies.PhotType == 2;
    // Replaces what the mask pass set for this item. The test for an empty angle list must stand
    // before front(), which needs an element. The first plane has to be exactly 90.0, so a type C
    // file starting at 0 hides the item.
    typeC.Visible = !ies.Invalid && kind_ == SelectionKind::OneFile &&
                    (typeB || (!ies.HAngles.empty() && ies.HAngles.front() == 90.0));
    if (typeC.Visible) {
        typeC.Caption = typeB ? L"Save as Type C" : L"Rotate to Zero";
    }

    // 6.
    if (kind_ == SelectionKind::OneFile && !ies.Invalid) {
        const auto captions = ArrangeCaptions(SelectedData(), true);
        for (int i = 0; i < 7; ++i) {
            Item(ArrangeNames[i])->Caption = captions[static_cast<std::size_t>(i)];
        }
    } else {
        // Captions outlast the popup, so without this the values of the last file would still show
        // for a folder or a mixed selection.
        ResetArrangeCaptions();
    }

    // 7. and 8.
    Item(L"Delete1")->Visible = kind_ == SelectionKind::OneFile || kind_ == SelectionKind::Files;
    Item(L"ShowOptionsPanel")->Caption = window.PanelMain().Visible() ? L"Hide Options Panel" : L"Show Options Panel";

    // 9. to 11.
    if (!iconList_) {
        iconList_ = TImageListHandle(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 4));
        menu_.Images = iconList_.Get();
    }
    ImageList_SetBkColor(iconList_.Get(), CLR_NONE);
    // Empties the list so that it does not grow with each opening. The image indexes of the last
    // popup mean nothing from here on, and the two calls below must assign each of them anew.
    ImageList_RemoveAll(iconList_.Get());
    RebuildFavoritesMenu();
    SetPopupIcons();

    // 12.
    for (const wchar_t* name : {L"Print", L"SaveBitmap", L"Render"}) {
        // The mask decides whether these items show; this only greys them out while the current
        // file is invalid.
        Item(name)->Enabled = !ies.Invalid;
    }
}

void TListMenu::ResetArrangeCaptions() {
    for (int i = 0; i < 7; ++i) {
        Item(ArrangeNames[i])->Caption = ArrangeKeywords[i];
    }
}

void TListMenu::RebuildFavoritesMenu() {
    TMenuItem& favorites = *Item(L"Favorites1");
    favorites.Clear();
    const auto* box = parts_.Window.Find<TListBox>(L"ListBoxFavorites");
    const int count = box == nullptr ? 0 : box->Count();
    // A missing box counts as empty, so `box` is not null past this return.
    if (count == 0) {
        favorites.Add(L"None").Enabled = false;
        return;
    }
    const TFavorites& known = *parts_.Favorites;
    for (int i = 0; i < count; ++i) {
        TMenuItem& item = favorites.Add(box->ItemText(i));
        item.Tag = i;
        item.OnClick = [this](TMenuItem& sender) { None1Click(sender); };
        // The list box's order is the favourites' own, so its rows and theirs are the same.
        const std::wstring path = i < known.Count() ? known.FavoriteFullName(i) : std::wstring();
        std::wstring hint = L"?" + path;
        // A drive alone ("C:") names its root.
        if (const auto colon = path.find(L':'); colon != std::wstring::npos && colon + 1 == path.size()) {
            hint += L'\\';
        }
        item.Hint = hint;
        if (i >= known.Count() || known.FavoritePidl(i) == nullptr) {
            item.Enabled = false;
            continue;
        }
        // Added directly rather than through AddIcon, which would destroy the handle; here it is
        // left alone.
        if (const HICON icon = known.FavoriteIcon(i)) {
            item.ImageIndex = ImageList_AddIcon(iconList_.Get(), icon);
        }
    }
}

void TListMenu::SetPopupIcons() {
    const HIMAGELIST list = iconList_.Get();
    Item(L"Print")->ImageIndex = AddGlyph(list, L"GLYPH_PRINT");
    Item(L"SaveBitmap")->ImageIndex = AddGlyph(list, L"GLYPH_SAVE");
    Item(L"Render")->ImageIndex = AddGlyph(list, L"GLYPH_RENDER");

    TMenuItem& open = *Item(L"Open1");
    // Cleared first, since the old index belongs to the list as it was before it was emptied and
    // no icon may be found below.
    open.ImageIndex = -1;
    if (!parts_.State.CurrentFilePath.empty()) {
        SHFILEINFOW info{};
        if (SHGetFileInfoW(parts_.State.CurrentFilePath.c_str(), 0, &info, sizeof info,
                           SHGFI_ICON | SHGFI_SMALLICON | SHGFI_ADDOVERLAYS) != 0) {
            open.ImageIndex = AddIcon(list, info.hIcon);
        }
    }

    TMenuItem& explore = *Item(L"Explore1");
    // Explorer's icon at position 1 is tried first, then the one at 0. When neither can be loaded
    // the index ends as -1, no picture.
    explore.ImageIndex = AddIcon(list, ExplorerIcon(1));
    if (explore.ImageIndex <= 0) {
        explore.ImageIndex = AddIcon(list, ExplorerIcon(0));
    }

    TMenuItem& openFolder = *Item(L"Openfolder1");
    // The submenu has its glyph beside the other folder items only.
    Item(L"Favorites1")->ImageIndex = openFolder.Visible ? AddGlyph(list, L"GLYPH_FAVORITE") : -1;
    openFolder.ImageIndex = -1;
    if (openFolder.Visible) {
        if (const ITEMIDLIST* pidl = GetNodePidl(SelectedRowNode())) {
            SHFILEINFOW info{};
            // With SHGFI_PIDL the first argument is read as an item identifier list, hence the
            // cast. The icon returned belongs to this code, and AddIcon destroys it after the list
            // has copied it.
            if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info,
                               SHGFI_ICON | SHGFI_ADDOVERLAYS | SHGFI_PIDL | SHGFI_OPENICON | SHGFI_SMALLICON) != 0) {
                openFolder.ImageIndex = AddIcon(list, info.hIcon);
            }
        }
    }
}

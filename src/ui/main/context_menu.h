#pragma once

#include <windows.h>

#include "toolkit/gdi_handles.h"
#include "toolkit/popup_menu.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct TMainParts;
struct TiesData;
class TTreeNode;

// What the list's selection is, as the menu's item Tags test it: bits of the kinds an item shows for.
namespace SelectionKind {
constexpr int Mixed = 0;        // several rows, a folder row among them
constexpr int OneFile = 1;      // exactly one file row
constexpr int Files = 2;        // several rows, all file rows
constexpr int NoneOrFolder = 8; // no row, or exactly one folder or parent row
} // namespace SelectionKind

// The selection kind of the selected rows; rows from `firstFileRow` on are file rows.
int ListSelectionKind(const std::vector<int>& selectedRows, int firstFileRow);

// The seven "Arrange by" captions: the file's own header texts, or the keyword names without a valid file. A line that
// is empty, "-" or missing gives the file name.
std::array<std::wstring, 7> ArrangeCaptions(const TiesData* data, bool valid);

// The context menu of the file list: which items show for the selection, and their captions and icons. Every command
// of the menu, from a click or from a key of the list, runs through its item.
class TListMenu {
public:
    explicit TListMenu(TMainParts& parts);
    ~TListMenu();
    TListMenu(const TListMenu&) = delete;
    TListMenu& operator=(const TListMenu&) = delete;

    TPopupMenu& PopupMenu() { return menu_; }
    void UpdatePopupMenu();
    // Prepares the menu and shows it at a screen point.
    void Popup(int screenX, int screenY);

    // The item of that layout name (also of the submenus), or null.
    TMenuItem* Item(std::wstring_view name) const;
    // Runs an item's command, as choosing it does.
    void ClickItem(std::wstring_view name);
    // How often an item's command ran.
    int Clicks(std::wstring_view name) const;
    // How often the menu opened.
    int Popups() const { return popups_; }
    // The kind that the last update found.
    int LastKind() const { return kind_; }
    // Gives an item its command; choosing it and its shortcut run that, counted.
    void Bind(std::wstring_view name, std::function<void()> action);

    // "Sort": the box sorts the list by its state and the menu item shows whether it is checked; the item turns
    // the box over.
    void CheckBoxSortClick();
    void Sort1Click();
    // The "Arrange by" item of the caption box's index is the checked one (the first for no index).
    void CheckArrangeItem();

private:
    void Build();
    void PopupMenuPopup();
    // The "View" items: list, thumbnails, rendered previews.
    void List1Click();
    void Thumbnails1Click();
    void RenderedPreview1Click();
    void PressStripButton(const wchar_t* name);
    void RenderClick();
    void SaveBitmapClick();
    void ShowCompareWindowClick();
    // Each item of the "Favorites" submenu opens the favourite whose index is its Tag.
    void None1Click(const TMenuItem& sender);
    void ArrangeAllClick(TMenuItem& item);
    void ResetArrangeCaptions();
    void RebuildFavoritesMenu();
    void SetPopupIcons();
    // The folder-tree node that the selected row stands for.
    TTreeNode* SelectedRowNode() const;
    bool CanAddFavorite() const;
    const TiesData* SelectedData() const;

    TMainParts& parts_;
    TPopupMenu menu_;
    TImageListHandle iconList_;
    std::map<std::wstring, TMenuItem*, std::less<>> named_;
    std::map<std::wstring, int, std::less<>> clicks_;
    int popups_ = 0;
    int kind_ = SelectionKind::NoneOrFolder;
};

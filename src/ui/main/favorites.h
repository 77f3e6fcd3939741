#pragma once

#include <windows.h>

#include <shlobj.h>

#include "shell/item_id_lists.h"
#include "toolkit/timer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TMainParts;
struct THintInfo;
class TListBox;

// The favourite folders: the list box, the look each keeps, and opening them. The favourites live here; the shared
// state keeps their records (state byte and path) in the same order for the settings file, and a favourite whose
// folder is gone keeps its record, so that nothing read at start-up is lost at the close.
class TFavorites {
public:
    // Wires the "Favorites" box.
    explicit TFavorites(TMainParts& parts);
    ~TFavorites();
    TFavorites(const TFavorites&) = delete;
    TFavorites& operator=(const TFavorites&) = delete;

    // "Add" and the menu's "Add to favorites": the folder that the list selection stands for, once.
    void AddToFavorites1Click();
    void ButtonAddClick();
    void ButtonRemoveClick();
    // The list box: a click enables "Remove"; a double click or Enter opens the favourite; the pointer and the caret
    // name the favourite in the caption, which comes back when the box loses the focus.
    void ListBoxFavoritesClick();
    void ListBoxFavoritesDblClick();
    void ListBoxFavoritesKeyDown(WORD key);
    void ListBoxFavoritesKeyUp();
    void ListBoxFavoritesMouseMove(int x, int y);
    void ListBoxFavoritesEnter();
    void ListBoxFavoritesExit();
    // "Keep Folder State" enables its two parts.
    void CheckBoxFavsClick();
    // Opens the favourite at a list box index in the tree, which lists it; one whose folder is gone is not opened.
    void OpenFavorite(int index);
    bool IsFavorite(const ITEMIDLIST* folder) const;
    // The state of the folder's favourite, if it is one, from the current view; called when the list leaves it.
    void StoreFavoriteState(const ITEMIDLIST* folder);
    // The view and the caption keyword kept for the folder's favourite, if it is one; called when it is listed.
    void ApplyFavoriteState(const ITEMIDLIST* folder);

    // The list box index of the new item. A path that no longer parses still makes a favourite, shown grey.
    int AddFavoriteByPath(const std::wstring& path, std::uint8_t state);
    int AddFavoriteByPidl(const ITEMIDLIST* folder);
    void RemoveFavorite(int index);
    // The list box index of the favourite for that folder, or -1.
    int FindFavorite(const ITEMIDLIST* folder) const;
    // Null for a favourite whose folder is gone, and outside the list.
    const ITEMIDLIST* FavoritePidl(int index) const;
    std::uint8_t FavoriteState(int index) const;
    // The folder's editing name, or "* " and the stored path when it is gone.
    std::wstring FavoriteFullName(int index) const;
    int Count() const;
    // The folder's small shell icon, owned by the favourite; null when it has none.
    HICON FavoriteIcon(int index) const;

    // The application's show-hint handler: over a list box row whose name is wider than the box, the whole name
    // in a hint laid over the row.
    void FavoriteHint(std::wstring& text, bool& canShow, THintInfo& info) const;
    // While the pointer stays on a row, every tick; off the rows, the caption comes back and the timer stops.
    void TimerFavTimer();
    TTimer& HoverTimer() { return timerFav_; }

    // High nibble the view (0 list, 1 thumbnails, 2 rendered), low nibble the caption keyword; each part is taken
    // from the view only while its box and "Keep Folder State" are checked, else kept from `from`.
    std::uint8_t CurrentFolderState(std::uint8_t from = 0) const;
    void StoreFavoriteStateAt(int index);
    // A state out of range restores nothing.
    void ApplyFavoriteStateAt(int index);

    // Makes the favourites anew from the records that the settings read.
    void LoadFromState();

private:
    struct TFavorite;

    int AddFavorite(const std::wstring& path, std::uint8_t state, TItemIdList pidl);
    TFavorite* At(int index) const;
    void SyncRecords();
    void UpdateAddButton();
    void ListBoxFavoritesDrawItem(TListBox& box, int index, HDC dc, const RECT& rect, UINT state);
    // The caption names the favourite under the pointer or the caret; the list box's Tag keeps its index.
    void HoverFavorite(int index, bool startTimer);
    void EndHover();
    bool Checked(const wchar_t* name) const;

    TMainParts& parts_;
    TListBox* box_ = nullptr;
    // In the order they were added, which is the order the settings file keeps; the list box shows them sorted.
    std::vector<std::unique_ptr<TFavorite>> items_;
    TTimer timerFav_;
};

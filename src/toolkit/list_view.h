#pragma once

#include "toolkit/control.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

enum class TViewStyle : unsigned char { Icon, SmallIcon, List, Report };

// What the list asks of the program for one row (and column, in the report view).
struct TListItemRequest {
    int Index = 0;
    int SubItem = 0;
    std::wstring Caption;
    int ImageIndex = -1;
};

// The native list view over rows that the program keeps: it holds only their count and asks for what it shows.
class TListView : public TWinControl {
public:
    explicit TListView(TWinControl& parent);

    void SetViewStyle(TViewStyle style);
    TViewStyle ViewStyle() const { return style_; }
    // Keeps the scroll position and draws only what changed.
    void SetItemCount(int count);
    int ItemCount() const;
    void AddColumn(const std::wstring& caption, int width);
    // The lists are not owned.
    void SetImages(HIMAGELIST large, HIMAGELIST small);
    void SetIconSpacing(int width, int height);
    // The distance between rows of the icon view (or the small-icon view): width in the low word, height in the high.
    DWORD ItemSpacing(bool smallIcons = false) const;

    int ItemIndex() const { return NextSelected(-1); }
    // Selects and focuses one row, and only that one.
    void SetItemIndex(int index);
    int ItemFocused() const;
    void SetItemFocused(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    void SelectAll(bool selected);
    int SelCount() const;
    int NextSelected(int after) const;
    // The selected rows in order.
    std::vector<int> SelectedRows() const;
    // Selects exactly these rows and focuses one of them (none for -1), scrolled into view when asked.
    void SetSelection(const std::vector<int>& rows, int focused, bool showFocused);
    void EnsureVisible(int index, bool partialOk);
    int TopIndex() const;
    RECT ItemRect(int index, int part = LVIR_BOUNDS) const;
    // LVIS_ bits of a row, within the mask; -1 for the hot-tracked row when there is none.
    UINT ItemState(int index, UINT mask) const;
    int HotItem() const;
    // In the icon views, where rows lie line by line: in order, the rows whose pictures lie from two lines above the
    // area down to its bottom, and the focused row, whose caption may reach further. Whether a row's caption meets
    // the area is left to the caller: the list view would measure it.
    std::vector<int> RowsNear(const RECT& area) const;
    int ItemAt(int x, int y) const;
    void Redraw(int first, int last);

    std::function<void(TListView& sender, TListItemRequest& request)> OnData;
    // Type-ahead: the row whose caption starts with the text, from `start`; -1 when none.
    std::function<void(TListView& sender, const std::wstring& text, int start, int& found)> OnDataFind;
    // A range of rows changed state at once, as a shift-click selects.
    std::function<void(TListView& sender, int first, int last, UINT oldState, UINT newState)> OnDataStateChange;
    // A row's state is about to change (-1 for all rows); clear allow to refuse.
    std::function<void(TListView& sender, int index, bool& allow)> OnChanging;
    std::function<void(TListView& sender, int index, UINT oldState, UINT newState)> OnChange;
    // Drawing of one row; clear defaultDraw when the handler drew it all.
    std::function<void(TListView& sender, int index, UINT state, HDC dc, const RECT& rect, bool& defaultDraw)>
        OnCustomDrawItem;
    // Drawing of a whole paint before the list view draws any row; set drawn when the handler drew every row that the
    // clip of the device context meets. The list view then neither draws nor asks about rows one by one, which costs
    // it two notifications a row; otherwise the rows go to OnCustomDrawItem as usual.
    std::function<void(TListView& sender, HDC dc, bool& drawn)> OnCustomDrawPage;

    bool Notify(NMHDR& header, LRESULT& result) override;

private:
    // Asks the control's own procedure, past the subclass chain: for questions that change nothing and that a paint
    // asks for every row. Under Wine each message through the chain looks up window properties, which are server
    // calls, and costs some 60 microseconds; a page of thumbnails asks several times a cell.
    LRESULT Query(UINT message, WPARAM wParam, LPARAM lParam) const;

    TViewStyle style_ = TViewStyle::List;
    WNDPROC nativeProc_ = nullptr;
};

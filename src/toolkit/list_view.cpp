/*
 * Drives a native list view in owner-data mode, where the control keeps the count, selection and
 * focus but no row contents. Calls from the program go out as list view messages; the control's
 * questions and news come back through Notify, which passes them to the handlers that are set.
 * Reads needed while painting go through Query. The field style_ mirrors the window's view bits
 * and decides whether the icon-view code applies, so view changes must go through SetViewStyle.
 */
#include "toolkit/list_view.h"

#include <algorithm>

namespace {

DWORD StyleBits(TViewStyle style) {
    // Indexed by the enum's value, so the order must match TViewStyle: Report is 3 and picks
    // LVS_REPORT.
    static constexpr DWORD bits[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    return bits[static_cast<int>(style)];
}

} // namespace

// LVS_OWNERDATA has to be given at creation, as it cannot be switched on later. LVS_LIST agrees
// with the initial value of style_. With LVS_SHAREIMAGELISTS the control does not destroy the
// image lists when it goes away.
TListView::TListView(TWinControl& parent)
    : TWinControl(parent, {WC_LISTVIEWW,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_LIST |
                               LVS_SHAREIMAGELISTS,
                           WS_EX_CLIENTEDGE}) {
    TabStop = true;
    SetBounds(0, 0, 250, 150);
    // Read from the window class, not from the window, whose own procedure may already be a
    // subclass.
    nativeProc_ = reinterpret_cast<WNDPROC>(GetClassLongPtrW(Handle(), GCLP_WNDPROC));
}

LRESULT TListView::Query(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (nativeProc_ == nullptr) {
        return SendMessageW(Handle(), message, wParam, lParam);
    }
    // The stored value may be a handle instead of a plain address, so it must go through
    // CallWindowProcW and not be called directly.
    return CallWindowProcW(nativeProc_, Handle(), message, wParam, lParam);
}

void TListView::SetViewStyle(TViewStyle style) {
    style_ = style;
    const auto now = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE));
    // Only the view type bits are replaced; the other style bits, LVS_OWNERDATA among them, stay
    // as they are.
    SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>((now & ~LVS_TYPEMASK) | StyleBits(style)));
    Invalidate();
}

void TListView::SetItemCount(int count) {
    ListView_SetItemCountEx(Handle(), count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

int TListView::ItemCount() const {
    return ListView_GetItemCount(Handle());
}

void TListView::AddColumn(const std::wstring& caption, int width) {
    // The structure takes a pointer to writable text, hence the copy.
    std::wstring text = caption;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = text.data();
    column.cx = width;
    const int count = Header_GetItemCount(ListView_GetHeader(Handle()));
    // Columns are appended: with two present, the new one is number 2, and OnData sees it as
    // SubItem 2.
    column.iSubItem = count;
    ListView_InsertColumn(Handle(), count, &column);
}

void TListView::SetImages(HIMAGELIST large, HIMAGELIST small) {
    ListView_SetImageList(Handle(), large, LVSIL_NORMAL);
    ListView_SetImageList(Handle(), small, LVSIL_SMALL);
}

void TListView::SetIconSpacing(int width, int height) {
    ListView_SetIconSpacing(Handle(), width, height);
    // Wine keeps the places it laid the rows out at with the old spacing, and lays them out again only on an arrange.
    if (style_ == TViewStyle::Icon || style_ == TViewStyle::SmallIcon) {
        ListView_Arrange(Handle(), LVA_DEFAULT);
    }
}

DWORD TListView::ItemSpacing(bool smallIcons) const {
    return static_cast<DWORD>(Query(LVM_GETITEMSPACING, smallIcons ? TRUE : FALSE, 0));
}

void TListView::SetItemIndex(int index) {
    // A negative index stops after this step: nothing is selected, and the focus stays where it
    // was.
    SelectAll(false);
    if (index >= 0) {
        ListView_SetItemState(Handle(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

int TListView::ItemFocused() const {
    return ListView_GetNextItem(Handle(), -1, LVNI_FOCUSED);
}

void TListView::SetItemFocused(int index) {
    ListView_SetItemState(Handle(), index, LVIS_FOCUSED, LVIS_FOCUSED);
}

bool TListView::Selected(int index) const {
    return (ListView_GetItemState(Handle(), index, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void TListView::SetSelected(int index, bool selected) {
    ListView_SetItemState(Handle(), index, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void TListView::SelectAll(bool selected) {
    // Item -1 addresses every row in one message, so the cost does not grow into a call for each
    // row.
    ListView_SetItemState(Handle(), -1, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

int TListView::SelCount() const {
    return static_cast<int>(ListView_GetSelectedCount(Handle()));
}

int TListView::NextSelected(int after) const {
    // The search starts after the given row and leaves it out; -1 starts at the top. The answer is
    // -1 when no selected row follows.
    return ListView_GetNextItem(Handle(), after, LVNI_SELECTED);
}

std::vector<int> TListView::SelectedRows() const {
    std::vector<int> rows;
    // With rows 2 and 5 selected the calls return 2, then 5, then -1, which ends the loop.
    for (int row = NextSelected(-1); row >= 0; row = NextSelected(row)) {
        rows.push_back(row);
    }
    return rows;
}

void TListView::SetSelection(const std::vector<int>& rows, int focused, bool showFocused) {
    // The old selection goes first, or rows missing from the new set would stay selected. A row
    // listed twice does no harm, as its state is merely set again.
    SelectAll(false);
    for (const int row : rows) {
        SetSelected(row, true);
    }
    if (focused >= 0) {
        SetItemFocused(focused);
        if (showFocused) {
            EnsureVisible(focused, false);
        }
    }
}

void TListView::EnsureVisible(int index, bool partialOk) {
    ListView_EnsureVisible(Handle(), index, partialOk);
}

int TListView::TopIndex() const {
    return ListView_GetTopIndex(Handle());
}

RECT TListView::ItemRect(int index, int part) const {
    RECT rect{};
    // LVM_GETITEMRECT reads the wanted part from the left field before it fills in the rectangle.
    // After a failure that code would still be there, so a fresh empty rectangle is returned
    // instead.
    rect.left = part;
    if (Query(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)) == 0) {
        return RECT{};
    }
    return rect;
}

UINT TListView::ItemState(int index, UINT mask) const {
    return static_cast<UINT>(Query(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
}

int TListView::HotItem() const {
    return static_cast<int>(Query(LVM_GETHOTITEM, 0, 0));
}

// Finds the first row by halving and then walks forward, so a long list costs few questions. This
// relies on the rows lying in index order. It asks through Query throughout, as a paint may call
// it. The area is in client coordinates, like the rectangles it is compared with.
std::vector<int> TListView::RowsNear(const RECT& area) const {
    std::vector<int> rows;
    const auto count = static_cast<int>(Query(LVM_GETITEMCOUNT, 0, 0));
    if (count <= 0 || IsRectEmpty(&area) || (style_ != TViewStyle::Icon && style_ != TViewStyle::SmallIcon)) {
        return rows;
    }
    const int pitch = HIWORD(ItemSpacing(style_ == TViewStyle::SmallIcon));
    const int from = area.top - 2 * pitch;
    // The rows' pictures lie line by line, so their tops only grow.
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (ItemRect(middle, LVIR_ICON).top <= from) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    const auto focused = static_cast<int>(Query(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    // The focused row is added in front here or at the end below, and the walk covers it when it
    // lies between. So the order holds and no row appears twice. In the example, row 5 goes before
    // 16 and row 30 after 27. Without a focused row the value is -1 and neither test passes.
    if (focused >= 0 && focused < low) {
        rows.push_back(focused);
    }
    int index = low;
    // A caption lies below its picture, so a row whose picture starts below the area is wholly below it.
    for (; index < count && ItemRect(index, LVIR_ICON).top < area.bottom; ++index) {
        rows.push_back(index);
    }
    if (focused >= index) {
        rows.push_back(focused);
    }
    return rows;
}

int TListView::ItemAt(int x, int y) const {
    LVHITTESTINFO test{};
    test.pt = {x, y};
    return ListView_HitTest(Handle(), &test);
}

// Both ends are included. The rows are only marked for drawing and appear with the next paint.
void TListView::Redraw(int first, int last) {
    ListView_RedrawItems(Handle(), first, last);
}

// A return of true means that the notification was dealt with here; `result` is then the answer
// for the control, where the notification has one.
bool TListView::Notify(NMHDR& header, LRESULT& result) {
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
        if (!OnData) {
            return true;
        }
        TListItemRequest request{item.iItem, item.iSubItem, {}, -1};
        OnData(*this, request);
        if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
            // The buffer belongs to the control and one place is kept for the terminator: with
            // room for 260 characters, a caption of 300 is cut to 259.
            const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
            const std::size_t length = std::min(room, request.Caption.size());
            std::copy_n(request.Caption.data(), length, item.pszText);
            item.pszText[length] = L'\0';
        }
        if ((item.mask & LVIF_IMAGE) != 0) {
            item.iImage = request.ImageIndex;
        }
        return true;
    }
    case LVN_ODFINDITEMW: {
        auto& find = reinterpret_cast<NMLVFINDITEMW&>(header);
        // An answer of -1 tells the control that no row matches, which is also what it gets
        // without a handler.
        int found = -1;
        if (OnDataFind && (find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) != 0 && find.lvfi.psz != nullptr) {
            OnDataFind(*this, find.lvfi.psz, find.iStart, found);
        }
        result = found;
        return true;
    }
    case LVN_ODSTATECHANGED: {
        const auto& change = reinterpret_cast<NMLVODSTATECHANGE&>(header);
        if (OnDataStateChange) {
            OnDataStateChange(*this, change.iFrom, change.iTo, change.uOldState, change.uNewState);
        }
        return true;
    }
    case LVN_ITEMCHANGING: {
        const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
        bool allow = true;
        if (OnChanging && (change.uChanged & LVIF_STATE) != 0) {
            OnChanging(*this, change.iItem, allow);
        }
        // The control's sense is the reverse of the handler's: TRUE refuses the change. Changes
        // other than of state are allowed without asking.
        result = allow ? FALSE : TRUE;
        return true;
    }
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
        if (OnChange && (change.uChanged & LVIF_STATE) != 0) {
            OnChange(*this, change.iItem, change.uOldState, change.uNewState);
        }
        return true;
    }
    case NM_CUSTOMDRAW: {
        auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
        // The page handler is asked first, whether or not there is a row handler. If it drew the
        // page, skipping the default ends this paint's drawing of rows.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT && OnCustomDrawPage) {
            bool drawn = false;
            OnCustomDrawPage(*this, draw.nmcd.hdc, drawn);
            if (drawn) {
                result = CDRF_SKIPDEFAULT;
                return true;
            }
        }
        if (!OnCustomDrawItem) {
            result = CDRF_DODEFAULT;
        } else if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
            // Without this answer the control would not send the item stage, and OnCustomDrawItem
            // would never be called.
            result = CDRF_NOTIFYITEMDRAW;
        } else if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const int index = static_cast<int>(draw.nmcd.dwItemSpec);
            // The state in the record leaves out the selection of an owner-data list; the list itself knows it.
            const UINT state = ItemState(index, LVIS_SELECTED | LVIS_FOCUSED);
            bool defaultDraw = true;
            OnCustomDrawItem(*this, index, state, draw.nmcd.hdc, ItemRect(index), defaultDraw);
            result = defaultDraw ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
        } else {
            result = CDRF_DODEFAULT;
        }
        return true;
    }
    default:
        return false;
    }
}

/*
 * Wraps the native list box, which holds the texts, numbers and selection itself; the methods turn
 * calls into messages and keep no copy of the rows. In the other direction, Command turns the
 * control's notifications into clicks, and DrawItem paints one row, through OnDrawItem when that
 * is set.
 */
#include "toolkit/list_box.h"

// LBS_HASSTRINGS makes the owner-drawn control store the texts, which ItemText depends on.
// LBS_NOTIFY makes it report the selection changes and double clicks that Command handles, and
// LBS_NOINTEGRALHEIGHT stops it from trimming its height to whole rows.
TListBox::TListBox(TWinControl& parent, bool sorted)
    : TWinControl(parent, {WC_LISTBOXW,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                               LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | static_cast<DWORD>(sorted ? LBS_SORT : 0),
                           WS_EX_CLIENTEDGE}) {
    TabStop = true;
    SetItemHeight(13);
    SetBounds(0, 0, 121, 97);
}

int TListBox::Add(const std::wstring& text, std::intptr_t data) {
    // In a sorted list the new row can land anywhere, so the number is attached at the index that
    // the control returns. Indexes of later rows shift by one.
    const auto index =
        static_cast<int>(SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    SendMessageW(Handle(), LB_SETITEMDATA, static_cast<WPARAM>(index), data);
    return index;
}

void TListBox::Delete(int index) {
    SendMessageW(Handle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void TListBox::Clear() {
    SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
}

int TListBox::Count() const {
    return static_cast<int>(SendMessageW(Handle(), LB_GETCOUNT, 0, 0));
}

std::wstring TListBox::ItemText(int index) const {
    const auto length = SendMessageW(Handle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        return {};
    }
    // The reported length leaves out the terminator that LB_GETTEXT writes: a text of 3 letters
    // needs a buffer of 4, cut back to 3 afterwards.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(Handle(), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::intptr_t TListBox::ItemData(int index) const {
    return SendMessageW(Handle(), LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

int TListBox::ItemIndex() const {
    return static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0));
}

// An index of -1 clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so Click does not run
// for a change made here.
void TListBox::SetItemIndex(int index) {
    SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TListBox::TopIndex() const {
    return static_cast<int>(SendMessageW(Handle(), LB_GETTOPINDEX, 0, 0));
}

int TListBox::ItemHeight() const {
    return static_cast<int>(SendMessageW(Handle(), LB_GETITEMHEIGHT, 0, 0));
}

void TListBox::SetItemHeight(int height) {
    // The item number is 0 because rows of a fixed-height list share one height.
    SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, height);
}

int TListBox::ItemAt(POINT point) const {
    const auto result = static_cast<DWORD>(SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
    // A nonzero high word says that the point is outside, though the low word still names the
    // nearest row.
    return HIWORD(result) != 0 ? -1 : static_cast<int>(LOWORD(result));
}

RECT TListBox::ItemRect(int index) const {
    RECT rect{};
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

bool TListBox::Command(WORD code) {
    if (code == LBN_SELCHANGE) {
        Click();
        return true;
    }
    if (code == LBN_DBLCLK) {
        DblClick();
        return true;
    }
    return false;
}

bool TListBox::DrawItem(DRAWITEMSTRUCT& item) {
    // An empty list that has the focus is drawn with item -1: it gets its background and focus
    // frame, but no text and no call to the handler.
    const int index = static_cast<int>(item.itemID);
    if (OnDrawItem && index >= 0) {
        SelectObject(item.hDC, FontHandle());
        OnDrawItem(*this, index, item.hDC, item.rcItem, item.itemState);
        return true;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (index >= 0) {
        const std::wstring text = ItemText(index);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT rect = item.rcItem;
        rect.left += 2;
        DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) != 0) {
        // Drawn last, as the background fill would cover it.
        DrawFocusRect(item.hDC, &item.rcItem);
    }
    return true;
}

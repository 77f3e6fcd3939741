/*
 * Drives a list view that stores no rows: the program answers for captions, searches and drawing
 * through callbacks, and the tests watch what is asked and reported. Real key presses and mouse
 * clicks go through the window, so the form has to be shown first, and PumpUntil lets messages run
 * until a result arrives. The last test compares the view's answers about rectangles and states
 * with those of the control, then replaces row drawing with a handler for the whole paint.
 */
#include "toolkit/list_view.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using TListViewTest = TWindowTest;

std::wstring RowName(int index) {
    return L"row" + std::to_wstring(index);
}

TEST_F(TListViewTest, RowsComeFromTheProgramAndAreFoundAndDrawnByIt) {
    TListView& list = Form->Make<TListView>();
    list.SetBounds(10, 10, 400, 300);
    list.SetViewStyle(TViewStyle::Report);
    list.AddColumn(L"Name", 200);
    std::vector<std::wstring> searched;
    list.OnData = [](TListView&, TListItemRequest& request) { request.Caption = RowName(request.Index); };
    // Receives the text typed so far, not just the last key. When no row matches, found is left as
    // it came.
    list.OnDataFind = [&](TListView&, const std::wstring& text, int start, int& found) {
        searched.push_back(text);
        // A negative start is raised to 0, so the search then begins at the first row. For
        // \"row7\" it stops at row 7, before it can reach row 70.
        for (int i = std::max(start, 0); i < 1000; ++i) {
            if (RowName(i).starts_with(text)) {
                found = i;
                return;
            }
        }
    };
    std::set<int> drawn;
    list.OnCustomDrawItem = [&](TListView&, int index, UINT, HDC dc, const RECT& rect, bool& defaultDraw) {
        drawn.insert(index);
        const std::wstring text = L"drawn " + std::to_wstring(index);
        RECT box = rect;
        FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
        DrawTextW(dc, text.c_str(), -1, &box, DT_SINGLELINE);
        // Tells the view that the row is already drawn, so that the control does not draw its own
        // text over it.
        defaultDraw = false;
    };
    list.SetItemCount(1000);
    ShowForm();
    ASSERT_EQ(list.ItemCount(), 1000);

    wchar_t text[64]{};
    // The control holds no text for the row, so this question has to reach OnData before it can be
    // answered.
    ListView_GetItemText(list.Handle(), 123, 0, text, 64);
    EXPECT_STREQ(text, L"row123");
    // The row's text is cut to the room that the list gives.
    ListView_GetItemText(list.Handle(), 456, 0, text, 4);
    EXPECT_STREQ(text, L"row");

    EXPECT_TRUE(PumpUntil([&] { return drawn.contains(0); }));
    // Only rows in sight are drawn, and 1000 rows do not fit in a height of 300.
    EXPECT_FALSE(drawn.contains(999));

    list.SetFocus();
    PressKey('R');
    PressKey('O');
    PressKey('W');
    PressKey('7');
    ASSERT_FALSE(searched.empty());
    EXPECT_EQ(searched.back(), L"row7");
    EXPECT_EQ(list.ItemFocused(), 7);
}

TEST_F(TListViewTest, ShiftClickReportsTheRangeAndSelectionChangesAreReported) {
    TListView& list = Form->Make<TListView>();
    list.SetBounds(10, 10, 400, 300);
    list.SetViewStyle(TViewStyle::Report);
    list.AddColumn(L"Name", 200);
    list.OnData = [](TListView&, TListItemRequest& request) { request.Caption = RowName(request.Index); };
    std::vector<std::pair<int, int>> ranges;
    list.OnDataStateChange = [&](TListView&, int first, int last, UINT, UINT newState) {
        if ((newState & LVIS_SELECTED) != 0) {
            ranges.emplace_back(first, last);
        }
    };
    int changes = 0;
    list.OnChange = [&](TListView&, int, UINT oldState, UINT newState) {
        // The exclusive or keeps only the bits that differ, so a change of focus alone adds
        // nothing to the count.
        changes += ((oldState ^ newState) & LVIS_SELECTED) != 0 ? 1 : 0;
    };
    list.SetItemCount(50);
    ShowForm();

    const auto rowPoint = [&](int index) {
        const RECT rect = list.ItemRect(index, LVIR_LABEL);
        // The mouse works in screen coordinates, while ItemRect answers in the list's own.
        return list.ClientToScreen({rect.left + 10, (rect.top + rect.bottom) / 2});
    };
    ClickMouse(rowPoint(2));
    EXPECT_TRUE(list.Selected(2));
    // The plain click on row 2 set the anchor, so holding shift extends the selection over rows 2
    // to 6, which is five rows. The view reports them as one range.
    ClickMouse(rowPoint(6), TMouseButton::Left, {VK_SHIFT});
    ASSERT_TRUE(PumpUntil([&] { return !ranges.empty(); }));
    EXPECT_EQ(ranges.back(), std::make_pair(2, 6));
    EXPECT_EQ(list.SelCount(), 5);

    // Clears what the clicks added, so that the count below comes from SetItemIndex alone.
    changes = 0;
    list.SetItemIndex(10);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(list.ItemIndex(), 10);
    EXPECT_EQ(list.SelCount(), 1);
}

TEST_F(TListViewTest, ThePaintsQuestionsAnswerAsTheControlDoesAndTheDrawingGetsTheRowsState) {
    TListView& list = Form->Make<TListView>();
    list.SetBounds(10, 10, 400, 300);
    list.SetViewStyle(TViewStyle::Icon);
    list.OnData = [](TListView&, TListItemRequest& request) {
        // Captions of different widths, so that the label rectangles differ.
        request.Caption = std::wstring(1 + request.Index % 7, L'w');
    };
    // All bits set means that the row was not drawn. Zero would not do, as it is the proper state
    // of a row with neither selection nor focus.
    std::vector<UINT> states(20, ~0U);
    list.OnCustomDrawItem = [&](TListView&, int index, UINT state, HDC, const RECT&, bool&) {
        if (index >= 0 && index < 20) {
            states[index] = state;
        }
    };
    list.SetItemCount(20);
    ShowForm();
    list.SetItemIndex(3);
    // Adds row 5 to the selection without moving the focus, so rows 3 and 5 must show different
    // states.
    list.SetSelected(5, true);

    for (const int index : {0, 3, 6, 19}) {
        for (const int part : {LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL, LVIR_SELECTBOUNDS}) {
            SCOPED_TRACE(testing::Message() << "row " << index << ", part " << part);
            RECT expected{};
            ASSERT_TRUE(ListView_GetItemRect(list.Handle(), index, &expected, part));
            const RECT got = list.ItemRect(index, part);
            EXPECT_TRUE(EqualRect(&got, &expected));
        }
        EXPECT_EQ(list.ItemState(index, LVIS_SELECTED | LVIS_FOCUSED),
                  ListView_GetItemState(list.Handle(), index, LVIS_SELECTED | LVIS_FOCUSED));
    }
    // Row 20 is one past the last, and the answer for it is an empty rectangle.
    const RECT none = list.ItemRect(20);
    EXPECT_TRUE(IsRectEmpty(&none));
    EXPECT_EQ(list.HotItem(), ListView_GetHotItem(list.Handle()));

    // Paints before returning, so the states are filled in when the next lines read them.
    RedrawWindow(list.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(states[3], static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(states[5], static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(states[4], 0U);

    // A handler that draws the whole paint takes the rows' drawing from the list view; the rows near the area are
    // the area's lines, those above it within two lines, and the focused row.
    std::vector<int> nearby;
    list.OnCustomDrawPage = [&](TListView& sender, HDC dc, bool& drawn) {
        RECT clip{};
        GetClipBox(dc, &clip);
        nearby = sender.RowsNear(clip);
        drawn = true;
    };
    std::fill(states.begin(), states.end(), ~0U);
    const RECT sixth = list.ItemRect(6);
    // A strip one pixel high along the top of row 6, so that the paint's clip box is much smaller
    // than the window.
    RECT area{sixth.left, sixth.top, sixth.right, sixth.top + 1};
    InvalidateRect(list.Handle(), &area, FALSE);
    UpdateWindow(list.Handle());
    EXPECT_EQ(std::count(states.begin(), states.end(), ~0U), 20) << "no row was drawn on its own";
    ASSERT_FALSE(nearby.empty());
    EXPECT_EQ(nearby.front(), 3) << "the focused row";
    for (int index = 0; index < 20; ++index) {
        const int top = list.ItemRect(index, LVIR_ICON).top;
        // The high word of the spacing is the vertical step. With a step of 75 and an area from 80
        // to 81, tops from -69 to 80 are in range. The focused row counts once even when it is in
        // range too.
        const bool inRange = top > area.top - 2 * HIWORD(list.ItemSpacing()) && top < area.bottom;
        EXPECT_EQ(std::count(nearby.begin(), nearby.end(), index), inRange || index == 3 ? 1 : 0) << index;
    }
}

} // namespace

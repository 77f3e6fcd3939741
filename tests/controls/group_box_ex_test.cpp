/*
 * Drives four stacked foldable boxes by setters, mouse and keyboard, and checks their heights,
 * focus, scrolling and looks. The fixture puts a panel 400 pixels high into a container of 150, so
 * the panel's top can move between 0 and -250. Expands adds up the OnExpand reports of the four
 * boxes. A test shows the form first, because focus, input and update regions need a visible
 * window. The boxes share one scroll animation that works on a thread, so tests pump messages
 * until it is idle.
 */
#include "control_picture.h"
#include "controls/group_box_ex.h"
#include "toolkit/check_box.h"
#include "toolkit/panel.h"
#include "toolkit/window_fixture.h"

#include <gtest/gtest.h>

namespace {

// Boxes stacked on a panel inside a smaller container, as the main window's option sections are.
class TGroupBoxExTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Container = &Form->Make<TPanel>();
        Container->SetBevels(TBevel::None);
        Container->SetBounds(10, 10, 220, 150);
        Stack = &Container->Make<TPanel>();
        Stack->SetBevels(TBevel::None);
        Stack->SetBounds(0, 0, 220, 400);
        for (int i = 0; i < 4; ++i) {
            TGroupBoxEx& box = Stack->Make<TGroupBoxEx>(L"Section " + std::to_wstring(i + 1));
            // Aligned boxes stack in the order of their tops.
            box.SetBounds(0, i * 100, 220, 100);
            box.SetAlign(TAlign::Top);
            box.Make<TCheckBox>(L"Option").SetBounds(10, 30, 120, 20);
            box.OnExpand = [this](TControl&) { ++Expands; };
            // The panel owns the boxes, so these pointers are good until it is destroyed.
            Boxes.push_back(&box);
        }
    }

    // The bars are where they were last painted.
    void Show() {
        ShowForm();
        PumpPending();
    }

    // Worked out anew at each call, because folding and scrolling move the bar.
    POINT BarOf(const TGroupBoxEx& box) const {
        const RECT bar = box.CaptionRect();
        return box.ClientToScreen({(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2});
    }

    TPanel* Container = nullptr;
    TPanel* Stack = nullptr;
    std::vector<TGroupBoxEx*> Boxes;
    int Expands = 0;
};

TEST_F(TGroupBoxExTest, FoldingShrinksByThirdsAndEndsOnePixelAboveTheBar) {
    Show();
    TGroupBoxEx& box = *Boxes[0];
    ASSERT_EQ(box.HeightExpanded(), 100) << "the height given while the window is made";
    // A bar 16 pixels high: a font 13 pixels high and no border, or a smaller one of odd height and a border.
    for (int points = 10; points > 4 && (box.TextHeight() % 2 == 0 || box.TextHeight() > 13); --points) {
        // Tries smaller sizes until the text height is odd and at most 13; the last size tried is
        // 5 points.
        box.SetFont({L"Tahoma", PointsHeight(points)});
    }
    // The border counts above and below, which is why the height had to be odd: a text of 11
    // pixels gets a border of 1 and takes 13 again.
    box.SetBorderTB((13 - box.TextHeight()) / 2);
    ASSERT_EQ(box.CollapsedHeight(), 16);
    std::vector<int> heights;
    // The fold runs to its end inside SetCollapsed, so the heights between can be seen just from
    // this event.
    box.OnResize = [&](TControl& sender) { heights.push_back(sender.Height()); };
    box.SetCollapsed(true);
    // Each step keeps two thirds, rounded down: 100 gives 66, then 44, 29, 19 and 12. As 12 is
    // below the bar's 16, the fold ends there and sets 16 + 1 = 17.
    EXPECT_EQ(heights, (std::vector<int>{66, 44, 29, 19, 12, 17}));
    EXPECT_EQ(Boxes[1]->Top(), 17) << "the boxes below follow";
    EXPECT_EQ(Expands, 1);

    // Setting the present value runs the fold again.
    heights.clear();
    box.SetCollapsed(true);
    // From 17 a single step gives 34 / 3 = 11, and the end height is set once more.
    EXPECT_EQ(heights, (std::vector<int>{11, 17}));
    EXPECT_EQ(Expands, 2);

    heights.clear();
    box.SetCollapsed(false);
    // Unfolding goes back to the stored height in one step.
    EXPECT_EQ(heights, (std::vector<int>{100}));
    EXPECT_EQ(Expands, 3);

    const struct { int Given, Stored; } borders[] = {{25, 20}, {-3, 0}, {7, 7}};
    for (const auto& row : borders) {
        box.SetBorderLR(row.Given);
        box.SetBorderTB(row.Given);
        EXPECT_EQ(box.BorderLR(), row.Stored);
        EXPECT_EQ(box.BorderTB(), row.Stored);
    }
    box.SetCollapsed(true);
    // The new border sets the height to the bar's own, without the extra pixel that a fold leaves.
    box.SetBorderTB(2);
    EXPECT_EQ(box.Height(), box.CollapsedHeight()) << "a folded box takes the new bar height";
}

TEST_F(TGroupBoxExTest, AClickOnTheBarFoldsAndUnfoldsAndOneOnTheBodyDoesNot) {
    Show();
    TGroupBoxEx& box = *Boxes[1];
    ClickMouse(BarOf(box));
    ASSERT_TRUE(box.Collapsed());
    EXPECT_EQ(box.Height(), box.CollapsedHeight() + 1);
    ClickMouse(BarOf(box));
    EXPECT_FALSE(box.Collapsed());
    EXPECT_EQ(box.Height(), 100);
    // This point is below the bar and to the right of the check box, which ends at 130, so the
    // click meets the bare body.
    ClickMouse(box.ClientToScreen({150, 60}));
    EXPECT_FALSE(box.Collapsed());
    EXPECT_EQ(Expands, 2);

    // The bar's sign changes with each fold, although the bar itself neither moves nor grows.
    for (const bool collapsed : {true, false}) {
        // Serves earlier paints first, so that the update region read below comes from this fold
        // alone.
        PumpPending();
        box.SetCollapsed(collapsed);
        RECT due{};
        GetUpdateRect(box.Handle(), &due, FALSE);
        RECT bar = box.CaptionRect();
        RECT both{};
        // If the common part equals the bar, the whole bar lies within the area that is due for
        // painting.
        IntersectRect(&both, &due, &bar);
        EXPECT_TRUE(EqualRect(&both, &bar)) << "the bar is repainted when " << (collapsed ? "folded" : "unfolded");
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TGroupBoxExTest, KeysFoldAndUnfoldAndSwallowTheNeedlessOnes) {
    Show();
    TGroupBoxEx& box = *Boxes[0];
    box.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return box.Focused(); }));
    const struct {
        WORD Key;
        bool Collapsed;
        int Expands;
    } keys[] = {{VK_ADD, false, 0},      {VK_SUBTRACT, true, 1}, {VK_OEM_MINUS, true, 1}, {VK_LEFT, true, 1},
                {VK_OEM_PLUS, false, 2}, {VK_RIGHT, false, 2},   {VK_LEFT, true, 3},      {VK_RIGHT, false, 4}};
    // The rows build on one another, as state and count carry over. A key that asks for the
    // present state adds no report, whereas SetCollapsed with the present value runs the fold
    // again and reports it.
    for (const auto& row : keys) {
        PressKey(row.Key);
        EXPECT_EQ(box.Collapsed(), row.Collapsed) << row.Key;
        EXPECT_EQ(Expands, row.Expands) << row.Key;
        EXPECT_TRUE(box.Focused()) << "the box keeps the focus after " << row.Key;
    }

    // A fold takes the focus back from a child that it hides.
    auto& option = dynamic_cast<TCheckBox&>(*box.Controls().front());
    option.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return option.Focused(); }));
    box.SetCollapsed(true);
    EXPECT_TRUE(box.Focused());
}

TEST_F(TGroupBoxExTest, TabGoesFromBoxToBoxAndBackStopsAtAFoldedOne) {
    // Now the panel of 400 fits, so a change of focus has no reason to scroll it.
    Container->SetHeight(420);
    Show();
    Boxes[0]->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Boxes[0]->Focused(); }));
    PressKey(VK_TAB);
    EXPECT_TRUE(Boxes[1]->Focused()) << "Tab went into the box rather than to the next one";

    // Back from an unfolded box before it goes to its last child; a folded one takes the focus itself.
    PressKey(VK_TAB, {VK_SHIFT});
    // SetUp gives a box one child, so the first is also the last.
    EXPECT_TRUE(Boxes[0]->Controls().front()->Handle() == GetFocus());
    Boxes[1]->SetCollapsed(true);
    Boxes[2]->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Boxes[2]->Focused(); }));
    PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_TRUE(Boxes[1]->Focused());
}

TEST_F(TGroupBoxExTest, DraggingABodyScrollsThePanelWithinItsContainer) {
    Show();
    TGroupBoxEx& box = *Boxes[0];
    const POINT body = box.ClientToScreen({150, 70});
    PressMouse(body, TMouseButton::Left);
    MoveMouse({body.x, body.y - 40});
    EXPECT_EQ(Stack->Top(), -40);
    // Moves count from the point of the press. 900 pixels either way go far beyond the limits of
    // -250 and 0.
    MoveMouse({body.x, body.y - 900});
    EXPECT_EQ(Stack->Top(), 150 - 400) << "the panel's bottom stops at the container's";
    MoveMouse({body.x, body.y + 900});
    EXPECT_EQ(Stack->Top(), 0);
    ReleaseMouse({body.x, body.y + 900}, TMouseButton::Left);

    // A press on the bar folds instead of dragging.
    PressMouse(BarOf(box), TMouseButton::Left);
    // Upwards, because a drag would then show: it could take the panel to -50, while a downward
    // one would be stopped at 0 anyway.
    MoveMouse({BarOf(box).x, BarOf(box).y - 50});
    EXPECT_EQ(Stack->Top(), 0);
    ReleaseMouse({BarOf(box).x, BarOf(box).y - 50}, TMouseButton::Left);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TGroupBoxExTest, AFocusedBoxSlidesIntoViewAndARequestInPlaceLeavesTheThreadIdle) {
    Show();
    TGroupBoxEx& last = *Boxes[3];
    // The last box fills 300 to 400 of the panel, below the 150 pixels in view, so the panel has
    // to rise to its limit.
    last.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Stack->Top() == 150 - 400; })) << Stack->Top();
    // The panel can be in place before the animation is idle, so both are awaited before the next
    // request.
    ASSERT_TRUE(PumpUntil([] { return !TGroupBoxEx::ScrollAnimation()->Busy(); }));

    Boxes[0]->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Stack->Top() == 0; })) << Stack->Top();
    ASSERT_TRUE(PumpUntil([] { return !TGroupBoxEx::ScrollAnimation()->Busy(); }));

    // A panel no taller than its container stays where it is, even scrolled up, and the thread goes back to sleep.
    Stack->SetBounds(0, -20, 220, 120);
    // Neither request can move the panel, yet the animation must still become idle after them.
    Boxes[3]->SetFocus();
    Boxes[0]->SetFocus();
    ASSERT_TRUE(PumpUntil([] { return !TGroupBoxEx::ScrollAnimation()->Busy(); }));
    EXPECT_EQ(Stack->Top(), -20);
    EXPECT_EQ(Boxes[0]->BodyCursor(), Cursors::Default);
    Boxes[0]->SetCollapsed(false);
    EXPECT_EQ(Boxes[0]->BodyCursor(), Cursors::Default) << "a container taller than the panel needs no hand";
    Stack->SetHeight(400);
    Boxes[0]->SetCollapsed(false);
    // The call above was made on box 0, but the hand shows on another box too, now that the panel
    // is again taller than its container.
    EXPECT_EQ(Boxes[2]->BodyCursor(), Cursors::Hand);
}

TEST_F(TGroupBoxExTest, DestroyingThePanelStopsItsScrollAndTheLastBoxEndsTheThread) {
    Show();
    PumpPending();
    // Taken while the boxes exist but have not scrolled yet. An equal count at the end therefore
    // means that the scroll's thread has ended rather than gone idle.
    const int threadsBefore = ProcessThreadCount();
    Boxes[3]->SetFocus();
    // Past -20 the scroll has begun but is far from its end at -250, so the panel is destroyed in
    // mid-movement.
    ASSERT_TRUE(PumpUntil([&] { return Stack->Top() < -20; }));
    ASSERT_TRUE(TGroupBoxEx::ScrollAnimation()->Busy());
    Container->Destroy(*Stack);
    // The boxes went with their panel, so the pointers must not be used again.
    Boxes.clear();
    EXPECT_EQ(TGroupBoxEx::ScrollAnimation(), nullptr);
    EXPECT_EQ(ProcessThreadCount(), threadsBefore);
    // Serves what is still queued, so that an error from a late message would be seen in Errors.
    PumpPending();
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TGroupBoxExTest, FlatRaisedFoldedAndBlankLooks) {
    Container->SetHeight(420);
    Show();
    Boxes[0]->SetFlat(true);
    Boxes[1]->SetCollapsed(true);
    Boxes[2]->SetText(L"");
    Boxes[3]->SetBorderLR(8);
    Boxes[3]->SetBorderTB(3);
    // Away from the boxes whose bars are looked at, which the focus would lighten.
    Boxes[2]->SetFocus();
    PumpPending();

    // Counts exact matches of the text's colour within the bar. Blended edge pixels do not match,
    // so the checks ask for more than 10 rather than a fixed number.
    const auto barText = [](TGroupBoxEx& box) {
        const TControlPicture picture(box);
        return picture.Count(box.CaptionRect(), [](COLORREF color) { return color == RGB(14, 0, 0); });
    };
    EXPECT_GT(barText(*Boxes[0]), 10);
    EXPECT_GT(barText(*Boxes[1]), 10);
    EXPECT_EQ(barText(*Boxes[2]), 0) << "a blank caption draws no sign either";
    const TControlPicture flat(*Boxes[0]);
    const TControlPicture raised(*Boxes[3]);
    const RECT bar = Boxes[0]->CaptionRect();
    // One pixel in from the corner lies inside the outline, on the bar's fill; the corner itself,
    // checked next, is the outline.
    EXPECT_EQ(flat.At(bar.left + 1, bar.top + 1),
              GroupBoxBlendColors(Boxes[0]->Color(), GetSysColor(COLOR_BTNHIGHLIGHT), 40));
    EXPECT_EQ(flat.At(bar.left, bar.top), GetSysColor(COLOR_BTNSHADOW));
    // The bar begins at the borders, 8 across and 3 down; 6 more pixels across give a point on its
    // top edge away from the corner.
    EXPECT_EQ(raised.At(8 + 6, 3), GetSysColor(COLOR_BTNSHADOW)) << "an unfolded raised bar is dark above";
    // The 40 is the second colour's share in percent: red goes from 0 to 40, green from 100 to
    // 140, and blue from 200 down to 120.
    EXPECT_EQ(GroupBoxBlendColors(RGB(0, 100, 200), RGB(100, 200, 0), 40), RGB(40, 140, 120));
    HoldForLook();
}

} // namespace

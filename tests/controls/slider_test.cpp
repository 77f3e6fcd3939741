/*
 * Drives sliders on a shown form and checks where ticks and labels fall, how the picture follows
 * the position, and what setters, keys and the mouse change. Position takes a new value at once,
 * while DisplayedPosition counts steps from the minimum and moves there gradually when the
 * transition is on. Tests that look at a final state therefore turn the transition off or pump
 * messages until Animating is false. MakeSlider gives a range of -20 to 20, so ticks are numbered
 * 0 to 40 and position 0 is tick 20.
 */
#include "control_picture.h"
#include "controls/slider.h"
#include "toolkit/window_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class TSliderTest : public TWindowTest {
protected:
    // The plane slider's own settings in the main window.
    TadvTrackbar& MakeSlider(int width, int top = 10) {
        TadvTrackbar& slider = Form->Make<TadvTrackbar>();
        slider.BeginUpdate();
        slider.SetBounds(10, top, width, 40);
        slider.SetMin(-20);
        slider.SetMax(20);
        slider.SetLabelSpace(35);
        slider.SetSliderWidth(11);
        slider.SetSliderHeight(10);
        slider.SetIndentation(10);
        slider.SetShowMarker(true);
        slider.EndUpdate();
        return slider;
    }

    // A point on the slider strip, in screen coordinates.
    static POINT OnSlider(const TadvTrackbar& slider, int dx = 0) {
        // TickX wants a tick's number, not a position, so the minimum is taken off: position 5
        // with a minimum of -20 is tick 25. The strip is met 5 pixels above the lower edge.
        return slider.ClientToScreen({slider.TickX(slider.Position() - slider.Min()) + dx, slider.Height() - 5});
    }
};

TEST_F(TSliderTest, AWideScaleIsCentredAndANarrowOneSlidesItsLabels) {
    Form->SetBounds(50, 100, 1520, 200);
    ShowForm();
    // 40 steps of 35 pixels take 1400 and fit into this width. The slider of 400 further down
    // cannot hold them, so its ticks move closer together while its labels keep their distance.
    TadvTrackbar& wide = MakeSlider(1480);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(wide.TickX(i + 1) - wide.TickX(i), 35) << i;
        EXPECT_EQ(wide.LabelX(i), wide.TickX(i));
    }
    // Compares the margins on both sides; one pixel is allowed for an odd remainder.
    EXPECT_LE(std::abs(wide.TickX(0) - (wide.Width() - wide.TickX(40))), 1) << "the scale is not centred";

    TadvTrackbar& narrow = MakeSlider(400, 60);
    narrow.SetTransition(false);
    for (const int position : {-20, -3, 0, 17, 20}) {
        narrow.SetPosition(position);
        const int step = position + 20;
        EXPECT_EQ(narrow.LabelX(step), narrow.TickX(step)) << "the shown label sits on its tick";
        // At position 20 this asks for label 41, one past the last, whose place continues at the
        // same distance.
        EXPECT_EQ(narrow.LabelX(step + 1) - narrow.LabelX(step), 35);
    }
    EXPECT_LT(narrow.TickX(40) - narrow.TickX(0), 40 * 35);

    // With the transition the labels move through the pixels between, under ticks that stay.
    narrow.SetTransition(true);
    // The loop left the position at 20, so the labels have 20 steps to travel.
    narrow.SetPosition(0);
    const int firstTick = narrow.TickX(0);
    std::set<int> labelPlaces;
    ASSERT_TRUE(narrow.Animating());
    ASSERT_TRUE(PumpUntil([&] {
        // The condition also takes samples: it runs again and again while messages are pumped and
        // collects the places where the first label is seen. A jump would give one or two.
        labelPlaces.insert(narrow.LabelX(0));
        return !narrow.Animating();
    }));
    EXPECT_GT(labelPlaces.size(), 5u);
    EXPECT_EQ(narrow.TickX(0), firstTick);
    EXPECT_DOUBLE_EQ(narrow.DisplayedPosition(), 20.0);
    EXPECT_EQ(narrow.LabelX(20), narrow.TickX(20));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TSliderTest, AnAnimationFollowsAPositionThatMovesOn) {
    ShowForm();
    TadvTrackbar& slider = MakeSlider(400);
    int changes = 0;
    slider.OnChange = [&](TControl&) { ++changes; };
    // Position 10 is step 30, so once the picture has passed 22 the animation is still under way
    // when the target changes to -15, which is step 5.
    slider.SetPosition(10);
    ASSERT_TRUE(PumpUntil([&] { return slider.DisplayedPosition() > 22; }));
    ASSERT_TRUE(slider.Animating());
    slider.SetPosition(-15);
    ASSERT_TRUE(PumpUntil([&] { return !slider.Animating(); }));
    EXPECT_DOUBLE_EQ(slider.DisplayedPosition(), 5.0);
    // One report for each position set; the steps of the animation add none.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TSliderTest, SettersKeepTheRangeAndTheirLimits) {
    ShowForm();
    TadvTrackbar& slider = Form->Make<TadvTrackbar>();
    slider.SetTransition(false);
    slider.SetLabels({L"a", L"b"});
    // The range starts as -5 to 5. An end that would pass the other one is ignored as a whole,
    // neither clamped nor swapped.
    slider.SetMax(-6);
    slider.SetMin(6);
    EXPECT_EQ(slider.Min(), -5);
    EXPECT_EQ(slider.Max(), 5);
    EXPECT_EQ(slider.Labels().size(), 2u) << "an ignored change keeps the labels";

    slider.SetPosition(4);
    // A real change of the range pulls the position along, here from 4 to 2, and drops the labels,
    // so labels have to be set after the range. The minimum is tried the same way below.
    slider.SetMax(2);
    EXPECT_EQ(slider.Position(), 2);
    EXPECT_TRUE(slider.Labels().empty());
    slider.SetPosition(-5);
    slider.SetLabels({L"a"});
    slider.SetMin(-3);
    EXPECT_EQ(slider.Position(), -3);
    EXPECT_TRUE(slider.Labels().empty());

    // A value beyond the end of a slider at that end changes nothing but still reports.
    int changes = 0;
    slider.OnChange = [&](TControl&) { ++changes; };
    slider.SetPosition(-30);
    EXPECT_EQ(slider.Position(), -3);
    EXPECT_EQ(changes, 1);

    // Strengths are held within 0 to 255.
    const struct { int Given, Strength; } strengths[] = {{300, 255}, {-5, 0}, {77, 77}};
    for (const auto& row : strengths) {
        slider.SetShadowStrength(row.Given);
        EXPECT_EQ(slider.ShadowStrength(), row.Strength) << row.Given;
    }
    slider.SetLabelMultiply(0);
    EXPECT_EQ(slider.LabelMultiply(), 1);
    slider.SetLabelMultiply(-4);
    EXPECT_EQ(slider.LabelMultiply(), 1);
}

TEST_F(TSliderTest, KeysWheelAndDraggingMoveThePosition) {
    ShowForm();
    TadvTrackbar& slider = MakeSlider(400);
    slider.SetTransition(false);
    int changes = 0;
    slider.OnChange = [&](TControl&) { ++changes; };
    // Gives the focus without moving the slider: the count of 6 below includes this click and
    // leaves no room for a seventh change.
    ClickMouse(slider.ClientToScreen({20, 8}));
    ASSERT_TRUE(slider.Focused());

    const struct {
        WORD Key;
        int Position;
    } keys[] = {{VK_HOME, -20}, {VK_RIGHT, -19}, {VK_DOWN, -18}, {VK_END, 20}, {VK_LEFT, 19}, {VK_UP, 18}};
    // Each key starts from where the last one left the position. Right and down add one, left and
    // up take one off, so the arrows after VK_END give 19 and 18.
    for (const auto& row : keys) {
        PressKey(row.Key);
        EXPECT_EQ(slider.Position(), row.Position) << row.Key;
    }
    EXPECT_EQ(changes, 6);
    EXPECT_TRUE(slider.Focused()) << "the arrows stay with the slider";

    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // One notch of positive turn lowers the position by one, from 18 to 17. Windows sends the
    // wheel to the focused window or to the one under the pointer, depending on a user setting;
    // after the click the slider is both.
    wheel.mi.mouseData = WHEEL_DELTA;
    SendInput(1, &wheel, sizeof(wheel));
    // SendInput just queues the notch, so the test has to pump until it has been handled.
    ASSERT_TRUE(PumpUntil([&] { return slider.Position() == 17; })) << slider.Position();

    slider.SetPosition(0);
    MoveMouse(OnSlider(slider));
    ASSERT_TRUE(slider.Highlighted());
    EXPECT_TRUE(slider.Hovered()) << "the slider rule hovers over the slider";
    PressMouse(OnSlider(slider), TMouseButton::Left);
    ASSERT_TRUE(slider.Dragging());
    // Kept once, because OnSlider follows the position and would shift with each move of the drag.
    const POINT start = OnSlider(slider);
    // 600 pixels are more than the slider's width, so the position stops at the end of the range.
    // The next move also goes 40 pixels down, below the control, and the drag must still follow
    // it.
    MoveMouse({start.x + 600, start.y});
    EXPECT_EQ(slider.Position(), 20);
    MoveMouse({start.x - 600, start.y + 40});
    EXPECT_EQ(slider.Position(), -20);
    // Tick 25 stands for position 25 - 20 = 5.
    MoveMouse({slider.ClientToScreen({slider.TickX(25), 0}).x, start.y});
    EXPECT_EQ(slider.Position(), 5);
    ReleaseMouse({slider.ClientToScreen({slider.TickX(25), 0}).x, start.y}, TMouseButton::Left);
    EXPECT_FALSE(slider.Dragging());

    // The right button's shortcuts.
    ClickMouse(slider.ClientToScreen({20, 8}), TMouseButton::Right);
    EXPECT_FALSE(slider.Shadow());
    ClickMouse(slider.ClientToScreen({20, 8}), TMouseButton::Right, {VK_CONTROL});
    EXPECT_EQ(slider.HoverRule(), THoverRule::tbNone);
    // The shadow is off by now, so a shortcut still at work would show by turning it on.
    slider.AllowMouseManage = false;
    ClickMouse(slider.ClientToScreen({20, 8}), TMouseButton::Right);
    EXPECT_FALSE(slider.Shadow());
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TSliderTest, HoverRulesTheShortcutTipAndCtrlClick) {
    ShowForm();
    TadvTrackbar& slider = MakeSlider(400);
    slider.SetShadow(false);
    slider.SetColorHover(RGB(200, 230, 255));
    // 17 pixels beside the middle label is about half the label distance of 35, so the point falls
    // between two labels and shows plain background in the picture.
    const POINT overLabels = slider.ClientToScreen({slider.Width() / 2 + 17, slider.Height() - 12});
    const POINT outside = Form->ClientToScreen({200, 200});

    const struct {
        THoverRule Rule;
        bool OverLabels, OverSlider;
    } rules[] = {
        {THoverRule::tbNone, false, false}, {THoverRule::tbAll, true, true}, {THoverRule::tbSlider, false, true}};
    for (const auto& row : rules) {
        // The rule is set before the pointer leaves and returns, so that hovering starts afresh
        // under it.
        slider.SetHoverRule(row.Rule);
        // The system reports leaving a little later than the move.
        MoveMouse(outside);
        ASSERT_TRUE(PumpUntil([&] { return !slider.Highlighted() && !slider.Hovered(); }));
        MoveMouse(overLabels);
        EXPECT_EQ(slider.Hovered(), row.OverLabels) << static_cast<int>(row.Rule);
        const COLORREF back = TControlPicture(slider).At(slider.Width() / 2 + 17, slider.Height() - 12);
        EXPECT_EQ(back, row.OverLabels ? RGB(200, 230, 255) : slider.Color()) << static_cast<int>(row.Rule);
        MoveMouse(OnSlider(slider));
        EXPECT_EQ(slider.Hovered(), row.OverSlider) << static_cast<int>(row.Rule);
        EXPECT_TRUE(slider.Highlighted());
    }

    // Alt goes down first, so that letting it go does not open the window menu.
    const auto key = [](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &input, sizeof(input));
    };
    for (const WORD code : {VK_MENU, VK_CONTROL, VK_SHIFT}) {
        key(code, false);
    }
    // The tip comes with a move made while the three keys are held; the pointer was on the slider
    // before, so this is a real move.
    MoveMouse(overLabels);
    // EXPECT rather than ASSERT while the keys are down: an ASSERT would leave the test and skip
    // the loop that lets them go, and they would stay pressed for the whole desktop.
    EXPECT_TRUE(slider.TooltipShowing());
    EXPECT_TRUE(IsWindowVisible(slider.TooltipWindow()));
    HoldForLook();
    for (const WORD code : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        key(code, true);
    }
    MoveMouse(outside);
    // The system reports the pointer's leaving later, so the tip's end has to be awaited.
    EXPECT_TRUE(PumpUntil([&] { return !slider.TooltipShowing(); }));
    EXPECT_FALSE(IsWindowVisible(slider.TooltipWindow()));

    ClickMouse(overLabels);
    ASSERT_TRUE(slider.Focused());
    ASSERT_TRUE(slider.Transition());
    // Ctrl with a click switches the transition, off here and on again at the next one; the plain
    // click before left it on.
    ClickMouse(overLabels, TMouseButton::Left, {VK_CONTROL});
    EXPECT_FALSE(slider.Transition());
    // Somewhere else, so that the two clicks do not make a double click.
    ClickMouse({overLabels.x + 30, overLabels.y}, TMouseButton::Left, {VK_CONTROL});
    EXPECT_TRUE(slider.Transition());
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TSliderTest, AZeroRangeOrTooFewLabelsStillPaintsAndTakesTheMouse) {
    ShowForm();
    TadvTrackbar& slider = MakeSlider(300);
    slider.SetTransition(false);
    // Raising the minimum takes the position from 0 to 3, and the maximum then comes down to the
    // same value. Such a scale has one tick and no steps, so no position can be worked out from a
    // distance between ticks.
    slider.SetMin(3);
    slider.SetMax(3);
    ASSERT_EQ(slider.Position(), 3);
    const TControlPicture flat(slider);
    EXPECT_GT(flat.Count(slider.ClientRect(), IsDark), 0) << "nothing was drawn";
    PressMouse(OnSlider(slider), TMouseButton::Left);
    EXPECT_TRUE(slider.Dragging());
    // A drag to either side finds no other value to go to.
    MoveMouse(OnSlider(slider, 100));
    MoveMouse(OnSlider(slider, -100));
    ReleaseMouse(OnSlider(slider), TMouseButton::Left);
    EXPECT_EQ(slider.Position(), 3);

    slider.SetMin(-2);
    // The range is set first, since changing it would drop the labels. From -2 to 3 there are six
    // ticks for two texts, so four go without.
    slider.SetLabels({L"low", L"mid"});
    slider.SetPosition(3);
    const TControlPicture labelled(slider);
    EXPECT_GT(labelled.Count(slider.ClientRect(), IsDark), 0);
    PressMouse(OnSlider(slider), TMouseButton::Left);
    // The first tick is the minimum, so the drag ends at -2.
    MoveMouse(slider.ClientToScreen({slider.TickX(0), slider.Height() - 5}));
    ReleaseMouse(slider.ClientToScreen({slider.TickX(0), slider.Height() - 5}), TMouseButton::Left);
    EXPECT_EQ(slider.Position(), -2);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TSliderTest, DestroyingASliderStopsItsAnimationFirst) {
    ShowForm();
    PumpPending();
    // Taken before a slider exists, so an equal count after a round means that the slider's
    // animation thread has ended by the time Destroy returns.
    const int threadsBefore = ProcessThreadCount();
    for (int round = 0; round < 6; ++round) {
        TadvTrackbar& slider = MakeSlider(400);
        // A new slider stands at position 0, so either end is 20 steps away and the animation is
        // still running when the slider is destroyed.
        slider.SetPosition(round % 2 == 0 ? 20 : -20);
        ASSERT_TRUE(slider.Animating());
        // Destroyed at once, and after the thread has begun to step.
        if (round >= 3) {
            // Step 20 is where the picture starts; more than one step from it, in either
            // direction, means that the animation has moved.
            ASSERT_TRUE(PumpUntil([&] { return std::abs(slider.DisplayedPosition() - 20) > 1; }));
        }
        Form->Destroy(slider);
        EXPECT_EQ(ProcessThreadCount(), threadsBefore) << "round " << round;
    }
    PumpPending();
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TSliderTest, NormalEmbossedAndWarningLooks) {
    Form->SetBounds(100, 100, 520, 260);
    ShowForm();
    TadvTrackbar& normal = MakeSlider(480, 10);
    normal.SetPosition(3);
    TadvTrackbar& embossed = MakeSlider(480, 60);
    embossed.SetEmboss(true);
    TadvTrackbar& warning = MakeSlider(480, 110);
    warning.SetTextWarn(L"No planes");
    TadvTrackbar& wide = MakeSlider(480, 160);
    wide.SetMin(-2);
    wide.SetMax(2);
    wide.SetLabelMultiply(15);
    wide.SetTicksBold(true);
    wide.SetFlat(true);
    wide.SetSliderStyle(TSliderStyle::tsRect);
    wide.SetShadow(false);
    wide.SetShowInfo(true);
    wide.SetLabelDescr(L"plane");
    // This slider was sent to 3 and must arrive first, or its picture would catch the labels
    // between two places.
    ASSERT_TRUE(PumpUntil([&] { return !normal.Animating(); }));
    PumpPending();

    const TControlPicture normalLook(normal);
    const TControlPicture embossedLook(embossed);
    const RECT whole = normal.ClientRect();
    const auto black = [](COLORREF color) { return color == RGB(0, 0, 0); };
    EXPECT_GT(normalLook.Count(whole, black), 50) << "ticks and labels in the font colour";
    EXPECT_EQ(embossedLook.Count(whole, black), 0) << "the embossed look uses the system's light and shadow";
    EXPECT_GT(embossedLook.Count(whole, [](COLORREF c) { return c == GetSysColor(COLOR_BTNSHADOW); }), 50);
    // The shading darkens the ends of the inner area, between the labels and the base line.
    const int belowLabels = normal.Height() - 12;
    // Green stands in for brightness here: the point 3 pixels from the left end must be more than
    // 40 levels darker than the one at 120.
    EXPECT_LT(GetGValue(normalLook.At(3, belowLabels)) + 40, GetGValue(normalLook.At(120, belowLabels)));

    // The warning takes the place of the labels and the slider.
    const TControlPicture plain(warning);
    // The picture above was taken with the warning's text set but not yet shown, so the
    // differences counted below come from showing it.
    warning.SetShowWarn(true);
    const TControlPicture warned(warning);
    // Counts the pixels that differ between the two pictures. Unlike Count it does not clip, so
    // the rectangle must lie within the control.
    const auto differing = [&](const RECT& area) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += plain.At(x, y) != warned.At(x, y) ? 1 : 0;
            }
        }
        return count;
    };
    const int x = warning.TickX(warning.Position() - warning.Min());
    // The rectangle is 20 by 5 pixels around the slider; more than 20 of its 100 pixels must have
    // changed.
    EXPECT_GT(differing({x - 10, warning.Height() - 8, x + 10, warning.Height() - 3}), 20) << "the slider stayed";
    // Label 22 belongs to position 2, two places to the right of the slider at 0, so this area
    // tests a label alone.
    const int labelX = warning.LabelX(22);
    EXPECT_GT(differing({labelX - 10, 8, labelX + 10, 24}), 5) << "the labels stayed";
    HoldForLook();
    EXPECT_TRUE(Errors.empty());
}

} // namespace

/*
 * Checks which events controls fire when the program changes them and when the user does. Each
 * test makes controls on the fixture's Form, hooks handlers that record into local lists or
 * counters, and compares those records with what was expected. The first test only calls setters;
 * the others show the form before they simulate mouse and keyboard input.
 */
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "toolkit/speed_button.h"
#include "toolkit/splitter.h"
#include "toolkit/track_bar.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

namespace {

using TControlEventsTest = TWindowTest;

TEST_F(TControlEventsTest, ChangesMadeByTheProgramFireOnlyTheEventsThatTheWindowsRelyOn) {
    TCheckBox& box = Form->Make<TCheckBox>(L"Box");
    box.AllowGrayed = true;
    TRadioButton& first = Form->Make<TRadioButton>(L"First");
    TRadioButton& second = Form->Make<TRadioButton>(L"Second");
    TEdit& edit = Form->Make<TEdit>();
    TTrackBar& track = Form->Make<TTrackBar>();
    TComboBox& combo = Form->Make<TComboBox>();
    combo.Add(L"One");
    combo.Add(L"Two");
    TSpeedButton& speed = Form->Make<TSpeedButton>();
    speed.GroupIndex = 1;
    speed.AllowAllUp = true;
    std::vector<std::string> fired;
    box.OnClick = [&](TControl&) { fired.push_back("box"); };
    first.OnClick = [&](TControl&) { fired.push_back("first"); };
    second.OnClick = [&](TControl&) { fired.push_back("second"); };
    edit.OnChange = [&](TControl&) { fired.push_back("edit"); };
    track.OnChange = [&](TControl&) { fired.push_back("track"); };
    combo.OnChange = [&](TControl&) { fired.push_back("combo"); };
    speed.OnClick = [&](TControl&) { fired.push_back("speed"); };

    // The cases run in order on the same controls, so each starts from the state the earlier ones
    // left. Grayed twice fires once, since the second call changes nothing. Checking the second
    // radio button unchecks the first, yet only the second reports it. The combo box and the speed
    // button do change but stay silent. Reordering the rows would change the results expected.
    const std::pair<std::function<void()>, std::vector<std::string>> cases[] = {
        {[&] { box.SetState(TCheckState::Grayed); }, {"box"}},
        {[&] { box.SetState(TCheckState::Grayed); }, {}},
        {[&] { box.SetChecked(true); }, {"box"}},
        {[&] { first.SetChecked(true); }, {"first"}},
        {[&] { second.SetChecked(true); }, {"second"}},
        {[&] { second.SetChecked(false); }, {}},
        {[&] { edit.SetText(L"typed"); }, {"edit"}},
        {[&] { track.SetPosition(4); }, {"track"}},
        {[&] { track.SetPosition(4); }, {}},
        {[&] { track.SetRange(0, 2); }, {"track"}},
        {[&] { combo.SetItemIndex(1); }, {}},
        {[&] { speed.SetDown(true); }, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        fired.clear();
        cases[i].first();
        EXPECT_EQ(fired, cases[i].second) << "case " << i;
    }
    EXPECT_FALSE(first.Checked());
    // The range 0 to 2 cut the position from 4 to 2, which is why SetRange fired an event.
    EXPECT_EQ(track.Position(), 2);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_TRUE(speed.Down());
}

TEST_F(TControlEventsTest, UserInputGoesRoundTheStatesAndFiresOnce) {
    TCheckBox& box = Form->Make<TCheckBox>(L"Three states");
    box.SetBounds(10, 10, 150, 20);
    box.AllowGrayed = true;
    TComboBox& combo = Form->Make<TComboBox>();
    combo.SetBounds(10, 40, 150, 200);
    combo.Add(L"One");
    combo.Add(L"Two");
    // Starting at item 0 leaves the Down key one step to go, to item 1.
    combo.SetItemIndex(0);
    std::vector<TCheckState> states;
    // The state is read inside the handler, which shows that the box has already changed when
    // OnClick fires.
    box.OnClick = [&](TControl&) { states.push_back(box.State()); };
    int comboChanges = 0;
    combo.OnChange = [&](TControl&) { ++comboChanges; };
    ShowForm();

    for (int i = 0; i < 3; ++i) {
        ClickMouse(box.ClientToScreen({8, box.Height() / 2}));
    }
    ASSERT_TRUE(PumpUntil([&] { return states.size() >= 3; }));
    // The box starts unchecked, so three clicks make one full round. Comparing the whole list also
    // catches a click that fired twice.
    EXPECT_EQ(states, (std::vector<TCheckState>{TCheckState::Grayed, TCheckState::Checked, TCheckState::Unchecked}));

    combo.SetFocus();
    PressKey(VK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return comboChanges == 1; }));
    EXPECT_EQ(combo.ItemIndex(), 1);
}

TEST_F(TControlEventsTest, SpeedButtonsOfAGroupAreDownOneAtATime) {
    TSpeedButton& a = Form->Make<TSpeedButton>(L"A");
    a.SetBounds(10, 10, 40, 24);
    TSpeedButton& b = Form->Make<TSpeedButton>(L"B");
    b.SetBounds(60, 10, 40, 24);
    TSpeedButton& free = Form->Make<TSpeedButton>(L"F");
    free.SetBounds(110, 10, 40, 24);
    // The first two share group 3, where one button has to stay down. The third is alone in group
    // 4 and may come up again.
    for (TSpeedButton* button : {&a, &b}) {
        button->GroupIndex = 3;
    }
    free.GroupIndex = 4;
    free.AllowAllUp = true;
    int clicks = 0;
    for (TSpeedButton* button : {&a, &b, &free}) {
        button->OnClick = [&](TControl&) { ++clicks; };
    }
    ShowForm();

    ClickMouse(CentreOf(a));
    EXPECT_TRUE(a.Down());
    ClickMouse(CentreOf(b));
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    // Without AllowAllUp a click on the button that is down leaves it down.
    ClickMouse(CentreOf(b));
    EXPECT_TRUE(b.Down());
    // The program cannot raise the last button that is down either, and the attempt fires no
    // click.
    b.SetDown(false);
    EXPECT_TRUE(b.Down());
    ClickMouse(CentreOf(free));
    EXPECT_TRUE(free.Down());
    ClickMouse(CentreOf(free));
    EXPECT_FALSE(free.Down());
    // One each for a and free going down, two for b, and one for free coming up. The second click
    // on b counts although it changed nothing.
    EXPECT_EQ(clicks, 5);

    // A press released outside is no click.
    PressMouse(CentreOf(a), TMouseButton::Left);
    // The point (300, 200) is clear of the buttons, which end at x = 150 and y = 34.
    ReleaseMouse(Form->ClientToScreen({300, 200}), TMouseButton::Left);
    EXPECT_FALSE(a.Down());
    EXPECT_EQ(clicks, 5);
}

TEST_F(TControlEventsTest, SplitterResizesItsNeighbourWithinTheLimits) {
    Form->SetClientSize(400, 200);
    TPanel& left = Form->Make<TPanel>(L"Left");
    left.SetWidth(150);
    left.SetAlign(TAlign::Left);
    // The splitter has the same alignment as the left panel and starts at the panel's right edge,
    // x = 150, so that it takes this panel as the control to resize.
    TSplitter& splitter = Form->Make<TSplitter>(TAlign::Left);
    splitter.SetBounds(150, 0, 5, 0);
    splitter.MinSize = 50;
    TPanel& rest = Form->Make<TPanel>(L"Rest");
    rest.SetAlign(TAlign::Client);
    std::vector<int> asked;
    // The handler is asked with the proposed width and sets its own limit of 100, stricter than
    // MinSize.
    splitter.OnCanResize = [&](TSplitter&, int& size, bool& accept) {
        asked.push_back(size);
        accept = size >= 100;
    };
    int moved = 0;
    splitter.OnMoved = [&](TControl&) { ++moved; };
    ShowForm();
    ASSERT_EQ(splitter.ResizedControl(), &left);

    // Moves are measured from this point, so a move by 60 asks for a width of 150 + 60 = 210.
    const POINT grip = CentreOf(splitter);
    PressMouse(grip, TMouseButton::Left);
    MoveMouse({grip.x + 60, grip.y});
    EXPECT_EQ(left.Width(), 210);
    EXPECT_EQ(splitter.Left(), 210);
    // The client panel begins after the splitter: 210 + 5.
    EXPECT_EQ(rest.Left(), 215);
    // Refused by the handler: the panel stays where it was last accepted.
    MoveMouse({grip.x - 80, grip.y});
    // The move asked for 150 - 80 = 70. MinSize would allow that, so the refusal can only come
    // from the handler.
    EXPECT_EQ(left.Width(), 210);
    // The client side keeps MinSize.
    MoveMouse({grip.x + 400, grip.y});
    // Of the 400 pixels, 5 go to the splitter and 50 to this panel, which stops the left one at
    // 345.
    EXPECT_EQ(rest.Width(), 50);
    ReleaseMouse({grip.x + 400, grip.y}, TMouseButton::Left);
    // Three mouse moves, one of them refused, make a single OnMoved for the whole drag.
    EXPECT_EQ(moved, 1);
    EXPECT_FALSE(asked.empty());
}

} // namespace

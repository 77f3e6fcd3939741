/*
 * Checks how the main window turns input around the file list into settings and commands: the
 * hover time text, the look boxes, the options panel, the wheel, the splitters and the double
 * click. The two text helpers are tested without a window. The other tests set controls, call the
 * TListInput handlers directly or send real keys and mouse input, then read the result from the
 * controls or from the list view itself. Real input needs the focus in the right place first and
 * messages pumped afterwards.
 */
#include "list_window_fixture.h"

#include "controls/slider.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/panel.h"
#include "toolkit/popup_menu.h"
#include "toolkit/radio_button.h"
#include "ui/main/list_input.h"

#include <commctrl.h>

namespace {

TEST(ParseRounded, ReadsAFullStopNumberToTwoDecimalsAndRefusesTheRest) {
    // Leading spaces and one sign are accepted. 0.125 lies halfway at 12.5 hundredths and goes to
    // the even 12, while 0.135 goes to 14.
    const std::pair<const wchar_t*, double> numbers[] = {{L"2.6", 2.6},    {L"  -1", -1},    {L"+7", 7},
                                                         {L"0.125", 0.12}, {L"0.135", 0.14}, {L"10000", 10000}};
    for (const auto& [text, value] : numbers) {
        ASSERT_TRUE(ParseRounded(text).has_value()) << testing::PrintToString(std::wstring(text));
        EXPECT_DOUBLE_EQ(*ParseRounded(text), value);
    }
    // A sign or a stop needs digits with it, the comma is no decimal separator, and a trailing
    // space is refused although leading ones are not.
    for (const wchar_t* text : {L"", L".", L"-", L"--1", L"1-", L"1,5", L"2.6.", L"+-3", L"1 "}) {
        EXPECT_FALSE(ParseRounded(text).has_value()) << testing::PrintToString(std::wstring(text));
    }
}

// The second argument is the text already in the box. A minus is judged by whether that text has
// one, not by where it would land, so it is kept after `12`. Backspace arrives as a character too
// and must pass, or typing could not be corrected. The colon follows `9` in the character set and
// so tests the upper end of the digits.
TEST(HoverTimeKeeps, DropsLettersAndASecondMinus) {
    EXPECT_TRUE(HoverTimeKeeps(L'7', L"-1"));
    EXPECT_TRUE(HoverTimeKeeps(L'.', L"2"));
    EXPECT_TRUE(HoverTimeKeeps(L'\b', L"2"));
    EXPECT_TRUE(HoverTimeKeeps(L'-', L"12"));
    EXPECT_FALSE(HoverTimeKeeps(L'-', L"-1"));
    EXPECT_FALSE(HoverTimeKeeps(L'a', L""));
    EXPECT_FALSE(HoverTimeKeeps(L':', L""));
}

using TListInputTest = TListWindowTest;

TEST_F(TListInputTest, LookBoxesSetTheListStylesAndThePresetRadiosFollow) {
    const auto box = [&](const wchar_t* name) { return Window->Find<TCheckBox>(name); };
    const auto radio = [&](const wchar_t* name) { return Window->Find<TRadioButton>(name); };
    const auto styles = [&] { return ListView_GetExtendedListViewStyle(View().Handle()); };
    // Masks out the list's other extended styles, so the comparisons below see just the bits that
    // the look boxes control.
    constexpr DWORD look = LVS_EX_FLATSB | LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE |
                           LVS_EX_UNDERLINEHOT | LVS_EX_UNDERLINECOLD;

    // The layout's own states: hand pointer and underlined hot row.
    EXPECT_EQ(styles() & look, static_cast<DWORD>(LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT));
    EXPECT_TRUE(radio(L"RadioButtonLXP")->Checked());

    box(L"CheckBoxFlat")->SetChecked(true);
    EXPECT_NE(styles() & LVS_EX_FLATSB, 0u);
    // Hot tracking is part of neither preset, so the radio moves to custom. It also enables the
    // hover time box, which has no use without it.
    box(L"CheckBoxLHotTrack")->SetChecked(true);
    EXPECT_NE(styles() & LVS_EX_TRACKSELECT, 0u);
    EXPECT_TRUE(Window->FindControl(L"EditHoverTime")->Enabled());
    EXPECT_TRUE(radio(L"RadioButtonLCustom")->Checked());

    // The preset must clear the boxes themselves and not only the styles, and the hover time box
    // follows the hot track box back to disabled.
    radio(L"RadioButtonL9X")->SetChecked(true);
    for (const wchar_t* name :
         {L"CheckBoxHandPont", L"CheckBoxUnderlineHot", L"CheckBoxUnderlineCold", L"CheckBoxLHotTrack"}) {
        EXPECT_FALSE(box(name)->Checked()) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_EQ(styles() & look, static_cast<DWORD>(LVS_EX_FLATSB)) << "the flat bars are no part of the presets";
    EXPECT_FALSE(Window->FindControl(L"EditHoverTime")->Enabled());
    EXPECT_TRUE(radio(L"RadioButtonL9X")->Checked());

    box(L"CheckBoxUnderlineCold")->SetChecked(true);
    // The cold underline needs an activation style to show. Without the hand pointer that is
    // two-click activation, and the XP preset below swaps it for one-click.
    EXPECT_EQ(styles() & look, static_cast<DWORD>(LVS_EX_FLATSB | LVS_EX_UNDERLINECOLD | LVS_EX_TWOCLICKACTIVATE));
    EXPECT_TRUE(radio(L"RadioButtonLCustom")->Checked());

    radio(L"RadioButtonLXP")->SetChecked(true);
    EXPECT_EQ(styles() & look, static_cast<DWORD>(LVS_EX_FLATSB | LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT));
    EXPECT_TRUE(radio(L"RadioButtonLXP")->Checked());
}

TEST_F(TListInputTest, HoverTimeTakesARoundedNumberAndKeepsItsValueForABadText) {
    auto& edit = *Window->Find<TEdit>(L"EditHoverTime");
    // The hover time box is disabled without hot tracking, and a disabled box cannot take the
    // focus that the real Return key needs.
    Window->Find<TCheckBox>(L"CheckBoxLHotTrack")->SetChecked(true);
    edit.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return edit.Focused(); }));
    const auto type = [&](const std::wstring& text) {
        edit.SetText(text);
        PressKey(VK_RETURN);
        PumpPending();
    };

    type(L"2.6");
    // 2.6 is rounded to a whole 3, and the box is rewritten to show the value in effect.
    ASSERT_TRUE(PumpUntil([&] { return edit.Text() == L"3"; }));
    EXPECT_EQ(ListView_GetHoverTime(View().Handle()), 3u);

    TListInput& input = *Window->Parts().Input;
    // A text that does not parse must bring back the last good value, 3, in the box and leave the
    // list's hover time alone. The handler is called directly, so the result can be read at once.
    for (const wchar_t* bad : {L".", L"-", L"1.2."}) {
        edit.SetText(bad);
        WORD key = VK_RETURN;
        input.EditHoverTimeKeyDown(key);
        EXPECT_EQ(edit.Text(), L"3") << testing::PrintToString(std::wstring(bad));
        EXPECT_EQ(ListView_GetHoverTime(View().Handle()), 3u);
    }

    // The key filter.
    edit.SetText(L"-");
    // The box holds `-`, so another minus is dropped along with the letter, while the digit
    // passes. The handler drops a character by setting it to 0.
    for (const auto& [typed, kept] : {std::pair{L'-', false}, {L'a', false}, {L'5', true}}) {
        wchar_t key = typed;
        input.EditHoverTimeKeyPress(key);
        EXPECT_EQ(key != 0, kept) << static_cast<char>(typed);
    }
}

TEST_F(TListInputTest, CopyFilenamePutsTheCurrentPathOnTheClipboard) {
    Select({L"zero.ies"});
    // Guards the comparison below, which would prove little with an empty path.
    ASSERT_FALSE(State().CurrentFilePath.empty());
    Window->Parts().Input->miCopytoClipboardClick();

    // This succeeds only if no other window holds the clipboard open, so the handler must have
    // closed it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    EXPECT_EQ(std::wstring(text), State().CurrentFilePath);
    // The clipboard owns the memory, so it is unlocked here and not freed.
    GlobalUnlock(data);
    CloseClipboard();
}

TEST_F(TListInputTest, TheOptionsPanelSlidesOutAndInWhole) {
    TListInput& input = *Window->Parts().Input;
    TPanel& panel = Window->PanelMain();
    ASSERT_TRUE(panel.Visible());

    input.ShowOptionsPanelClick();
    // Read straight after the click without pumping, so the slide has to be finished when the
    // handler returns.
    EXPECT_FALSE(panel.Visible());
    EXPECT_EQ(panel.Width(), 0);
    EXPECT_FALSE(panel.Enabled());

    input.ShowOptionsPanelClick();
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(panel.Width(), 144);
    EXPECT_TRUE(panel.Enabled());

    // Losing the focus hides it only without "Always show".
    input.PanelMainExit();
    EXPECT_TRUE(panel.Visible());
    // The box is checked at the start, which is why the exit above left the panel in place.
    Window->Find<TCheckBox>(L"CheckBoxAlways")->SetChecked(false);
    input.PanelMainExit();
    EXPECT_FALSE(panel.Visible());
}

TEST_F(TListInputTest, CtrlWheelStepsThePlaneSliderWithinItsRange) {
    TadvTrackbar& slider = Window->TrackBarDegree();
    // With the range 0 to 2 and the start at 1, there is one step to go in each direction before a
    // limit.
    slider.SetMin(0);
    slider.SetMax(2);
    slider.SetPosition(1);
    slider.SetEnabled(true);
    FocusList();
    const POINT over = CentreOf(View());
    struct TCase {
        int Notches;
        std::initializer_list<WORD> Held;
        bool Enabled;
        int Expected;
    };
    const TCase cases[] = {
        {-1, {VK_CONTROL}, true, 2},           // down: the next plane
        {-1, {VK_CONTROL}, true, 2},           // at Max
        {1, {VK_CONTROL}, true, 1},            // up: the one before
        {2, {VK_CONTROL}, true, 0},            // a step a message, down to Min
        {1, {VK_CONTROL}, true, 0},            // at Min
        {-1, {}, true, 0},                     // the wheel alone scrolls the list only
        {-1, {VK_CONTROL, VK_SHIFT}, true, 0}, // Ctrl alone, not with Shift
        {-1, {VK_CONTROL}, false, 0},          // a disabled slider stays
    };
    // Each case starts from the position the last one left, so the order of the table matters. The
    // first goes from 1 to 2, and the second stays at 2.
    for (const TCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Notches << " " << test.Held.size() << " " << test.Enabled);
        slider.SetEnabled(test.Enabled);
        const int before = slider.Position();
        TurnWheel(over, test.Notches, test.Held);
        // Waiting makes sense only where a move is due. The pumping after it lets a step too many,
        // or one that should not come, show up before the position is read.
        if (test.Expected != before) {
            ASSERT_TRUE(PumpUntil([&] { return slider.Position() == test.Expected; }));
        }
        PumpPending();
        EXPECT_EQ(slider.Position(), test.Expected);
    }
}

TEST_F(TListInputTest, SplittersKeepTheirPanesWithinLimits) {
    TListInput& input = *Window->Parts().Input;
    // The handler remembers the width it last accepted and refuses it a second time, so these
    // calls depend on their order: 200 passes once, then fails, and 320 passes as a new width.
    const auto main = [&](int size) {
        bool accept = true;
        input.SplitterCanResize(size, accept);
        return accept;
    };
    EXPECT_FALSE(main(199));
    EXPECT_TRUE(main(200));
    EXPECT_FALSE(main(200)) << "a repeat of the last width";
    EXPECT_TRUE(main(320));

    // Fixes the height, so the limits are tested against a known window size: 151 and 409 are the
    // outermost sizes accepted.
    Window->SetHeight(500);
    for (const auto& [size, accepted] : {std::pair{150, false}, {151, true}, {409, true}, {410, false}}) {
        bool accept = true;
        input.Splitter1CanResize(size, accept);
        EXPECT_EQ(accept, accepted) << size;
    }

    const TMainWindow::TInfoMetrics lines = Window->InfoLineMetrics();
    // This splitter changes the size it is given instead of refusing it. The sizes are one far too
    // small, one a pixel past the minimum plus a line, and one far too large.
    for (const int size : {0, lines.MinHeight + lines.LineHeight + 1, 10000}) {
        int snapped = size;
        // Starts as false, so the handler has to accept the size itself.
        bool accept = false;
        input.Splitter2CanResize(snapped, accept);
        EXPECT_TRUE(accept);
        EXPECT_EQ(snapped, Window->InfoPanelHeight(size, false)) << size;
    }
}

TEST_F(TListInputTest, DoubleClickRunsTheChosenOpenCommandWhichIsTheMenusDefault) {
    for (const wchar_t* external : {L"Open1", L"OpenNotepad1"}) {
        // Empty actions stand in for both commands, so running them in the test opens no other
        // program.
        Menu().Bind(external, [] {});
    }
    auto& box = *Window->Find<TCheckBox>(L"CheckBoxDblClick");
    auto& action = *Window->Find<TComboBox>(L"ComboBoxDblClick");
    const auto defaults = [&] {
        return std::pair{Menu().Item(L"Open1")->Default, Menu().Item(L"OpenNotepad1")->Default};
    };
    // Unchecked, the box leaves neither menu item as the default.
    box.SetChecked(false);
    EXPECT_FALSE(action.Enabled());
    EXPECT_EQ(defaults(), std::pair(false, false));
    box.SetChecked(true);
    EXPECT_TRUE(action.Enabled());
    EXPECT_EQ(defaults(), std::pair(false, true)) << "the layout's choice: Notepad";

    Select({L"zero.ies"});
    FocusList();
    const RECT row = View().ItemRect(View().ItemIndex(), LVIR_LABEL);
    const POINT onRow = View().ClientToScreen({(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    struct TCase {
        int Choice;
        bool Checked;
        const wchar_t* Runs;
    };
    for (const TCase& test : {TCase{0, true, L"Open1"}, {1, true, L"OpenNotepad1"}, {1, false, nullptr}}) {
        SCOPED_TRACE(test.Choice);
        action.SetItemIndex(test.Choice);
        // Setting the opposite state first makes the second call a real change, so the box's
        // handler runs with the choice just made.
        box.SetChecked(!test.Checked);
        box.SetChecked(test.Checked);
        // The click counts add up over the cases, so each case works with the difference from
        // here.
        const int open = Menu().Clicks(L"Open1");
        const int notepad = Menu().Clicks(L"OpenNotepad1");
        ClickMouse(onRow, TMouseButton::Left, {}, true);
        PressKey(VK_RETURN);
        // The double click and the Return key each run the chosen command once, which makes 2.
        // With the box unchecked neither runs it.
        const int expected = test.Runs != nullptr ? 2 : 0;
        if (test.Runs != nullptr) {
            ASSERT_TRUE(PumpUntil([&] { return Menu().Clicks(test.Runs) >= 2 + (test.Choice == 0 ? open : notepad); }));
            EXPECT_EQ(Menu().Item(test.Runs)->Default, true);
        }
        PumpPending();
        // Checked after pumping, so a run too many or a run of the other command is counted as
        // well.
        EXPECT_EQ(Menu().Clicks(L"Open1") - open, test.Choice == 0 ? expected : 0);
        EXPECT_EQ(Menu().Clicks(L"OpenNotepad1") - notepad, test.Choice == 1 ? expected : 0);
    }
}

} // namespace

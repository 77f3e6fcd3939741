#include "list_window_fixture.h"

#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "ui/main/list_input.h"

#include <commctrl.h>

namespace {

TEST(ParseRounded, ReadsAFullStopNumberToTwoDecimalsAndRefusesTheRest) {
    const std::pair<const wchar_t*, double> numbers[] = {{L"2.6", 2.6},    {L"  -1", -1},    {L"+7", 7},
                                                         {L"0.125", 0.12}, {L"0.135", 0.14}, {L"10000", 10000}};
    for (const auto& [text, value] : numbers) {
        ASSERT_TRUE(ParseRounded(text).has_value()) << testing::PrintToString(std::wstring(text));
        EXPECT_DOUBLE_EQ(*ParseRounded(text), value);
    }
    for (const wchar_t* text : {L"", L".", L"-", L"--1", L"1-", L"1,5", L"2.6.", L"+-3", L"1 "}) {
        EXPECT_FALSE(ParseRounded(text).has_value()) << testing::PrintToString(std::wstring(text));
    }
}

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
    constexpr DWORD look = LVS_EX_FLATSB | LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE |
                           LVS_EX_UNDERLINEHOT | LVS_EX_UNDERLINECOLD;

    // The layout's own states: hand pointer and underlined hot row.
    EXPECT_EQ(styles() & look, static_cast<DWORD>(LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT));
    EXPECT_TRUE(radio(L"RadioButtonLXP")->Checked());

    box(L"CheckBoxFlat")->SetChecked(true);
    EXPECT_NE(styles() & LVS_EX_FLATSB, 0u);
    box(L"CheckBoxLHotTrack")->SetChecked(true);
    EXPECT_NE(styles() & LVS_EX_TRACKSELECT, 0u);
    EXPECT_TRUE(Window->FindControl(L"EditHoverTime")->Enabled());
    EXPECT_TRUE(radio(L"RadioButtonLCustom")->Checked());

    radio(L"RadioButtonL9X")->SetChecked(true);
    for (const wchar_t* name :
         {L"CheckBoxHandPont", L"CheckBoxUnderlineHot", L"CheckBoxUnderlineCold", L"CheckBoxLHotTrack"}) {
        EXPECT_FALSE(box(name)->Checked()) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_EQ(styles() & look, static_cast<DWORD>(LVS_EX_FLATSB)) << "the flat bars are no part of the presets";
    EXPECT_FALSE(Window->FindControl(L"EditHoverTime")->Enabled());
    EXPECT_TRUE(radio(L"RadioButtonL9X")->Checked());

    box(L"CheckBoxUnderlineCold")->SetChecked(true);
    EXPECT_EQ(styles() & look, static_cast<DWORD>(LVS_EX_FLATSB | LVS_EX_UNDERLINECOLD | LVS_EX_TWOCLICKACTIVATE));
    EXPECT_TRUE(radio(L"RadioButtonLCustom")->Checked());

    radio(L"RadioButtonLXP")->SetChecked(true);
    EXPECT_EQ(styles() & look, static_cast<DWORD>(LVS_EX_FLATSB | LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT));
    EXPECT_TRUE(radio(L"RadioButtonLXP")->Checked());
}

TEST_F(TListInputTest, HoverTimeTakesARoundedNumberAndKeepsItsValueForABadText) {
    auto& edit = *Window->Find<TEdit>(L"EditHoverTime");
    Window->Find<TCheckBox>(L"CheckBoxLHotTrack")->SetChecked(true);
    edit.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return edit.Focused(); }));
    const auto type = [&](const std::wstring& text) {
        edit.SetText(text);
        PressKey(VK_RETURN);
        PumpPending();
    };

    type(L"2.6");
    ASSERT_TRUE(PumpUntil([&] { return edit.Text() == L"3"; }));
    EXPECT_EQ(ListView_GetHoverTime(View().Handle()), 3u);

    TListInput& input = *Window->Parts().Input;
    for (const wchar_t* bad : {L".", L"-", L"1.2."}) {
        edit.SetText(bad);
        WORD key = VK_RETURN;
        input.EditHoverTimeKeyDown(key);
        EXPECT_EQ(edit.Text(), L"3") << testing::PrintToString(std::wstring(bad));
        EXPECT_EQ(ListView_GetHoverTime(View().Handle()), 3u);
    }

    // The key filter.
    edit.SetText(L"-");
    for (const auto& [typed, kept] : {std::pair{L'-', false}, {L'a', false}, {L'5', true}}) {
        wchar_t key = typed;
        input.EditHoverTimeKeyPress(key);
        EXPECT_EQ(key != 0, kept) << static_cast<char>(typed);
    }
}

TEST_F(TListInputTest, CopyFilenamePutsTheCurrentPathOnTheClipboard) {
    Select({L"zero.ies"});
    ASSERT_FALSE(State().CurrentFilePath.empty());
    Window->Parts().Input->CopyFileNameClick();

    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    EXPECT_EQ(std::wstring(text), State().CurrentFilePath);
    GlobalUnlock(data);
    CloseClipboard();
}

TEST_F(TListInputTest, TheOptionsPanelSlidesOutAndInWhole) {
    TListInput& input = *Window->Parts().Input;
    TPanel& panel = Window->PanelMain();
    ASSERT_TRUE(panel.Visible());

    input.ShowOptionsPanelClick();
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
    Window->Find<TCheckBox>(L"CheckBoxAlways")->SetChecked(false);
    input.PanelMainExit();
    EXPECT_FALSE(panel.Visible());
}

} // namespace

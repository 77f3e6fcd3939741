/*
 * Drives the options panel of a shown main window by setting its boxes and calling its control
 * events, then reads the effect from the window, the shared state or the real window styles. The
 * handlers depend on State().FormReady, which the fixture sets once the messages of the first
 * showing are through. Messages to the user are on while ErrorBoxOwner holds a window, and the
 * notice itself is replaced by a recorder. Dragging is tested twice: its limits as plain
 * arithmetic, and the whole gesture with mouse input and a pumped queue.
 */
#include "controls/group_box_ex.h"
#include "controls/slider.h"
#include "core/win/system_messages.h"
#include "main_window_fixture.h"
#include "support/narrow_text.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "toolkit/window_driver.h"
#include "ui/main/list_input.h"
#include "ui/main/main_window.h"
#include "ui/main/options_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TOptionsPanelTest : public TMainWindowTest {
protected:
    void AfterShow() override {
        // The messages of the first showing are served while FormReady is still unset, so handlers
        // that they set off do not change the state the tests start from.
        PumpPending();
        State().FormReady = true;
    }

    void TearDown() override {
        ErrorBoxOwner = nullptr;
        TMainWindowTest::TearDown();
    }

    TOptionsPanel& Panel() const { return *Window->Parts().OptionsPanel; }
    // Most lookups here are for check boxes, so that type is the default and other controls name
    // theirs.
    template <typename T = TCheckBox>
    T& Named(const wchar_t* name) const {
        T* control = Window->Find<T>(name);
        EXPECT_NE(control, nullptr) << Narrow(name);
        return *control;
    }
};

TEST_F(TOptionsPanelTest, ThePointerHidesAndShowsThePanelByItsOptions) {
    using S = TShiftState;
    TListView& list = Window->FolderListView();
    // The limit lies 20 pixels inside the right edge of the list and does not count itself: with a
    // client width of 400 the edge is 380, where 381 shows the panel and 380 does not.
    const int edge = list.ClientWidth() - 20;
    struct TCase {
        const char* Name;
        bool Shown, AutoHide, Always;
        S Shift;
        int X;
        // An empty text means that the panel stays as the row set it up. Showing takes exactly
        // Ctrl or exactly the right button; Ctrl together with anything else does nothing.
        const char* Expected;
    };
    const TCase cases[] = {
        {"auto hide", true, true, false, S::None, 5, "hide"},
        {"always show keeps it", true, true, true, S::None, 5, ""},
        {"no auto hide", true, false, false, S::None, 5, ""},
        {"right button at the edge", false, true, false, S::Right, edge + 1, "show"},
        {"Ctrl at the edge", false, true, false, S::Ctrl, edge + 1, "show"},
        {"just inside the limit", false, true, false, S::Ctrl, edge, ""},
        {"Ctrl and Shift", false, true, false, S::Ctrl | S::Shift, edge + 5, ""},
        {"Ctrl and the left button", false, true, false, S::Ctrl | S::Left, edge + 5, ""},
        {"no key", false, true, false, S::None, edge + 5, ""},
    };
    for (const TCase& c : cases) {
        // Moves over the list and over bare parts of the form both count.
        for (TControl* over : {static_cast<TControl*>(&list), static_cast<TControl*>(Window.get())}) {
            // The panel at its full width, so that the list's edge stays where the cases expect it.
            Window->Parts().Input->ButtonShowClick();
            Named(L"CheckBoxHide").SetChecked(c.AutoHide);
            Named(L"CheckBoxAlways").SetChecked(c.Always);
            // Enabled is what tells a shown panel from a hidden one. It is set after the two
            // boxes, so that nothing their handlers do can change the starting state of the case.
            Window->PanelMain().SetEnabled(c.Shown);
            over->OnMouseMove(*over, c.Shift, c.X, 10);
            const std::string expected = c.Expected;
            const bool shown = expected == "hide" ? false : expected == "show" ? true : c.Shown;
            EXPECT_EQ(Window->PanelMain().Enabled(), shown) << c.Name;
        }
    }
    // "Always show" takes "AutoHide" out of use.
    Named(L"CheckBoxAlways").SetChecked(true);
    EXPECT_FALSE(Named(L"CheckBoxHide").Enabled());
    Named(L"CheckBoxAlways").SetChecked(false);
    EXPECT_TRUE(Named(L"CheckBoxHide").Enabled());
}

TEST_F(TOptionsPanelTest, FlatStyleReachesTheBoxesAndTheButtonsOfEveryWindow) {
    auto& flat = Named(L"CheckBoxFlatButtons");
    // True when no group box directly on the helper panel differs from the wanted state; children
    // of other types are passed over.
    const auto groups = [&](bool on) {
        for (const auto& child : Window->PanelMainHelper().Controls()) {
            if (const auto* group = dynamic_cast<const TGroupBoxEx*>(child.get())) {
                if (group->Flat() != on) {
                    return false;
                }
            }
        }
        return true;
    };
    // Reads the style from the window itself and not from the control's property, so it proves
    // that the change has reached Windows.
    const auto styled = [](const TWinControl& control) {
        return (GetWindowLongW(control.Handle(), GWL_STYLE) & BS_FLAT) != 0;
    };
    TCheckBox& sample = Named(L"CheckBoxSave");
    flat.SetChecked(false);
    EXPECT_TRUE(groups(false));
    EXPECT_FALSE(styled(sample));
    flat.SetChecked(true);
    EXPECT_TRUE(groups(true));
    EXPECT_TRUE(styled(sample));
    // "Fix abs photometry" applies the current style again, also to a box that lost it meanwhile.
    sample.SetFlat(false);
    Named(L"CheckBoxFixAbs").SetChecked(false);
    EXPECT_TRUE(styled(sample));
    // Before the first showing nothing is touched.
    State().FormReady = false;
    flat.SetChecked(false);
    // The box now says off, yet the groups keep the flat look, because the handler does nothing
    // while FormReady is unset.
    EXPECT_TRUE(groups(true));
}

TEST_F(TOptionsPanelTest, OptionHandlersDoWhatTheirBoxesSay) {
    // "Advanced repaint": double buffering and thumbnail caching by its three states.
    struct TMethod {
        TCheckState State;
        bool Buffered, Caching;
    };
    // The grayed state is the middle step: caching without double buffering. Checked turns on
    // both, unchecked neither.
    for (const TMethod m : {TMethod{TCheckState::Unchecked, false, false}, TMethod{TCheckState::Grayed, false, true},
                            TMethod{TCheckState::Checked, true, true}}) {
        Named(L"CheckBoxMethod").SetState(m.State);
        EXPECT_EQ(Window->FolderListView().DoubleBuffered, m.Buffered) << static_cast<int>(m.State);
        EXPECT_EQ(State().List.AdvancedRepaint(), m.Caching) << static_cast<int>(m.State);
    }

    // A right click on a thumbnail view allows one more caption line, up to four; in the list view none.
    TRadioButton& thumbnails = Named<TRadioButton>(L"RadioButtonThumbnails");
    Named<TRadioButton>(L"RadioButtonList").SetChecked(true);
    const int start = State().List.CaptionLines();
    thumbnails.OnMouseUp(thumbnails, TMouseButton::Right, TShiftState::None, 1, 1);
    EXPECT_EQ(State().List.CaptionLines(), start);
    thumbnails.SetChecked(true);
    // Steps the cycle to a known start, whatever the settings were. From 3, five right clicks give
    // 4, 1, 2, 3, 4: after four lines it begins again at one.
    while (State().List.CaptionLines() != 3) {
        State().List.NextCaptionLines();
    }
    std::vector<int> lines;
    for (int i = 0; i < 5; ++i) {
        thumbnails.OnMouseUp(thumbnails, TMouseButton::Right, TShiftState::None, 1, 1);
        lines.push_back(State().List.CaptionLines());
    }
    EXPECT_EQ(lines, (std::vector<int>{4, 1, 2, 3, 4}));
    thumbnails.OnMouseUp(thumbnails, TMouseButton::Left, TShiftState::None, 1, 1);
    EXPECT_EQ(State().List.CaptionLines(), 4);

    // A right click on "HQ icons" switches the plane slider's background.
    TCheckBox& hq = Named(L"CheckBoxHQicons");
    TadvTrackbar& slider = Window->TrackBarDegree();
    // The click switches between two colours, so the first one is set here to make the outcome
    // certain.
    slider.SetColor(GetSysColor(COLOR_WINDOW));
    hq.OnMouseUp(hq, TMouseButton::Right, TShiftState::None, 1, 1);
    EXPECT_EQ(slider.Color(), GetSysColor(COLOR_BTNFACE));
    hq.OnMouseUp(hq, TMouseButton::Right, TShiftState::None, 1, 1);
    EXPECT_EQ(slider.Color(), GetSysColor(COLOR_WINDOW));

    // "Display full path" shows the whole path or the name alone.
    State().CurrentFilePath = L"Z:\\lights\\street.ies";
    Named(L"CheckBoxTitleBar").SetChecked(false);
    EXPECT_EQ(Window->Caption(), L"Candorix 3.6   street.ies");
    Named(L"CheckBoxTitleBar").SetChecked(true);
    EXPECT_EQ(Window->Caption(), L"Candorix 3.6   Z:\\lights\\street.ies");

    // "Only one allowed" tells of the restart only while messages are on.
    std::vector<std::string> notices;
    Panel().ShowNotice = [&](HWND owner, const char* text, const char* caption, UINT flags) {
        EXPECT_EQ(owner, Window->Handle());
        EXPECT_EQ(flags, static_cast<UINT>(MB_ICONINFORMATION));
        notices.push_back(std::string(caption) + "|" + text);
    };
    // No owner means that messages are off, so the change of the box goes by in silence; with the
    // window as owner the same box gives one notice.
    ErrorBoxOwner = nullptr;
    Named(L"CheckBoxDenyMI").SetChecked(false);
    EXPECT_TRUE(notices.empty());
    ErrorBoxOwner = Window->Handle();
    Named(L"CheckBoxDenyMI").SetChecked(true);
    EXPECT_EQ(notices, std::vector<std::string>{
                           "Candorix 3.6   |Please exit and restart Candorix in order to change settings."});

    // Leaving the hover-time box is Enter pressed in it.
    TEdit& hover = Named<TEdit>(L"EditHoverTime");
    std::vector<WORD> keys;
    // Takes the place of the box's own key handler, so the test sees which key the exit handler
    // passes on and no hover time is applied.
    hover.OnKeyDown = [&](TControl&, WORD& key, TShiftState shift) {
        EXPECT_EQ(shift, TShiftState::None);
        keys.push_back(key);
    };
    hover.OnExit(hover);
    EXPECT_EQ(keys, std::vector<WORD>{VK_RETURN});
}

TEST(DraggedContentsTop, LeavesNoGapAboveOrBelow) {
    // The panel 300 high, the contents 500.
    for (const auto& [asked, top] : {std::pair{-50, -50}, {0, 0}, {40, 0}, {-200, -200}, {-201, -200}, {-900, -200}}) {
        // The top may lie between 300 - 500 = -200 and 0. Thus -201 becomes -200, or a gap would
        // open below the contents, and 40 becomes 0, or one would open above.
        EXPECT_EQ(DraggedContentsTop(asked, 300, 500), top) << asked;
    }
}

TEST_F(TOptionsPanelTest, DraggingTheContentsScrollsThemWithinThePanel) {
    TPanel& panel = Window->PanelMain();
    TPanel& helper = Window->PanelMainHelper();
    // 60 pixels more than the panel, so the contents can move up to a top of -60 and no further.
    helper.SetHeight(panel.Height() + 60);
    // The contents' own edge, beside the boxes.
    const POINT grip = helper.ClientToScreen({1, panel.Height() / 2});
    // Counts from the point of the press in screen coordinates, which stays put while the contents
    // move under the pointer.
    const auto at = [&](int dy) { return POINT{grip.x, grip.y + dy}; };

    MoveMouse(grip);
    ASSERT_TRUE(PumpUntil([&] { return helper.Cursor() == 7; })) << "the open hand over contents taller than the panel";
    PressMouse(grip, TMouseButton::Left);
    ASSERT_TRUE(Panel().Dragging());
    EXPECT_EQ(helper.Cursor(), 8);

    // Each distance is measured from the press and not from the last move: after -200 has stopped
    // at -60, a pointer at -10 gives a top of -10 at once. 150 stops at 0.
    for (const auto& [dy, top] : {std::pair{-40, -40}, {-200, -60}, {-10, -10}, {150, 0}}) {
        MoveMouse(at(dy));
        // The move arrives through the message queue, so the position is awaited and not read at
        // once.
        EXPECT_TRUE(PumpUntil([&] { return helper.Top() == top; })) << dy << " gave " << helper.Top();
    }
    MoveMouse(at(-30));
    ASSERT_TRUE(PumpUntil([&] { return helper.Top() == -30; }));
    ReleaseMouse(at(-30), TMouseButton::Left);
    EXPECT_FALSE(Panel().Dragging());
    MoveMouse(at(-50));
    PumpPending();
    EXPECT_EQ(helper.Top(), -30) << "a move after the release drags nothing";
    EXPECT_EQ(helper.Cursor(), 7);

    // Contents that fit show the default cursor.
    helper.SetHeight(panel.Height() - 20);
    MoveMouse(at(-40));
    EXPECT_TRUE(PumpUntil([&] { return helper.Cursor() == Cursors::Default; }));
}

} // namespace

/*
 * Checks behaviour that controls have in common: mouse events, exceptions in handlers, layout,
 * cursors and hints. The input tests show the form, act at screen points and then pump messages
 * until the effect arrives, so a handler may run well after the call that caused it. Cursor
 * overrides, hint settings and the exception hook belong to Application() and not to the form.
 */
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using TControlTest = TWindowTest;

// Records mouse events as lines of text, so that one comparison covers their order, buttons and
// shift states. The handlers keep a pointer to the log, so it must stay in place for as long as
// the control can fire.
struct TMouseLog {
    std::vector<std::string> Lines;

    void Watch(TControl& control) {
        control.OnMouseDown = [this](TControl&, TMouseButton button, TShiftState shift, int, int) {
            Lines.push_back("down " + std::to_string(static_cast<int>(button)) + " " + std::to_string(shift.Bits));
        };
        control.OnMouseUp = [this](TControl&, TMouseButton button, TShiftState shift, int, int) {
            Lines.push_back("up " + std::to_string(static_cast<int>(button)) + " " + std::to_string(shift.Bits));
        };
        control.OnClick = [this](TControl&) { Lines.push_back("click"); };
        control.OnDblClick = [this](TControl&) { Lines.push_back("double"); };
    }
};

// Gives the same decimal text that Watch logs, so expected lines can be built from named flags.
std::string Bits(TShiftState shift) {
    return std::to_string(shift.Bits);
}

TEST_F(TControlTest, DrawnControlGetsClicksWithExactShiftStatesAndKeepsTheMouse) {
    TLabel& label = Form->Make<TLabel>(L"Press here");
    // Without this the label could take its size from its text, and the limit of 120 in the move
    // handler below needs a fixed width.
    label.SetAutoSize(false);
    label.SetBounds(20, 20, 120, 40);
    TMouseLog log;
    log.Watch(label);
    int movesOutside = 0;
    label.OnMouseMove = [&](TControl&, TShiftState shift, int x, int) {
        // x counts from the label's left edge, so a value above 120 means the mouse has left the
        // label. The equality demands the left button and no other flag.
        if (x > 120 && shift == TShiftState::Left) {
            ++movesOutside;
        }
    };
    ShowForm();

    ClickMouse(CentreOf(label), TMouseButton::Left, {VK_CONTROL});
    ASSERT_TRUE(PumpUntil([&] { return log.Lines.size() >= 3; }));
    // The press includes its own button in the shift state and the release no longer does. The
    // click comes between the two.
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"down 0 " + Bits(TShiftState::Ctrl | TShiftState::Left), "click",
                                                   "up 0 " + Bits(TShiftState::Ctrl)}));

    log.Lines.clear();
    ClickMouse(CentreOf(label), TMouseButton::Right, {VK_SHIFT, VK_MENU});
    ASSERT_TRUE(PumpUntil([&] { return log.Lines.size() >= 2; }));
    EXPECT_EQ(log.Lines[0], "down 1 " + Bits(TShiftState::Shift | TShiftState::Alt | TShiftState::Right));

    log.Lines.clear();
    ClickMouse(CentreOf(label), TMouseButton::Left, {}, true);
    ASSERT_TRUE(PumpUntil([&] { return log.Lines.size() >= 6; }));
    EXPECT_EQ(log.Lines[3], "double");
    EXPECT_EQ(log.Lines[4], "down 0 " + Bits(TShiftState::Left | TShiftState::Double));

    // Pressed inside and released outside the form: the label follows the mouse and sees no click.
    log.Lines.clear();
    PressMouse(CentreOf(label), TMouseButton::Left);
    const POINT outside = Form->ClientToScreen({Form->ClientWidth() + 60, 40});
    MoveMouse(outside);
    ReleaseMouse(outside, TMouseButton::Left);
    ASSERT_TRUE(PumpUntil([&] { return log.Lines.size() >= 2; }));
    // Moves beyond the right edge still reached the label, so it held the mouse from the press to
    // the release.
    EXPECT_GT(movesOutside, 0);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"down 0 " + Bits(TShiftState::Left), "up 0 0"}));
}

TEST_F(TControlTest, AnExceptionInAHandlerStopsAtTheWindowAndIsShown) {
    TButton& button = Form->Make<TButton>(L"Fail");
    button.SetBounds(20, 20, 100, 30);
    button.OnClick = [](TControl&) { throw std::runtime_error("The handler failed"); };
    ShowForm();
    ClickMouse(CentreOf(button));
    ASSERT_TRUE(PumpUntil([&] { return !Errors.empty(); }));
    EXPECT_EQ(Errors[0], L"The handler failed");

    // Without a hook the error box shows it; a timer reads the box and closes it from inside its own loop.
    Application().OnException = nullptr;
    // SetTimer takes a plain function pointer, so the lambda cannot capture and hands its result
    // over through a static. Clearing it keeps the text of an earlier run out of the check.
    static std::wstring boxText;
    boxText.clear();
    // The timer must run before the click is sent, because that call does not return until the box
    // is closed.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND box = FindWindowW(L"#32770", nullptr);
        // Other programs show dialogs of this window class too, so the box must also belong to
        // this thread.
        if (box != nullptr && IsWindowVisible(box) && GetWindowThreadProcessId(box, nullptr) == GetCurrentThreadId()) {
            wchar_t text[200]{};
            GetDlgItemTextW(box, 0xFFFF, text, 200);
            boxText = text;
            // Posted and not sent, so that the callback has returned before the box acts on OK.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);
    EXPECT_EQ(boxText, L"The handler failed");
}

TEST_F(TControlTest, AlignedAndAnchoredChildrenFollowTheirParent) {
    TPanel& top = Form->Make<TPanel>();
    top.SetHeight(30);
    top.SetAlign(TAlign::Top);
    TPanel& rest = Form->Make<TPanel>();
    rest.SetAlign(TAlign::Client);
    rest.SetBevels(TBevel::Lowered);
    TButton& corner = rest.Make<TButton>(L"Corner");
    // Offsets of 90 and 40 with a size of 80 by 30 leave a margin of 10 to the right and below.
    corner.SetBounds(rest.ClientWidth() - 90, rest.ClientHeight() - 40, 80, 30);
    // Held only at the right and bottom, the button moves with that corner of the panel and keeps
    // its size.
    corner.SetAnchors({false, false, true, true});
    Form->SetClientSize(400, 300);
    EXPECT_EQ(top.Bounds(), (TBounds{0, 0, 400, 30}));
    // The client panel gets what the top one leaves: 300 - 30 = 270 pixels, from y = 30 down.
    EXPECT_EQ(rest.Bounds(), (TBounds{0, 30, 400, 270}));
    EXPECT_EQ(corner.Bounds(), (TBounds{rest.ClientWidth() - 90, rest.ClientHeight() - 40, 80, 30}));

    const int keptRight = rest.ClientWidth() - corner.Left();
    Form->SetClientSize(300, 200);
    EXPECT_EQ(rest.Bounds(), (TBounds{0, 30, 300, 170}));
    EXPECT_EQ(rest.ClientWidth() - corner.Left(), keptRight);

    top.SetVisible(false);
    // A hidden panel gives up its strip, so the client panel moves up from 30.
    EXPECT_EQ(rest.Top(), 0);
}

TEST_F(TControlTest, CursorsComeFromTheControlUnlessTheScreenOverrides) {
    TPanel& panel = Form->Make<TPanel>();
    panel.SetBounds(20, 20, 200, 100);
    panel.SetCursor(Cursors::Cross);
    TLabel& label = panel.Make<TLabel>(L"Hand");
    label.SetBounds(10, 10, 60, 20);
    label.SetCursor(Cursors::HandPoint);
    ShowForm();

    // This point is on the panel but outside the label, which ends at (70, 30).
    MoveMouse(panel.ClientToScreen({150, 60}));
    // For a system cursor LoadCursorW returns a shared handle, so comparing handles is enough.
    EXPECT_TRUE(PumpUntil([] { return GetCursor() == LoadCursorW(nullptr, IDC_CROSS); }));
    MoveMouse(CentreOf(label));
    EXPECT_TRUE(PumpUntil([] { return GetCursor() == LoadCursorW(nullptr, IDC_HAND); }));
    Application().SetScreenCursor(Cursors::HourGlass);
    MoveMouse(panel.ClientToScreen({150, 61}));
    EXPECT_TRUE(PumpUntil([] { return GetCursor() == LoadCursorW(nullptr, IDC_WAIT); }));
    // The override would otherwise still hold after this form is gone.
    Application().SetScreenCursor(Cursors::Default);
}

TEST_F(TControlTest, HintsShowSeveralLinesAndPassTheHook) {
    TPanel& panel = Form->Make<TPanel>();
    panel.SetBounds(20, 20, 200, 100);
    // The label gets no hint of its own, so it has to show this one.
    panel.Hint = L"First line\rSecond line";
    TLabel& label = panel.Make<TLabel>(L"Inherits");
    label.SetBounds(10, 10, 60, 20);
    TPanel& other = Form->Make<TPanel>();
    other.SetBounds(20, 200, 100, 50);
    other.Hint = L"Refused";
    Application().HintPause = 0;
    Application().HintShortPause = 0;
    TControl* asked = nullptr;
    // The hook may change the text or refuse the hint. It notes the control that was asked about,
    // which is the label even when the text comes from its panel.
    Application().OnShowHint = [&](std::wstring& text, bool& canShow, THintInfo& info) {
        asked = info.Control;
        canShow = text != L"Refused";
    };
    ShowForm();

    // Asks the tooltip window for the text it really holds. The window and id together name the
    // tool, and both are the application's window handle here.
    const auto tipText = [] {
        wchar_t text[100]{};
        TOOLINFOW tool{TTTOOLINFOW_V2_SIZE};
        tool.hwnd = Application().Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(Application().Handle());
        tool.lpszText = text;
        SendMessageW(Application().HintWindow(), TTM_GETTEXTW, 100, reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };
    MoveMouse(CentreOf(label));
    ASSERT_TRUE(PumpUntil([] { return Application().HintShowing(); }));
    EXPECT_EQ(asked, &label);
    // The lone \r of the hint must arrive as \r\n, the line break of a tooltip.
    EXPECT_EQ(tipText(), L"First line\r\nSecond line");
    EXPECT_TRUE(IsWindowVisible(Application().HintWindow()));

    MoveMouse(CentreOf(other));
    // A refused hint leaves nothing to wait for, so the test waits for the question instead.
    // Pumping what is pending then gives a hint shown by mistake the chance to appear.
    EXPECT_TRUE(PumpUntil([&] { return asked == &other; }));
    PumpPending();
    EXPECT_FALSE(Application().HintShowing());
    // The hook refers to locals of this test and must go before they do.
    Application().OnShowHint = nullptr;
    Application().HintPause = 500;
}

} // namespace

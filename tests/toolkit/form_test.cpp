/*
 * Checks how a form handles the keyboard, runs as a modal dialog, and asks its handlers before it
 * closes or changes size. Handlers write to local lists or counters, so the tests can compare
 * order as well as number. Keys go to the focused control, which makes the focus left by one step
 * the start of the next.
 */
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/panel.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

namespace {

using TFormTest = TWindowTest;

TEST_F(TFormTest, TabWalksTheTabStopsAndArrowsWalkTheSiblings) {
    TEdit& first = Form->Make<TEdit>();
    first.SetBounds(10, 10, 100, 22);
    TCheckBox& box = Form->Make<TCheckBox>(L"Box");
    box.SetBounds(10, 40, 100, 20);
    TPanel& panel = Form->Make<TPanel>();
    panel.SetBounds(10, 70, 200, 60);
    TEdit& inner = panel.Make<TEdit>();
    inner.SetBounds(10, 10, 100, 22);
    TButton& skipped = Form->Make<TButton>(L"No stop");
    skipped.SetBounds(10, 140, 80, 25);
    skipped.TabStop = false;
    TButton& last = Form->Make<TButton>(L"Last");
    last.SetBounds(100, 140, 80, 25);
    std::vector<std::string> events;
    panel.OnEnter = [&](TControl&) { events.push_back("enter panel"); };
    panel.OnExit = [&](TControl&) { events.push_back("exit panel"); };
    inner.OnEnter = [&](TControl&) { events.push_back("enter inner"); };
    inner.OnExit = [&](TControl&) { events.push_back("exit inner"); };
    box.OnExit = [&](TControl&) { events.push_back("exit box"); };
    ShowForm();
    // Showing the form puts the focus on the first tab stop, and the walk below counts from there.
    ASSERT_TRUE(first.Focused());

    PressKey(VK_TAB);
    EXPECT_TRUE(box.Focused());
    PressKey(VK_TAB);
    EXPECT_TRUE(inner.Focused());
    // Tab goes through the panel to the text box inside it. The focus comes from outside, so the
    // panel reports its enter too, ahead of the inner control.
    EXPECT_EQ(events, (std::vector<std::string>{"exit box", "enter panel", "enter inner"}));
    PressKey(VK_TAB);
    // The button without a tab stop is passed over, although it was made between the two.
    EXPECT_TRUE(last.Focused());
    EXPECT_EQ(Form->ActiveControl(), &last);
    PressKey(VK_TAB);
    // Tab wraps from the last stop to the first, and Shift+Tab crosses the same edge backwards.
    EXPECT_TRUE(first.Focused());
    PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_TRUE(last.Focused());

    // A button wants no arrows, so they move among its siblings and take no notice of tab stops.
    PressKey(VK_LEFT);
    // Left goes from the last button to the sibling made just before it, the one that Tab passes
    // over.
    EXPECT_TRUE(skipped.Focused());
    // A text box keeps its arrows.
    first.SetFocus();
    PressKey(VK_DOWN);
    EXPECT_TRUE(first.Focused());
}

TEST_F(TFormTest, EnterAndEscPressTheDefaultAndCancelButtons) {
    TEdit& edit = Form->Make<TEdit>();
    edit.SetBounds(10, 10, 100, 22);
    TButton& ok = Form->Make<TButton>(L"OK");
    ok.SetBounds(10, 40, 75, 25);
    ok.SetDefault(true);
    TButton& cancel = Form->Make<TButton>(L"Cancel");
    cancel.SetBounds(90, 40, 75, 25);
    cancel.SetCancel(true);
    TButton& other = Form->Make<TButton>(L"Other");
    other.SetBounds(170, 40, 75, 25);
    std::vector<std::string> pressed;
    ok.OnClick = [&](TControl&) { pressed.push_back("ok"); };
    cancel.OnClick = [&](TControl&) { pressed.push_back("cancel"); };
    other.OnClick = [&](TControl&) { pressed.push_back("other"); };
    ShowForm();

    // The focus is in the text box, so Enter goes to the default button and Esc to the cancel
    // button.
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    // A focused button takes Enter for itself, which is why the third entry is "other" and not a
    // second "ok".
    other.SetFocus();
    PressKey(VK_RETURN);
    // Enter with Shift is no dialog key.
    edit.SetFocus();
    PressKey(VK_RETURN, {VK_SHIFT});
    // The list must still end at three entries after Shift+Enter.
    EXPECT_EQ(pressed, (std::vector<std::string>{"ok", "cancel", "other"}));
}

TEST_F(TFormTest, ShowModalDisablesTheOtherWindowsUntilItsResultIsSet) {
    ShowForm();
    auto dialog = CreateForm<TForm>(Form.get());
    dialog->SetBounds(300, 200, 250, 150);
    dialog->Position = TFormPosition::OwnerFormCenter;
    TButton& ok = dialog->Make<TButton>(L"OK");
    ok.SetBounds(10, 10, 75, 25);
    ok.ModalResult = TModalResult::Ok;
    TButton& cancel = dialog->Make<TButton>(L"Cancel");
    cancel.SetBounds(90, 10, 75, 25);
    cancel.SetCancel(true);
    cancel.ModalResult = TModalResult::Cancel;
    bool ownerWasDisabled = false;
    int queries = 0;
    // The counter is 1 at the first query, which is refused, and 2 at the second, which is
    // allowed.
    dialog->OnCloseQuery = [&](TForm&, bool& canClose) { canClose = ++queries > 1; };
    // A timer drives the dialog from inside its loop: first Esc, which the close query refuses, then OK by mouse.
    int step = 0;
    bool busy = false;
    // The timer callback cannot capture, so it reaches the local function through this static
    // pointer.
    static std::function<void()>* tick = nullptr;
    // Ticks before the dialog is active send no input, as it would go to another window.
    std::function<void()> drive = [&] {
        if (std::exchange(busy, true) || !dialog->Active()) {
            busy = false;
            return;
        }
        ownerWasDisabled = !IsWindowEnabled(Form->Handle());
        // The first acting tick finds 0 and presses Esc. The next finds 1, raises the step to 2
        // and so clicks OK. Later ticks match neither branch.
        if (step++ == 0) {
            PressKey(VK_ESCAPE);
        } else if (step == 2) {
            ClickMouse(CentreOf(ok));
        }
        busy = false;
    };
    tick = &drive;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { (*tick)(); });
    // This call returns only when the dialog is done, so the timer has to be running already.
    EXPECT_EQ(dialog->ShowModal(), TModalResult::Ok);
    EXPECT_TRUE(ownerWasDisabled);
    // Esc and OK each led to one query, so both ways of closing pass through the handler.
    EXPECT_EQ(queries, 2);
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
    EXPECT_FALSE(dialog->Visible());
    // The callback uses locals of this test, so the timer must end before they do. The checks
    // above are EXPECTs, which do not return early and skip this.
    KillTimer(nullptr, timer);
}

TEST_F(TFormTest, CloseHidesAndResizeCanBeRefused) {
    std::vector<std::string> events;
    Form->OnClose = [&](TForm&, TCloseAction& action) {
        events.push_back("close");
        // The size is read after the push, so it is 1 for the first close, which leaves the form
        // open. The second close hides it.
        action = events.size() == 1 ? TCloseAction::None : TCloseAction::Hide;
    };
    Form->OnCanResize = [&](TControl&, int& width, int&, bool& resize) { resize = width <= 600; };
    int resized = 0;
    Form->OnResize = [&](TControl&) { ++resized; };
    Form->SetStayOnTop(true);
    ShowForm();
    EXPECT_NE(GetWindowLongPtrW(Form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    Form->SetBounds(Form->Left(), Form->Top(), 700, 400);
    // A width of 700 is above the handler's limit of 600, so the form keeps the width it had.
    EXPECT_EQ(Form->Width(), 480);
    Form->SetBounds(Form->Left(), Form->Top(), 500, 400);
    EXPECT_EQ(Form->Width(), 500);
    // Only the accepted change counts. Neither the refused one nor showing the form fires
    // OnResize.
    EXPECT_EQ(resized, 1);

    PostMessageW(Form->Handle(), WM_CLOSE, 0, 0);
    // The close message was only posted, so it has no effect until the queue is pumped.
    PumpPending();
    EXPECT_TRUE(Form->Visible());
    PostMessageW(Form->Handle(), WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(IsWindowVisible(Form->Handle()));
    EXPECT_EQ(events.size(), 2u);
}

} // namespace

/*
 * Opens the window that offers the found 3ds Max installations and checks its layout, its mouse
 * handling and what it passes on to the installer. Make builds the window and puts a recorder in
 * place of the real installation, so a click only adds an entry to Calls and returns the result
 * that the test has chosen. Clicks are real mouse input, so their effects are awaited by pumping
 * messages. Exceptions caught by the application are gathered and fail the test at its end.
 */
#include "toolkit/application.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/window_driver.h"
#include "ui/max_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cuts each character down to a char, which keeps plain ASCII such as the names and captions used
// here.
std::string Narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

class TMaxChooserTest : public testing::Test {
protected:
    void SetUp() override {
        Application().OnException = [this](std::exception_ptr error) {
            Errors.push_back(TApplication::ExceptionText(error));
        };
    }
    void TearDown() override {
        // The window goes while the exception handler is still set, so an error raised on closing
        // is recorded too. The handler is then taken away because it captures this fixture.
        Chooser.reset();
        Application().OnException = nullptr;
        PumpPending();
        // The message after the check is evaluated only on failure, so front() is never called on
        // an empty list.
        EXPECT_TRUE(Errors.empty()) << Narrow(Errors.front());
    }

    TMaxChooser& Make(std::vector<TMaxChoice> choices, bool prompt = false) {
        Chooser = CreateForm<TMaxChooser>(nullptr, std::move(choices), prompt);
        Chooser->OnInstall = [this](HWND owner, bool withPrompt, bool useLocal, const T3dsDirs* dirs) {
            EXPECT_EQ(owner, Chooser->Handle());
            // A null pointer means that no installation was chosen, as with the "Manual" button.
            // The text "<manual>" makes that case visible in the record.
            Calls.push_back({withPrompt, useLocal, dirs != nullptr ? dirs->RootDir : L"<manual>"});
            // Read at the time of the click, so a test can change the outcome while the window is
            // open.
            return InstallSucceeds;
        };
        Chooser->Show();
        // Mouse and focus checks need the window in front, so this waits until it is active.
        EXPECT_TRUE(PumpUntil([&] { return Chooser->Active(); }));
        return *Chooser;
    }

    struct TCall {
        bool Prompt;
        bool UseLocal;
        std::wstring Root;
    };
    std::vector<TCall> Calls;
    bool InstallSucceeds = false;
    TFormPtr<TMaxChooser> Chooser;
    std::vector<std::wstring> Errors;
};

TEST_F(TMaxChooserTest, ButtonsStackAboveTheCheckBoxAndCancelWithoutOverlap) {
    TMaxChooser& chooser = Make(
        {{L"3ds Max 2012 (English)", {L"C:\\Max", L"C:\\User\\"}}, {L"3ds Max 9 ()", {L"C:\\Max9", L"C:\\User9\\"}}});
    EXPECT_EQ(chooser.Caption(), L"3ds Max Integration");
    // A single border, and of the border icons only the system menu.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(chooser.Handle(), GWL_STYLE));
    // All four bits are masked out and compared at once: the system menu must be there, the other
    // three must not.
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), static_cast<DWORD>(WS_SYSMENU));
    EXPECT_EQ(chooser.ClientWidth(), 214);
    const int icon = GetSystemMetrics(SM_CXICON);
    const auto& buttons = chooser.ChoiceButtons();
    ASSERT_EQ(buttons.size(), 3u);
    const wchar_t* const captions[] = {L"3ds Max 2012 (English)", L"3ds Max 9 ()", L"Manual"};
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const RECT bounds = buttons[index]->BoundsRect();
        EXPECT_EQ(buttons[index]->Text(), captions[index]);
        EXPECT_EQ(bounds.left, 8);
        EXPECT_EQ(bounds.right, 208);
        // With an icon 32 high the buttons start at 8, 64 and 120 and are 48 high, which leaves 8
        // between them.
        EXPECT_EQ(bounds.top, 8 + static_cast<int>(index) * (icon + 24));
        EXPECT_EQ(bounds.bottom - bounds.top, icon + 16);
    }
    EXPECT_EQ(buttons[2]->Hint, L"Select 3ds Max folder Manually");

    // Every control lies wholly inside the window and apart from every other.
    const RECT client = chooser.ClientRect();
    const auto& controls = chooser.Controls();
    // Three choice buttons, the check box and "Cancel".
    ASSERT_EQ(controls.size(), 5u);
    for (std::size_t first = 0; first < controls.size(); ++first) {
        const RECT a = controls[first]->BoundsRect();
        RECT inside{};
        // A control lies inside the client area exactly when cutting it to that area changes
        // nothing.
        IntersectRect(&inside, &a, &client);
        EXPECT_TRUE(EqualRect(&inside, &a)) << Narrow(controls[first]->Name);
        for (std::size_t second = first + 1; second < controls.size(); ++second) {
            const RECT b = controls[second]->BoundsRect();
            RECT common{};
            EXPECT_FALSE(IntersectRect(&common, &a, &b))
                << Narrow(controls[first]->Name) << " and " << Narrow(controls[second]->Name);
        }
    }
    TCheckBox& box = chooser.UseLocalBox();
    EXPECT_EQ(box.Text(), L"Use local user folder");
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(box.BoundsRect().left, 8);
    EXPECT_EQ(box.Width(), 200);
    EXPECT_EQ(GetFocus(), box.Handle());
    TButton& cancel = chooser.ButtonCancel();
    EXPECT_EQ(client.right - cancel.BoundsRect().right, 8);
    EXPECT_EQ(client.bottom - cancel.BoundsRect().bottom, 8);
    EXPECT_EQ(chooser.CancelButton(), &cancel);
    EXPECT_EQ(cancel.ModalResult, TModalResult::Cancel);
}

TEST_F(TMaxChooserTest, AClickInstallsIntoTheChoiceWithTheCheckBoxAndClosesOnSuccess) {
    TMaxChooser& chooser = Make({{L"3ds Max 2012 (English)", {L"C:\\Max", L"C:\\User\\"}}}, true);
    const auto& buttons = chooser.ChoiceButtons();
    ClickMouse(CentreOf(*buttons[0]));
    ASSERT_TRUE(PumpUntil([&] { return Calls.size() == 1; }));
    EXPECT_TRUE(Calls[0].Prompt);
    EXPECT_TRUE(Calls[0].UseLocal);
    EXPECT_EQ(Calls[0].Root, L"C:\\Max");
    // InstallSucceeds is still false here, so the window must stay open for another try.
    EXPECT_EQ(chooser.ModalResult(), TModalResult::None) << "a failed installation keeps the window";

    // Clears the box between the two clicks, to show that its state is read anew at each click and
    // not kept from the opening.
    ClickMouse(CentreOf(chooser.UseLocalBox()));
    ASSERT_TRUE(PumpUntil([&] { return !chooser.UseLocalBox().Checked(); }));
    InstallSucceeds = true;
    // The button after the only installation is the manual one.
    ClickMouse(CentreOf(*buttons[1]));
    ASSERT_TRUE(PumpUntil([&] { return Calls.size() == 2; }));
    EXPECT_FALSE(Calls[1].UseLocal);
    EXPECT_EQ(Calls[1].Root, L"<manual>");
    EXPECT_EQ(chooser.ModalResult(), TModalResult::Ok);
}

TEST_F(TMaxChooserTest, WithoutInstallationsOnlyManualTheCheckBoxAndCancelAreThere) {
    TMaxChooser& chooser = Make({});
    ASSERT_EQ(chooser.ChoiceButtons().size(), 1u);
    EXPECT_EQ(chooser.ChoiceButtons()[0]->Text(), L"Manual");
    EXPECT_EQ(chooser.Controls().size(), 3u);
    // With a single button the check box must still follow below it.
    EXPECT_GT(chooser.UseLocalBox().Top(), chooser.ChoiceButtons()[0]->BoundsRect().bottom);
}

} // namespace

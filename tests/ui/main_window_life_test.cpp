/*
 * Drives a real main window through closing, requests forwarded from a command line, caption
 * changes and the height of its information panel. A TBusyScope stands for a running pass, during
 * which closes and open requests have to wait. Forwarded requests travel through the global
 * ExtendedParams: a test fills in the line, sets Pending and calls ProcessOpenRequest, then pumps
 * messages until the window's state shows the result.
 */
#include "core/win/shared_state.h"
#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/window_driver.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

namespace {

class TMainWindowLifeTest : public testing::Test {
protected:
    void SetUp() override {
        Window = CreateForm<TMainWindow>();
        Window->Show();
        // Showing alone is not enough: the tests start only once the window reports FormReady.
        ASSERT_TRUE(PumpUntil([&] { return Window->State().FormReady; }));
        PumpPending();
    }

    void TearDown() override {
        Window.reset();
        // This state is global, so a request left over would reach the window of the next test.
        // The window goes first.
        ExtendedParams = {};
        PumpPending();
    }

    std::wstring Caption() const { return Window->Caption(); }

    TFormPtr<TMainWindow> Window;
};

TEST_F(TMainWindowLifeTest, ACloseDuringAPassWaitsForTheOutermostPassAndRunsOnce) {
    int closes = 0;
    auto earlier = Window->OnClose;
    // Wraps the existing handler instead of replacing it, so the window's own decision still
    // counts. A close that it turns down with None is not counted.
    Window->OnClose = [&](TForm& sender, TCloseAction& action) {
        earlier(sender, action);
        if (action != TCloseAction::None) {
            ++closes;
        }
    };
    {
        const TBusyScope outer(Window->State());
        {
            const TBusyScope inner(Window->State());
            // Posted, not sent, so the close arrives through the message loop while both passes
            // are still open.
            PostMessageW(Window->Handle(), WM_CLOSE, 0, 0);
            PumpPending();
        }
        PumpPending();
        EXPECT_TRUE(Window->Visible()) << "the inner pass ended, the outer one runs on";
        EXPECT_EQ(closes, 0);
    }
    EXPECT_TRUE(PumpUntil([&] { return !Window->Visible(); }));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Window->State().List.Count(), 0);
}

TEST_F(TMainWindowLifeTest, AForwardedPathWaitsForAPassAndOpensAfterIt) {
    const TScratchFolder scratch;
    const std::wstring file = scratch.Write(L"Leuchten ЖЁ\\downlight.ies", FileBytes(SamplePath(L"downlight.ies")));
    ExtendedParams.CommandLine = L"Candorix \"" + file + L"\"";
    ExtendedParams.Pending = true;
    {
        const TBusyScope pass(Window->State());
        Window->ProcessOpenRequest();
        PumpPending();
        EXPECT_TRUE(Window->State().CurrentFilePath.empty());
        EXPECT_TRUE(ExtendedParams.Pending);
    }
    // Nothing calls ProcessOpenRequest a second time, so the window itself has to take up the
    // request once the pass is over.
    EXPECT_TRUE(PumpUntil([&] { return Window->State().CurrentFilePath == file; }, 15000));
    EXPECT_FALSE(ExtendedParams.Pending);

    // The caption names the whole path, or only the file, as "Display full path" says.
    EXPECT_EQ(Caption(), L"Candorix 3.6   " + file);
    Window->Find<TCheckBox>(L"CheckBoxTitleBar")->SetChecked(false);
    Window->UpdateMainCaption();
    EXPECT_EQ(Caption(), L"Candorix 3.6   downlight.ies");
}

TEST_F(TMainWindowLifeTest, AForwardedLineWithoutExactlyOnePathOpensNothing) {
    // The first line holds no path, the second holds two. Both must use up the request without
    // opening anything.
    for (const wchar_t* line : {L"Candorix", L"Candorix \"C:\\a.ies\" \"C:\\b.ies\""}) {
        ExtendedParams.CommandLine = line;
        ExtendedParams.Pending = true;
        Window->ProcessOpenRequest();
        PumpPending();
        EXPECT_FALSE(ExtendedParams.Pending);
        EXPECT_TRUE(Window->State().CurrentFilePath.empty());
    }
}

TEST_F(TMainWindowLifeTest, AForwardedFolderEndingInABackslashOpensThatFolder) {
    const TScratchFolder scratch;
    const std::wstring folder = scratch.MakeFolder(L"lamps");
    scratch.Write(L"lamps\\downlight.ies", FileBytes(SamplePath(L"downlight.ies")));
    // The line ends in a backslash and a quote, a pair that the usual Windows splitting reads as a
    // literal quote. The path must still come out as the plain folder.
    ExtendedParams.CommandLine = L"Candorix \"" + folder + L"\\\"";
    ExtendedParams.Pending = true;
    Window->ProcessOpenRequest();
    EXPECT_TRUE(PumpUntil([&] { return Window->State().CurrentFolder.ParsingName == folder; }, 15000))
        << "listed: " << testing::PrintToString(Window->State().CurrentFolder.ParsingName);
}

TEST_F(TMainWindowLifeTest, TheShellIsAskedWithTheProgramsWindowAsOwner) {
    EXPECT_EQ(ShellOwnerWindow(), Application().Handle());
    EXPECT_NE(ShellOwnerWindow(), nullptr);
}

TEST_F(TMainWindowLifeTest, TheInformationPanelHoldsOneToSevenWholeLines) {
    const auto metrics = Window->InfoLineMetrics();
    ASSERT_GT(metrics.LineHeight, 0);
    // MinHeight already holds the first line, so three lines add two line heights. Zero lines and
    // forty lines are held to the limits.
    EXPECT_EQ(Window->InfoPanelHeight(3, true), metrics.MinHeight + 2 * metrics.LineHeight);
    EXPECT_EQ(Window->InfoPanelHeight(0, true), metrics.MinHeight);
    EXPECT_EQ(Window->InfoPanelHeight(40, true), metrics.MaxHeight);
    // A height of whole lines stays; one a line and a half higher snaps to a whole line.
    const int two = Window->InfoPanelHeight(2, true);
    EXPECT_EQ(Window->InfoPanelHeight(two, false), two);
    EXPECT_EQ((Window->InfoPanelHeight(two + metrics.LineHeight * 3 / 2, false) - two) % metrics.LineHeight, 0);
}

} // namespace

/*
 * Checks how the program has work done by an elevated copy of itself and how it hears the outcome.
 * The first tests compare plain texts: the report made from a result code and a system code, and
 * the command lines, which go back through the program's own splitter and parser. The others drive
 * the main window's TMaxIntegration with its message box, elevated start and folder picker
 * replaced by lambdas, so that a test decides what the started process does. The copy answers with
 * a posted HelperResultMessage, code in WPARAM and system code in LPARAM, so an answer is seen
 * once the queue is pumped, by the test or by the wait for the process.
 */
#include <windows.h>

#include "batch/batch_messages.h"
#include "batch/command_line.h"
#include "batch/max_helper_install.h"
#include "core/win/file_system.h"
#include "core/win/system_messages.h"
#include "main_window_fixture.h"
#include "toolkit/speed_button.h"
#include "ui/main/max_integration.h"
#include "ui/max_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cuts each wide character down to one char without a code page, so only ASCII text is sure to
// come through unchanged.
std::string Narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

// InstallPath names the folder that the caller passes. The failed-start test passes the same
// folder that holds the file, so one scratch folder serves as both the settings and the
// installation folder.
std::string MaxIni(const std::wstring& installPath) {
    return "[Directories]\r\nInstallPath=" + Narrow(installPath) + "\r\n";
}

TEST(MaxIntegrationTexts, TheReportSaysWhatTheCopyDid) {
    const std::wstring advice =
        L"\r\rRun a program as administrator:\r\rClose Candorix, right-click on it and select Run as administrator";
    const std::wstring denied = SystemErrorText(ERROR_ACCESS_DENIED, true);
    struct TCase {
        int Code;
        DWORD SystemCode;
        std::wstring Text;
        UINT Icon;
    };
    // With both codes set, the text is the batch message, a full stop, a line break and the
    // system's text. The advice follows system code 5 (access denied) and not 2, as the {1, 2} row
    // shows. Only 0/0 has the information icon.
    const TCase cases[] = {
        {0, 0, SystemErrorText(0, true), MB_ICONINFORMATION},
        {11, 5, std::wstring(BatchMessage(11)) + L".\r" + denied + advice, MB_ICONWARNING},
        {11, 0, std::wstring(BatchMessage(11)), MB_ICONWARNING},
        {0, 5, denied + advice, MB_ICONWARNING},
        {1, 2, std::wstring(BatchMessage(1)) + L".\r" + SystemErrorText(2, true), MB_ICONWARNING},
        // Beyond the batch table the program's own error texts serve.
        {1201, 0, ErrorCodeText(1201), MB_ICONWARNING},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Code << "/" << test.SystemCode);
        const THelperReport report = HelperReport(test.Code, test.SystemCode);
        // The expected texts come from the program's own functions, so equality alone would also
        // hold if both sides were empty.
        EXPECT_FALSE(report.Text.empty());
        EXPECT_EQ(report.Text, test.Text);
        EXPECT_EQ(report.Icon, test.Icon);
    }

    // An empty text means that there is nothing to show: the start succeeded, or the user refused
    // it.
    EXPECT_TRUE(StartFailureReport(0).Text.empty());
    EXPECT_TRUE(StartFailureReport(ERROR_CANCELLED).Text.empty()) << "the user said no";
    // A refused start gets a shorter advice than a copy that ran and was denied, without the
    // sentence on how to restart the program.
    EXPECT_EQ(StartFailureReport(ERROR_ACCESS_DENIED).Text, denied + L"\r\rRun a program as administrator");
    EXPECT_EQ(StartFailureReport(ERROR_FILE_NOT_FOUND).Text, SystemErrorText(ERROR_FILE_NOT_FOUND, true));
    EXPECT_EQ(StartFailureReport(ERROR_FILE_NOT_FOUND).Icon, static_cast<UINT>(MB_ICONWARNING));
}

// The copy's command lines, read back by the program's own splitter and parser.
TEST(MaxIntegrationTexts, TheCommandLinesReadBackAsTheyWereMeant) {
    // The job lives outside the lambda, so the checks after a parse read the fields of the latest
    // command line.
    Tbatchfile job;
    const auto parse = [&job](const std::wstring& parameters) {
        // A full command line begins with the program, here with a space in its quoted path, so
        // the splitter has to keep that path together before it reaches the parameters.
        const std::wstring line = L"\"C:\\Program Files\\Candorix\\Candorix.exe\" " + parameters;
        const std::vector<std::wstring> arguments = SplitCommandLine(line.c_str());
        job = TcmdParser(line, arguments).Job();
        return job.Outcome.ParseOk;
    };
    // Handles are 32 bits wide, also one with the top bit set.
    const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x8001'2345u));
    struct TCase {
        const wchar_t* Folder;
        const wchar_t* Expected;
    };
    // A closing backslash is dropped, since in front of the closing quote it would escape that
    // quote. A drive root keeps it, because "C:" alone means the current folder of that drive. The
    // last row has " -p " inside a folder name, which must stay part of the name.
    const TCase cases[] = {
        {L"C:\\", L"C:\\"},
        {L"D:\\Program Files\\Autodesk\\3ds Max 2012\\", L"D:\\Program Files\\Autodesk\\3ds Max 2012"},
        {L"C:\\Users\\Ян\\AppData\\Local\\Autodesk\\3dsMax\\2012 - 64bit\\enu\\",
         L"C:\\Users\\Ян\\AppData\\Local\\Autodesk\\3dsMax\\2012 - 64bit\\enu"},
        {L"\\\\server\\share\\3ds Max", L"\\\\server\\share\\3ds Max"},
        {L"C:\\odd -p name\\", L"C:\\odd -p name"},
    };
    for (const TCase& test : cases) {
        const std::wstring parameters = HelperCommandLine(test.Folder, false, window);
        SCOPED_TRACE(testing::PrintToString(parameters));
        ASSERT_TRUE(parse(parameters));
        EXPECT_EQ(job.Command, Row3dsMax);
        EXPECT_EQ(job.Destination, test.Expected);
        EXPECT_TRUE(job.Has(RowNoConsole));
        // For the "odd -p name" folder this shows that the text within the quotes was not taken
        // for the prompt option.
        EXPECT_FALSE(job.Has(RowPrompt));
        // The handle has to come back unsigned: 0x80012345 is written as 2147558213, which a
        // signed 32-bit reading would refuse or turn negative.
        EXPECT_EQ(job.ResponseWindow, 0x8001'2345u);
        EXPECT_EQ(job.ResponseMessage, HelperResultMessage);
        EXPECT_EQ(job.ResponseWParam, 2);
    }
    // The root's backslash is doubled before the closing quote, so that the splitter reads it back
    // as one. The numbers after -resp are the window, the message and the WPARAM, in that order.
    // With the prompt, -p is there and -nc is not.
    EXPECT_EQ(HelperCommandLine(L"C:\\", true, window), L"-3ds \"C:\\\\\" -p -resp 2147558213 2012 2");

    ASSERT_TRUE(parse(AssociationCommandLine(5, true, window)));
    EXPECT_EQ(job.Command, RowRegFa);
    EXPECT_EQ(job.IconSet, 5);
    EXPECT_TRUE(job.Has(RowPrompt));
    EXPECT_FALSE(job.Has(RowNoConsole));
    EXPECT_EQ(job.ResponseWindow, 0x8001'2345u);
    EXPECT_EQ(AssociationCommandLine(0, false, window), L"-reg 0 -resp 2147558213 2012 2 -nc");
}

// The main window's integration, with the system's side replaced: the elevated start, the boxes and the picker.
class TMaxIntegrationTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        // A failed ASSERT in the base class returns from its SetUp alone, so without this test the
        // lines below would use a window that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        State().FormReady = true;
        // The replacement returns at once instead of blocking. OnShown runs inside the call, at
        // the moment when a real box would be open, so a test can act in the middle of a wait.
        Integration().MaxMessageBox = [this](HWND owner, const std::wstring& text, UINT flags) {
            Shown.push_back({owner, text, flags});
            if (OnShown) {
                OnShown();
            }
        };
        // Gives back a system error code, 0 for a started process. The default is the user's
        // refusal, which shows no box: a start that a test did not expect leaves its trace in
        // Started alone.
        Integration().StartElevated = [this](const std::wstring& program, const std::wstring& parameters, HWND,
                                             HANDLE& process) -> DWORD {
            Started.push_back(program + L" " + parameters);
            if (OnStart) {
                return OnStart(process);
            }
            return ERROR_CANCELLED;
        };
    }
    void TearDown() override {
        // ErrorBoxOwner is shared beyond this fixture, so it is cleared before the window goes and
        // the next test does not inherit its handle.
        ErrorBoxOwner = nullptr;
        TMainWindowTest::TearDown();
    }

    TMaxIntegration& Integration() { return *Window->Parts().MaxIntegration; }
    TSpeedButton& Button(const wchar_t* name) {
        auto* button = Window->Find<TSpeedButton>(name);
        EXPECT_NE(button, nullptr);
        return *button;
    }
    // Posts as the elevated copy does. The message stays in the queue until somebody pumps, so a
    // report can be placed there before the wait for the process has begun.
    void PostReport(int code, DWORD systemCode) {
        PostMessageW(Window->Handle(), HelperResultMessage, static_cast<WPARAM>(code), static_cast<LPARAM>(systemCode));
    }

    struct TShown {
        HWND Owner;
        std::wstring Text;
        UINT Flags;
    };
    std::vector<TShown> Shown;
    std::function<void()> OnShown;
    std::vector<std::wstring> Started;
    // When it returns 0 it must also fill in the process handle, which the integration then waits
    // for and closes.
    std::function<DWORD(HANDLE& process)> OnStart;
};

TEST_F(TMaxIntegrationTest, AReportThatNoRunOfOursAwaitsIsIgnored) {
    PostReport(0, 0);
    PostReport(11, 5);
    PumpPending();
    EXPECT_TRUE(Shown.empty());
}

// The wait serves the window: the copy's report is shown, a close is held back until the copy has ended, and the
// buttons do nothing meanwhile.
TEST_F(TMaxIntegrationTest, TheWaitForAnAssociationRunServesTheWindowAndClosesAfterwards) {
    // The event takes the place of the process: not signalled means still running, signalled means
    // ended. Manual reset keeps it signalled however often it is waited for.
    const HANDLE copyEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE given = nullptr;
    OnStart = [&](HANDLE& process) -> DWORD {
        // The integration closes the handle it is given, so it gets a duplicate, and the test
        // keeps its own handle to signal the end.
        DuplicateHandle(GetCurrentProcess(), copyEnded, GetCurrentProcess(), &given, 0, FALSE, DUPLICATE_SAME_ACCESS);
        process = given;
        // Posted messages arrive in order, so the close is already recorded when the first report
        // opens its box. The second report, 0/0, must be dropped, because a run shows one report.
        PostMessageW(Window->Handle(), WM_CLOSE, 0, 0);
        PostReport(11, ERROR_ACCESS_DENIED);
        PostReport(0, 0);
        return 0;
    };
    bool waitingWhenShown = false;
    OnShown = [&] {
        waitingWhenShown = Integration().Waiting();
        EXPECT_TRUE(State().CloseRequested);
        Integration().SpeedButtonShellMouseUp(Button(L"SpeedButtonShell2"), TMouseButton::Left, TShiftState::None);
        Integration().SpeedButton3dsmaxMouseUp(TMouseButton::Left, TShiftState::None);
        // Only now does the run end. Without this the wait would not finish, and the checks above
        // could not tell a report shown during the wait from one shown after it.
        SetEvent(copyEnded);
    };
    // A set beyond the five is refused here, so the elevated copy is asked for it.
    Integration().ShellIntegrationButton(7, nullptr, false);
    CloseHandle(copyEnded);

    ASSERT_EQ(Started.size(), 1u) << "the buttons did nothing during the wait";
    EXPECT_EQ(Started[0], GetExePathW() + L" " + AssociationCommandLine(7, false, Window->Handle()));
    ASSERT_EQ(Shown.size(), 1u) << "one report per run";
    EXPECT_TRUE(waitingWhenShown);
    EXPECT_EQ(Shown[0].Text, HelperReport(11, ERROR_ACCESS_DENIED).Text);
    EXPECT_EQ(Shown[0].Flags, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(Shown[0].Owner, ErrorBoxOwner.load());
    EXPECT_FALSE(Integration().Waiting());
    DWORD flags = 0;
    // The call fails on a closed handle, which proves that the duplicate was released.
    EXPECT_FALSE(GetHandleInformation(given, &flags)) << "the process handle is closed";

    EXPECT_TRUE(PumpUntil([&] { return !Window->Visible(); })) << "the held-back close runs";
    // The run is over, so a late report is ignored like one that no run awaits.
    PostReport(0, 0);
    PumpPending();
    EXPECT_EQ(Shown.size(), 1u);
}

// A copy that ends before its report was served: the report waits in the queue and is taken then.
TEST_F(TMaxIntegrationTest, AReportPostedJustBeforeTheEndIsStillShown) {
    OnStart = [&](HANDLE& process) -> DWORD {
        // The third argument makes the event signalled from the start, as if the process had
        // already ended. A wait that looked at the handle alone would return without serving the
        // report behind it in the queue.
        process = CreateEventW(nullptr, TRUE, TRUE, nullptr);
        PostReport(0, 0);
        return 0;
    };
    EXPECT_EQ(Integration().RunElevated(L"Candorix.exe", L"-reg 1", Window->Handle()), 0u);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, SystemErrorText(0, true));
    EXPECT_EQ(Shown[0].Flags, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(Window->Visible());
}

TEST_F(TMaxIntegrationTest, AFailedStartIsShownForTheHelperAndForTheAssociationsAlike) {
    const TScratchFolder scratch;
    // The old settings file cannot be removed, so the direct installation fails.
    scratch.Write(L"max\\3dsmax.ini", MaxIni(scratch.Path(L"max")));
    const std::wstring locked = scratch.Write(L"max\\CandorixMAX.ini", "[server]\r\n");
    // DeleteFileW refuses a read-only file whatever rights the caller has, so the outcome does not
    // depend on the account that runs the test.
    ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    struct TCase {
        DWORD Error;
        bool KeepsChooser;
    };
    for (const TCase test :
         {TCase{ERROR_CANCELLED, true}, TCase{ERROR_ACCESS_DENIED, false}, TCase{ERROR_FILE_NOT_FOUND, false}}) {
        SCOPED_TRACE(test.Error);
        Shown.clear();
        Started.clear();
        OnStart = [&](HANDLE&) { return test.Error; };
        // A refusal returns false, so that the chooser stays for another try; the other errors
        // return true.
        EXPECT_EQ(Integration().InstallMaxHelper(scratch.Path(L"max\\"), Window->Handle(), true), !test.KeepsChooser);
        ASSERT_EQ(Started.size(), 1u);
        // The folder was passed with a closing backslash and is compared here without one: both
        // must give the same command line.
        EXPECT_EQ(Started[0], GetExePathW() + L" " + HelperCommandLine(scratch.Path(L"max"), true, Window->Handle()));
        // Set 6 lies beyond the five that can be applied directly, so this call needs the elevated
        // start as well.
        Integration().ShellIntegrationButton(6, nullptr, true);
        ASSERT_EQ(Started.size(), 2u);
        EXPECT_EQ(Started[1], GetExePathW() + L" " + AssociationCommandLine(6, true, Window->Handle()));
        const std::wstring expected = StartFailureReport(test.Error).Text;
        if (expected.empty()) {
            EXPECT_TRUE(Shown.empty());
            continue;
        }
        // One box for the helper and one for the association, both with the same text.
        ASSERT_EQ(Shown.size(), 2u);
        for (const TShown& shown : Shown) {
            EXPECT_EQ(shown.Text, expected);
            EXPECT_EQ(shown.Flags, static_cast<UINT>(MB_ICONWARNING));
        }
    }
    // Takes the read-only mark away again, or the scratch folder could not be deleted.
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(TMaxIntegrationTest, AFolderThatCanBeWrittenGetsTheHelperDirectly) {
    const TScratchFolder scratch;
    // The scratch folder is laid out like an installation, with the program and three subfolders.
    // Two bytes are enough for the program, as it is not run.
    scratch.Write(L"max\\3dsmax.exe", "MZ");
    for (const wchar_t* folder : {L"max\\plugcfg", L"max\\ui\\icons", L"max\\stdplugs\\stdscripts"}) {
        scratch.MakeFolder(folder);
    }
    const HWND owner = Window->Handle();
    EXPECT_TRUE(Integration().InstallMaxHelper(scratch.Path(L"max\\"), owner, false));
    // No elevated copy is asked for as long as the direct installation works.
    EXPECT_TRUE(Started.empty());
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Owner, owner);
    EXPECT_EQ(Shown[0].Text, L"Helper installed successfully!");
    EXPECT_EQ(Shown[0].Flags, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(scratch.Has(L"max\\plugcfg\\CandorixMAX.ini"));
}

TEST_F(TMaxIntegrationTest, ManualOpensThePickerInTheUserOrTheRootFolder) {
    struct TPicked {
        std::wstring Title;
        std::wstring Start;
    };
    std::vector<TPicked> picked;
    // Returning false is a cancelled picker: InstallChoice then returns false too and starts
    // nothing.
    Integration().PickFolder = [&](HWND, const std::wstring& title, const std::wstring& start, std::wstring&) {
        picked.push_back({title, start});
        return false;
    };
    // The third argument chooses the place: true opens the picker in the user folder, false in the
    // root folder.
    EXPECT_FALSE(Integration().InstallChoice(Window->Handle(), false, true, nullptr));
    EXPECT_FALSE(Integration().InstallChoice(Window->Handle(), false, false, nullptr));
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].Title, L"Select 3ds Max User Folder\r\r\\Autodesk\\<3dsmax | 3dsmaxdes>\\<version>\\<lang>");
    EXPECT_EQ(picked[0].Start, GetAutodeskAppDataFolder());
    EXPECT_EQ(picked[1].Title, L"Select 3ds Max Root Folder");
    EXPECT_EQ(picked[1].Start, L"C:\\");
    EXPECT_TRUE(Started.empty());
}

// The current user's association of ".ies": the icon index of its type, or -1.
int IesIconIndex() {
    wchar_t value[1024] = {};
    // The last character is held back from the size, so the zeroed buffer ends the text in any
    // case.
    DWORD size = sizeof value - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Classes\\Candorix.IES\\DefaultIcon", nullptr, RRF_RT_REG_SZ,
                     nullptr, value, &size) != ERROR_SUCCESS) {
        return -1;
    }
    const std::wstring text = value;
    // The value is a path, a comma and the index. The search runs from the end because a path may
    // hold commas too: "C:\a,b\x.exe,11" gives 11.
    return std::stoi(text.substr(text.rfind(L',') + 1));
}

TEST_F(TMaxIntegrationTest, TheAssociationButtonsSetTheirIconSetDirectly) {
    struct TCase {
        const wchar_t* Button;
        TMouseButton Mouse;
        int Icon;
    };
    // The right button on the first one applies the fifth set; elsewhere it does nothing.
    const TCase cases[] = {
        {L"SpeedButtonShell2", TMouseButton::Left, 11},    {L"SpeedButtonShell1", TMouseButton::Right, 7},
        {L"SpeedButtonShell3", TMouseButton::Right, 7},    {L"SpeedButtonShell1", TMouseButton::Left, 9},
        {L"SpeedButtonShellNone", TMouseButton::Left, -1},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(Narrow(test.Button));
        TSpeedButton& button = Button(test.Button);
        Integration().SpeedButtonShellMouseUp(button, test.Mouse, TShiftState::None);
        EXPECT_EQ(IesIconIndex(), test.Icon);
        EXPECT_FALSE(button.Down());
    }
    EXPECT_TRUE(Started.empty());
    EXPECT_TRUE(Shown.empty());
}

TEST_F(TMaxIntegrationTest, ACloseAskedForWhileTheChooserIsOpenRunsWhenItHasReturned) {
    TSpeedButton& install = Button(L"SpeedButton3dsmax");
    bool downMeanwhile = false;
    bool prompt = false;
    // Both closes are only posted here. The main window's comes first, so it is served while the
    // chooser is still open; the second ends the chooser, without which the call below would not
    // return.
    Integration().OnChooserMade = [&](TMaxChooser& chooser) {
        downMeanwhile = install.Down();
        prompt = chooser.Prompt();
        PostMessageW(Window->Handle(), WM_CLOSE, 0, 0);
        PostMessageW(chooser.Handle(), WM_CLOSE, 0, 0);
    };
    Integration().SpeedButton3dsmaxMouseUp(TMouseButton::Left, TShiftState::Ctrl);
    EXPECT_TRUE(downMeanwhile);
    EXPECT_TRUE(prompt) << "Ctrl asks the copy to wait for Enter";
    EXPECT_FALSE(install.Down());
    EXPECT_TRUE(Window->Visible()) << "held back until now";
    EXPECT_TRUE(PumpUntil([&] { return !Window->Visible(); }));
}

} // namespace

#include "ui/main/server_link.h"

#include "core/win/shared_state.h"
#include "shell/com_fixture.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/combo_box.h"
#include "toolkit/window_driver.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

TEST(HelperCommand, EachModeEndsTheCommandWithItsKey) {
    struct TCase {
        std::uint8_t Mode;
        const wchar_t* Value;
        const wchar_t* Text;
        wchar_t Key;
    };
    const TCase cases[] = {
        {1, L"1234",
         L"\x01"
         L"1234",
         0}, // the text alone
        {2, L"2",
         L"\x09"
         L"2 ",
         L'\b'},                  // a blank that a backspace takes back
        {3, L"3", L"\x09", L'3'}, // the last character typed
        {3, L"", L"\x09", L'\r'}, // nothing to type: Enter
        {4, L"a\rb",
         L"\x05"
         L"a\rb",
         L'\r'},                  // Enter
        {0, L"", L"\x02", L'\r'}, // a mode never negotiated ends as Enter does
        {7, L"x",
         L"\x07"
         L"x",
         L'\r'},
    };
    const std::uint8_t codes[] = {1, 9, 9, 9, 5, 2, 7};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TCase& row = cases[i];
        SCOPED_TRACE(i);
        const THelperTyping typing = ComposeHelperCommand(codes[i], row.Value, row.Mode);
        EXPECT_EQ(typing.Text, row.Text);
        EXPECT_EQ(typing.Key, row.Key);
    }
}

TEST(HelperProgress, StepsWhenTheRoundedPercentageGrows) {
    struct TCase {
        int Rows;
        int FileRows;
        int Steps;
    };
    const TCase cases[] = {
        {1, 1, 1},       // step 100
        {2, 2, 2},       // sums 100 and 200
        {201, 201, 100}, // step 0.5: halves round to even, so every other half makes no step
        {6, 4, 4},       // beside a parent and a folder row each file is 20
        {300, 2, 1},     // a third rounds to 0, two thirds to 1
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Rows);
        THelperProgress progress(row.Rows);
        int steps = 0;
        for (int i = 0; i < row.FileRows; ++i) {
            steps += progress.Advance() ? 1 : 0;
        }
        EXPECT_EQ(steps, row.Steps);
    }
}

tIES TypeC(double firstPlane) {
    tIES ies;
    ies.Lumens = 1000;
    ies.Lamps = 2;
    ies.PhotType = 1;
    ies.FluxMult = 1;
    ies.HAngles = {firstPlane, 90};
    return ies;
}

TEST(HelperFileValue, GivesTheFluxAndWhetherTheFileSuitsAPhotometricLight) {
    struct TCase {
        const wchar_t* Path;
        tIES Ies;
        const wchar_t* Expected;
    };
    tIES typeB = TypeC(0);
    typeB.PhotType = 2;
    tIES oneLamp = TypeC(0);
    oneLamp.Lamps = 0;
    oneLamp.Lumens = 1250.5;
    const TCase cases[] = {
        {L"C:\\a\\lamp.ies", TypeC(0), L"C:\\a\\lamp.ies\r2000\r0\r2"},
        {L"C:\\a\\LAMP.IES", TypeC(0), L"C:\\a\\LAMP.IES\r2000\r0\r2"},
        {L"C:\\a\\lamp.ldt", TypeC(0), L"C:\\a\\lamp.ldt\r2000\r0\r1"},
        {L"C:\\a\\lamp.ies", TypeC(-90), L"C:\\a\\lamp.ies\r2000\r0\r1"},
        {L"C:\\a\\lamp.ies", typeB, L"C:\\a\\lamp.ies\r2000\r0\r1"},
        // No lamps counts as one.
        {L"C:\\a\\lamp.ies", oneLamp, L"C:\\a\\lamp.ies\r1250.5\r0\r2"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(HelperFileValue(cases[i].Path, cases[i].Ies), cases[i].Expected);
    }
}

TEST(HelperFileValue, AnAbsoluteFileGivesItsComputedFlux) {
    // 100 cd in every direction: 400 pi lumens.
    tIES ies;
    ies.Lumens = -1;
    ies.Lamps = 1;
    ies.PhotType = 1;
    ies.FluxMult = 1;
    ies.CandelaMult = 1;
    ies.Invalid = false;
    for (int v = 0; v <= 180; v += 5) {
        ies.VAngles.push_back(v);
    }
    ies.HAngles = {0};
    ies.Candela = {TValues(ies.VAngles.size(), 100.0)};
    ies.NumV = static_cast<std::uint16_t>(ies.VAngles.size());
    ies.NumH = 1;
    const std::wstring value = HelperFileValue(L"C:\\sphere.ies", ies);
    const std::wstring flux = value.substr(value.find(L'\r') + 1, value.find(L"\r0\r") - value.find(L'\r') - 1);
    EXPECT_NEAR(std::stod(flux), 400 * std::numbers::pi, 2.0);
    EXPECT_TRUE(value.ends_with(L"\r0\r2"));
}

// The main window in server mode, linked to a helper dialog of this process that answers nothing by itself: the test
// sends the helper's messages.
class TServerLinkTest : public TComTest {
protected:
    void SetUp() override {
        TComTest::SetUp();
        Application().OnException = [this](std::exception_ptr error) {
            Errors.push_back(TApplication::ExceptionText(error));
        };
        static const ATOM helperClass = [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"MAXScriptDialog";
            return RegisterClassW(&windowClass);
        }();
        ASSERT_NE(helperClass, 0);
        Dialog = CreateWindowExW(0, L"MAXScriptDialog", L"Candorix Helper ID:7777", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 300, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        Edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, Dialog, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        TiesServer = {};
        TiesServer.ServerMode = true;
        TiesServer.ServerId = L"7777";
        TiesServer.FirstTreeChange = true;
        TiesServer.FirstListChange = true;
        Window = CreateForm<TMainWindow>();
        Window->Show();
        ASSERT_TRUE(PumpUntil([&] { return Window->State().FormReady; }));
        PumpPending();
    }

    void TearDown() override {
        Window.reset();
        TiesServer = {};
        DestroyWindow(Dialog);
        Application().OnException = nullptr;
        PumpPending();
        TComTest::TearDown();
        EXPECT_TRUE(Errors.empty());
    }

    HWND Main() const { return Window->Handle(); }
    TServerLink& Link() { return *Window->Parts().ServerLink; }
    std::wstring EditText() const {
        wchar_t text[512] = {};
        GetWindowTextW(Edit, text, 512);
        return text;
    }

    HWND Dialog = nullptr;
    HWND Edit = nullptr;
    TFormPtr<TMainWindow> Window;
    std::vector<std::wstring> Errors;
};

TEST_F(TServerLinkTest, TheStartLinksToTheHelperAndHidesTheWindowAndTheDialog) {
    EXPECT_EQ(TiesServer.HelperEdit, Edit);
    EXPECT_EQ(TiesServer.HelperDialog, Dialog);
    EXPECT_TRUE(TiesServer.HelperUnicode);
    // The program's windows belong to the helper's; nothing answered, so the text alone ends each command.
    EXPECT_EQ(GetAncestor(Application().Handle(), GA_PARENT), Dialog);
    EXPECT_EQ(TiesServer.CommandMode, 1);
    EXPECT_FALSE(TiesServer.FirstTreeChange);
    EXPECT_FALSE(IsWindowVisible(Main()));
    EXPECT_FALSE(IsWindowVisible(Dialog));
    // The first list change reported the program ready, and that is the box's last command.
    EXPECT_FALSE(TiesServer.FirstListChange);
    EXPECT_EQ(EditText(), L"\x04");
    EXPECT_EQ(GetWindowLongPtrW(Main(), GWL_STYLE) & WS_MINIMIZEBOX, 0);
    EXPECT_TRUE(Window->Caption().starts_with(L"Candorix 3.6 Server Mode   "));
}

TEST_F(TServerLinkTest, ACaptionKeywordChangeWithTheReadyReportDueSendsIt) {
    TiesServer.FirstListChange = true;
    SetWindowTextW(Edit, L"");
    ShowWindow(Dialog, SW_SHOW);
    auto* caption = Window->Find<TComboBox>(L"ComboBoxCaption");
    caption->SetItemIndex(2);
    Window->Passes().ComboBoxCaptionChange();
    EXPECT_FALSE(TiesServer.FirstListChange);
    EXPECT_EQ(EditText(), L"\x04");
    EXPECT_FALSE(IsWindowVisible(Dialog));
}

TEST_F(TServerLinkTest, AFileFromTheHelperWaitsForAPassThenOpensAndShows) {
    const TScratchFolder scratch;
    const std::wstring file = scratch.Write(L"Leuchten ЖЁ\\downlight.ies", FileBytes(SamplePath(L"downlight.ies")));
    SetWindowTextW(Edit, file.c_str());
    // Before the helper has accepted the link, a file is ignored.
    SendMessageW(Main(), WM_IES_SENDFILE, 0, 0);
    PumpPending();
    EXPECT_TRUE(TiesServer.ReceivedPath.empty());

    SendMessageW(Main(), WM_IES_ACCEPT_CONNECTION, 1, 0);
    EXPECT_TRUE(TiesServer.Accepted);
    EXPECT_TRUE(TiesServer.ReportConnected);
    // A command that the program typed over the helper's path is no file.
    SetWindowTextW(Edit, L"\x08");
    SendMessageW(Main(), WM_IES_SENDFILE, 0, 0);
    PumpPending();
    EXPECT_TRUE(TiesServer.ReceivedPath.empty());
    EXPECT_FALSE(IsWindowVisible(Main()));
    SetWindowTextW(Edit, file.c_str());
    {
        const TBusyScope pass(Window->State());
        SendMessageW(Main(), WM_IES_SENDFILE, 0, 0);
        // The box is read at once: the program writes its next command into it.
        EXPECT_EQ(TiesServer.ReceivedPath, file);
        SetWindowTextW(Edit, L"\x06");
        PumpPending();
        EXPECT_TRUE(Window->State().CurrentFilePath.empty());
        EXPECT_FALSE(IsWindowVisible(Main()));
    }
    EXPECT_TRUE(PumpUntil([&] { return Window->State().CurrentFilePath == file; }, 15000));
    EXPECT_TRUE(IsWindowVisible(Main()));
}

TEST_F(TServerLinkTest, ADisconnectionWaitsForAModalWindowThenEndsTheLink) {
    EnableWindow(Main(), FALSE);
    SendMessageW(Main(), WM_IES_DISCONNECT, 0, 0);
    PumpPending();
    EXPECT_TRUE(TiesServer.ServerMode);
    // The end of a modal window enables its owner again.
    EnableWindow(Main(), TRUE);
    EXPECT_TRUE(PumpUntil([&] { return !TiesServer.ServerMode; }));
    EXPECT_NE(GetAncestor(Application().Handle(), GA_PARENT), Dialog);
    EXPECT_FALSE(Window->Visible());
}

TEST_F(TServerLinkTest, AHelperThatIsGoneEndsTheLinkOnceNoPassRuns) {
    DestroyWindow(Edit);
    {
        const TBusyScope pass(Window->State());
        Link().HelperIdleCheck();
        EXPECT_TRUE(TiesServer.ServerMode);
    }
    Link().HelperIdleCheck();
    EXPECT_FALSE(TiesServer.ServerMode);
    EXPECT_FALSE(Window->Visible());
}

TEST_F(TServerLinkTest, AClosedWindowOnlyHides) {
    ShowWindow(Main(), SW_SHOWNORMAL);
    SendMessageW(Main(), WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_FALSE(IsWindowVisible(Main()));
    EXPECT_TRUE(TiesServer.ServerMode);
    EXPECT_GT(Window->State().List.Count(), 0);
}

} // namespace

// The link to the 3ds Max helper, driven from both ends: the real program started with "/server:" and an id, and a
// stand-in for the helper script in a process of its own (helper/helper_stand_in.cpp), which logs what reaches its
// edit box.

#include <windows.h>

#include <commctrl.h>

#include "core/win/handle.h"
#include "desktop_driver.h"
#include "helper_actions.h"
#include "program_run.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr wchar_t ServerTitle[] = L"Candorix 3.6 Server Mode   ";
constexpr wchar_t Title[] = L"Candorix 3.6   ";

// The command codes, as the helper script names them.
constexpr unsigned Handle = 1;
constexpr unsigned Connected = 2;
constexpr unsigned ServerReady = 4;
constexpr unsigned ReceiveFile = 5;
constexpr unsigned ProgressBar = 6;
constexpr unsigned HideReport = 7;
constexpr unsigned ShowReport = 8;

std::wstring FromUtf8(const std::string& bytes) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

std::wstring Unescaped(const std::wstring& text) {
    std::wstring plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const wchar_t next = text[++i];
        if (next == L'r') {
            plain += L'\r';
        } else if (next == L'n') {
            plain += L'\n';
        } else if (next == L'x' && i + 2 < text.size()) {
            plain += static_cast<wchar_t>(std::stoul(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += next;
        }
    }
    return plain;
}

// One line of the stand-in's log.
struct THelperEvent {
    std::wstring Kind; // "settext", "key", "command" or "shown"
    int Box = 0;       // 1, or 2 for the box of a reconnection; for "shown" the dialog's visibility
    unsigned Code = 0; // the command code, or the key
    std::wstring Value;
};

// The helper's stand-in, started before the program as the script is, and ended with the test.
class THelperStandIn {
public:
    THelperStandIn(const TScratchFolder& scratch, const std::wstring& id, const std::wstring& switches)
        : log_(scratch.Path(L"helper " + id + L".log")), title_(L"Candorix Helper ID:" + id) {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring program = self;
        program = program.substr(0, program.rfind(L'\\') + 1) + L"helper_stand_in.exe";
        std::wstring commandLine = Quoted(program) + L" " + id + L" " + Quoted(log_) + L" " + switches;
        STARTUPINFOW startup{sizeof(startup)};
        PROCESS_INFORMATION started{};
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &started)) {
            process_ = TKernelHandle(started.hProcess);
            CloseHandle(started.hThread);
        }
        for (int wait = 0; wait < 400 && dialog_ == nullptr && process_; ++wait) {
            dialog_ = FindWindowW(L"MAXScriptDialog", title_.c_str());
            if (dialog_ == nullptr) {
                Sleep(50);
            }
        }
    }

    ~THelperStandIn() {
        if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
            Act(THelperAction::Quit);
            if (WaitForSingleObject(process_.Get(), 10000) != WAIT_OBJECT_0) {
                TerminateProcess(process_.Get(), 1);
            }
        }
    }

    THelperStandIn(const THelperStandIn&) = delete;
    THelperStandIn& operator=(const THelperStandIn&) = delete;

    bool Ready() const { return dialog_ != nullptr; }
    bool Ended() const { return !process_ || WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }

    void Act(THelperAction action, const std::wstring& text = {}) const {
        COPYDATASTRUCT data{static_cast<ULONG_PTR>(action), static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                            const_cast<wchar_t*>(text.c_str())};
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(dialog_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 20000, &ignored);
    }

    std::vector<THelperEvent> Events() const {
        std::vector<THelperEvent> events;
        std::wistringstream lines(FromUtf8(FileBytes(log_)));
        for (std::wstring line; std::getline(lines, line);) {
            THelperEvent event;
            std::wistringstream fields(line);
            fields >> event.Kind >> event.Box >> event.Code;
            if (fields.get() == L' ') {
                std::getline(fields, event.Value);
            }
            event.Value = Unescaped(event.Value);
            events.push_back(event);
        }
        return events;
    }

    // The values of the commands that the stand-in saw, of one code, in one box.
    std::vector<std::wstring> Commands(unsigned code, int box = 1) const {
        std::vector<std::wstring> values;
        for (const THelperEvent& event : Events()) {
            if (event.Kind == L"command" && event.Box == box && event.Code == code) {
                values.push_back(event.Value);
            }
        }
        return values;
    }

    // The visibility reports, 7 hidden and 8 shown, in their order.
    std::vector<unsigned> Reports() const {
        std::vector<unsigned> codes;
        for (const THelperEvent& event : Events()) {
            if (event.Kind == L"command" && (event.Code == HideReport || event.Code == ShowReport)) {
                codes.push_back(event.Code);
            }
        }
        return codes;
    }

    // How a command reached the box: its text and the keys typed after it, up to the next command.
    struct TTyped {
        std::wstring Text;
        std::vector<unsigned> Keys;
    };
    std::vector<TTyped> Typed(unsigned code) const {
        std::vector<TTyped> typed;
        bool inCommand = false;
        for (const THelperEvent& event : Events()) {
            if (event.Kind == L"settext") {
                inCommand = event.Code == code;
                if (inCommand) {
                    typed.push_back({event.Value, {}});
                }
            } else if (event.Kind == L"key" && inCommand) {
                typed.back().Keys.push_back(event.Code);
            }
        }
        return typed;
    }

    // The program hid the first dialog, as it does once its first folder is listed and its start is over.
    bool DialogHidden() const {
        for (const THelperEvent& event : Events()) {
            if (event.Kind == L"shown" && event.Box == 0) {
                return true;
            }
        }
        return false;
    }

    // The program's main window, as the first handle command gave it.
    HWND Program() const {
        const std::vector<std::wstring> handles = Commands(Handle);
        return handles.empty() ? nullptr
                               : reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(handles.front())));
    }

private:
    std::wstring log_;
    std::wstring title_;
    TKernelHandle process_;
    HWND dialog_ = nullptr;
};

// Steps that the run's polling goes through: each waits for its condition, then acts.
class TSteps {
public:
    void Then(std::string what, std::function<bool()> ready, std::function<void()> act = {}) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    }
    void Poll() {
        while (next_ < steps_.size() && steps_[next_].Ready()) {
            if (steps_[next_].Act) {
                steps_[next_].Act();
            }
            ++next_;
        }
    }
    std::string Waiting() const { return next_ < steps_.size() ? steps_[next_].What : std::string(); }

private:
    struct TStep {
        std::string What;
        std::function<bool()> Ready;
        std::function<void()> Act;
    };
    std::vector<TStep> steps_;
    std::size_t next_ = 0;
};

class ServerLink : public testing::Test {
protected:
    void SetUp() override {
        program_ = scratch_.MakeFolder(L"program") + L"\\Candorix.exe";
        ASSERT_TRUE(CopyFileW(CandorixPath().c_str(), program_.c_str(), FALSE));
        lamps_ = scratch_.MakeFolder(L"Lampen ЖЁ") + L"\\";
        for (const wchar_t* name : {L"direct_indirect.ies", L"flood_type_b.ies", L"panel.ldt"}) {
            scratch_.Write(std::wstring(L"Lampen ЖЁ\\") + name, FileBytes(SamplePath(name)));
        }
        // The extension counts in any case.
        scratch_.Write(L"Lampen ЖЁ\\STREET.IES", FileBytes(SamplePath(L"street_light.ies")));
        scratch_.MakeFolder(L"Lampen ЖЁ\\more");
    }

    // Runs the program in server mode until it ends by itself; the steps end the link.
    TProgramRun RunServer(const std::wstring& id, TSteps& steps) const {
        const TProgramRun run = RunCandorix(
            L"/server:" + id, 120000, {}, [&] { steps.Poll(); }, program_);
        EXPECT_EQ(steps.Waiting(), "") << "still waiting";
        return run;
    }

    static void ExpectCleanEnd(const TProgramRun& run) {
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, 0u);
        EXPECT_FALSE(run.LeakReported);
    }

    static bool ShownWith(HWND window, const std::wstring& path) {
        return IsWindowVisible(window) && WindowText(window) == ServerTitle + path;
    }

    TScratchFolder scratch_;
    std::wstring program_;
    std::wstring lamps_;
};

// The helper answers each handle that it sees and echoes each number, and what it sees decides how the program
// ends its commands from then on: each later command reaches the helper once.
TEST_F(ServerLink, TheHandshakeSettlesHowCommandsEndByWhatTheHelperSees) {
    struct TCase {
        const wchar_t* React;
        const wchar_t* ConnectedText; // the value part of the text set for the connected report
        std::vector<unsigned> ConnectedKeys;
    };
    const TCase cases[] = {
        {L"text", L"", {}},          // both handles seen: the text alone
        {L"typing", L" ", {8}},      // the Enter of the second handle, then both echoes: a blank and a backspace
        {L"nobackspace", L"", {13}}, // the "3" typed, not the backspace: an empty value ends with Enter
        {L"enter", L"", {13}},       // only the Enter key
    };
    int number = 0;
    for (const TCase& row : cases) {
        SCOPED_TRACE(std::string(row.React, row.React + wcslen(row.React)));
        const std::wstring id = std::to_wstring(4100 + number++);
        const THelperStandIn helper(scratch_, id, std::wstring(L"/react:") + row.React);
        ASSERT_TRUE(helper.Ready());
        bool titled = false;
        TSteps steps;
        steps.Then(
            "the connected report", [&] { return !helper.Commands(Connected).empty(); },
            [&] {
                titled = WindowText(helper.Program()).starts_with(ServerTitle);
                helper.Act(THelperAction::Disconnect);
            });
        ExpectCleanEnd(RunServer(id, steps));
        EXPECT_TRUE(titled);
        EXPECT_EQ(helper.Commands(Connected).size(), 1u);
        const auto typed = helper.Typed(Connected);
        ASSERT_EQ(typed.size(), 1u);
        EXPECT_EQ(typed[0].Text, row.ConnectedText);
        EXPECT_EQ(typed[0].Keys, row.ConnectedKeys);
    }
}

TEST_F(ServerLink, WithoutAHelperTheProgramEnds) {
    const TProgramRun run = RunCandorix(L"/server:5150", 60000, {}, {}, program_);
    ExpectCleanEnd(run);
    EXPECT_EQ(run.Output, "");
}

// A file from the helper is opened and selected and the window shows; Enter on its row hands it back with its flux
// and whether it suits a photometric light. The helper hears of each change of the window's visibility once.
TEST_F(ServerLink, FilesGoBothWaysAndEachChangeOfVisibilityIsReportedOnce) {
    struct TFile {
        const wchar_t* Name;
        const wchar_t* Flux; // the header's lamp flux times the lamps
        const wchar_t* Suits;
    };
    const TFile files[] = {
        {L"direct_indirect.ies", L"5200", L"2"},
        {L"panel.ldt", L"3600", L"1"},
        {L"flood_type_b.ies", L"20000", L"1"},
        {L"STREET.IES", L"8000", L"2"},
    };
    const std::wstring id = L"4200";
    // The last character of each command arrives as a typed key.
    const THelperStandIn helper(scratch_, id, L"/react:nobackspace");
    ASSERT_TRUE(helper.Ready());
    // The helper writes a file into the box that the program types its commands into, so a file that it sends
    // while the program reports is lost; each file here waits until the program has nothing more to say.
    TSteps steps;
    steps.Then("the start over", [&] { return !helper.Commands(ServerReady).empty() && helper.DialogHidden(); });
    std::size_t handed = 0;
    for (const TFile& file : files) {
        const std::wstring path = lamps_ + file.Name;
        steps.Then(
            "the file sent", [] { return true; }, [&, path] { helper.Act(THelperAction::SendFile, path); });
        steps.Then(
            "the file shown", [&, path] { return ShownWith(helper.Program(), path); },
            [&] { PressKey(FindChildOfClass(helper.Program(), WC_LISTVIEWW), VK_RETURN); });
        steps.Then("the file handed back",
                   [&, count = ++handed] { return helper.Commands(ReceiveFile).size() == count; });
        if (handed == 1) {
            steps.Then("the show reported", [&] { return helper.Reports() == std::vector<unsigned>{ShowReport}; });
        }
    }
    steps.Then(
        "the last file", [] { return true; }, [&] { helper.Act(THelperAction::Hide); });
    steps.Then(
        "the hide reported", [&] { return helper.Reports().size() == 2; },
        [&] { helper.Act(THelperAction::SendFile, lamps_ + files[0].Name); });
    steps.Then(
        "the show reported again", [&] { return helper.Reports().size() == 3; },
        [&] { helper.Act(THelperAction::Destroy); });
    ExpectCleanEnd(RunServer(id, steps));

    const std::vector<std::wstring> received = helper.Commands(ReceiveFile);
    ASSERT_EQ(received.size(), std::size(files));
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i], lamps_ + files[i].Name + L"\r" + files[i].Flux + L"\r0\r" + files[i].Suits);
    }
    const auto typed = helper.Typed(ReceiveFile);
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed[0].Keys, std::vector<unsigned>{L'2'});
    EXPECT_EQ(helper.Reports(), (std::vector<unsigned>{ShowReport, HideReport, ShowReport}));
    EXPECT_EQ(helper.Commands(ServerReady).size(), 1u);
    // The folder's four files, each a whole step of the helper's progress bar.
    EXPECT_EQ(helper.Commands(ProgressBar).size(), 4u);
    // The first folder listed hid the helper's dialog.
    EXPECT_TRUE(helper.DialogHidden());
}

// An 8-bit edit box gets 8-bit messages; the helper then goes away with its windows, and the program with it.
TEST_F(ServerLink, AnEightBitHelperGetsItsFileAndItsEndEndsTheProgram) {
    const std::wstring path = scratch_.Write(L"plain\\street_light.ies", FileBytes(SamplePath(L"street_light.ies")));
    const std::wstring id = L"4300";
    const THelperStandIn helper(scratch_, id, L"/ansi");
    ASSERT_TRUE(helper.Ready());
    TSteps steps;
    steps.Then(
        "the start over", [&] { return !helper.Commands(Connected).empty() && helper.DialogHidden(); },
        [&] { helper.Act(THelperAction::SendFile, path); });
    steps.Then(
        "the file shown", [&] { return ShownWith(helper.Program(), path); },
        [&] { PressKey(FindChildOfClass(helper.Program(), WC_LISTVIEWW), VK_RETURN); });
    steps.Then(
        "the file handed back", [&] { return !helper.Commands(ReceiveFile).empty(); },
        [&] { helper.Act(THelperAction::Exit); });
    ExpectCleanEnd(RunServer(id, steps));
    EXPECT_TRUE(helper.Ended());
    const auto typed = helper.Typed(ReceiveFile);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].Text, path + L"\r8000\r0\r2");
    EXPECT_TRUE(typed[0].Keys.empty());
}

// A reconnection to a window that names no helper keeps the link; one that names a helper moves it there.
TEST_F(ServerLink, AReconnectionMovesTheLinkOnlyToAHelperThatItFinds) {
    const std::wstring id = L"4400";
    const THelperStandIn helper(scratch_, id, L"/react:text");
    ASSERT_TRUE(helper.Ready());
    std::size_t connectedAfterFailedMove = 0;
    TSteps steps;
    steps.Then(
        "the start over", [&] { return !helper.Commands(Connected).empty() && helper.DialogHidden(); },
        [&] {
            helper.Act(THelperAction::ReconnectToNothing);
            connectedAfterFailedMove = helper.Commands(Connected).size();
            helper.Act(THelperAction::Show);
        });
    steps.Then(
        "the show reported to the first box", [&] { return !helper.Commands(ShowReport, 1).empty(); },
        [&] { helper.Act(THelperAction::ReconnectElsewhere); });
    steps.Then(
        "the connected report in the second box", [&] { return !helper.Commands(Connected, 2).empty(); },
        [&] { helper.Act(THelperAction::Hide); });
    steps.Then(
        "the hide reported to the second box", [&] { return !helper.Commands(HideReport, 2).empty(); },
        [&] { helper.Act(THelperAction::Disconnect); });
    ExpectCleanEnd(RunServer(id, steps));
    EXPECT_EQ(connectedAfterFailedMove, 1u);
    EXPECT_TRUE(helper.Commands(HideReport, 1).empty());
}

// Outside server mode the helper's messages come from nobody the program serves: none hides or ends it.
TEST_F(ServerLink, OutsideServerModeTheHelperMessagesChangeNothing) {
    const std::wstring folder = lamps_.substr(0, lamps_.size() - 1);
    const std::wstring file = lamps_ + L"panel.ldt";
    HWND window = nullptr;
    std::vector<UINT> changedBy;
    TProgramRun handedOver;
    TSteps steps;
    steps.Then(
        "the folder",
        [&] {
            window = FindWindowW(nullptr, (Title + folder).c_str());
            return window != nullptr && IsWindowVisible(window);
        },
        [&] {
            for (UINT message = 2001; message <= 2007; ++message) {
                const WPARAM wParam = message == 2001 ? reinterpret_cast<WPARAM>(window) : 1;
                DWORD_PTR ignored = 0;
                SendMessageTimeoutW(window, message, wParam, 0, SMTO_NORMAL, 10000, &ignored);
                if (!IsWindowVisible(window) || WindowText(window) != Title + folder) {
                    changedBy.push_back(message);
                    ShowWindow(window, SW_SHOWNORMAL);
                }
            }
            // A second start's file comes after anything that those messages left to do, and finds the program.
            handedOver = RunCandorix(Quoted(file), 60000, {}, {}, program_);
        });
    steps.Then(
        "the second start's file", [&] { return WindowText(window) == Title + file; },
        [&] { PostMessageW(window, WM_CLOSE, 0, 0); });
    const TProgramRun run = RunCandorix(
        Quoted(folder), 120000, {}, [&] { steps.Poll(); }, program_);
    EXPECT_EQ(steps.Waiting(), "");
    ExpectCleanEnd(run);
    EXPECT_EQ(changedBy, std::vector<UINT>{});
    EXPECT_EQ(handedOver.ExitCode, 0u);
}

} // namespace

// The windows on a screen of 144 dots per inch: laid out for 96 and left so without the "dpi" setting, scaled once
// with "dpi" = 0. Either way every caption fits its control.

#include <windows.h>

#include <commctrl.h>

#include "core/win/handle.h"
#include "desktop_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The screen's DPI, which the system reads when a program starts, put back at the end. The test runs while no other
// test does, since every program of the prefix that starts meanwhile sees it.
class TScreenDpi {
public:
    explicit TScreenDpi(DWORD dpi) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, key_.Receive(), nullptr);
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegQueryValueExW(key_.Get(), Value, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS) {
            old_ = value;
        }
        Set(dpi);
    }
    ~TScreenDpi() {
        if (old_) {
            Set(*old_);
        } else {
            RegDeleteValueW(key_.Get(), Value);
        }
    }
    TScreenDpi(const TScreenDpi&) = delete;
    TScreenDpi& operator=(const TScreenDpi&) = delete;

private:
    static constexpr wchar_t Value[] = L"LogPixels";
    void Set(DWORD dpi) const {
        RegSetValueExW(key_.Get(), Value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }

    TRegistryKey key_;
    std::optional<DWORD> old_;
};

// The program's top-level windows, shown or not, beside its main window.
std::vector<HWND> ProgramWindows(HWND mainWindow) {
    struct TSearch {
        DWORD Process = 0;
        std::vector<HWND> Found;
    } search;
    GetWindowThreadProcessId(mainWindow, &search.Process);
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto& found = *reinterpret_cast<TSearch*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == found.Process) {
                found.Found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The progress window, made at start and hidden until an export needs it: the window with a progress bar.
HWND FindProgressWindow(HWND mainWindow) {
    const std::vector<HWND> windows = ProgramWindows(mainWindow);
    const auto found = std::find_if(windows.begin(), windows.end(), [](HWND window) {
        return FindChildOfClass(window, PROGRESS_CLASSW) != nullptr &&
               FindChild(window, WC_BUTTONW, L"Cancel") != nullptr;
    });
    return found == windows.end() ? nullptr : *found;
}

HWND FindProgramWindow(HWND mainWindow, const std::wstring& title) {
    const std::vector<HWND> windows = ProgramWindows(mainWindow);
    const auto found =
        std::find_if(windows.begin(), windows.end(), [&](HWND window) { return WindowText(window) == title; });
    return found == windows.end() ? nullptr : *found;
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// The push buttons and radio buttons whose caption, as the button itself measures it in its own font, is wider than
// the button. (A check box here answers with its own width, so the in-process test below measures those.)
std::vector<std::string> CutButtons(HWND window) {
    std::vector<HWND> buttons;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) {
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            const auto type = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE)) & BS_TYPEMASK;
            if (std::wstring(name) == WC_BUTTONW &&
                (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_RADIOBUTTON)) {
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&buttons));
    std::vector<std::string> cut;
    for (const HWND button : buttons) {
        SIZE ideal{};
        const TRemoteMemory remote(button, sizeof ideal);
        remote.Write(&ideal, sizeof ideal);
        SendMessageW(button, BCM_GETIDEALSIZE, 0, remote.Address());
        remote.Read(&ideal, sizeof ideal);
        if (ideal.cx == 0 || ideal.cx > ClientSize(button).cx) {
            cut.push_back(Narrow(WindowText(button)) + " needs " + std::to_string(ideal.cx) + " of " +
                          std::to_string(ClientSize(button).cx));
        }
    }
    return cut;
}

TEST_F(Desktop, OnAScreenOf144DpiTheWindowsStayAsLaidOutOrScaleOnceByTheSettingAndTheirCaptionsFit) {
    const TScreenDpi screen(144);
    const struct {
        const char* Name;
        const char* Settings;
        int Scaled; // over 2
    } cases[] = {{"without the setting", "", 2}, {"scaled to the screen", "[Viewer]\r\ndpi=0\r\n", 3}};
    SIZE laidOut{};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        scratch_.Write(L"program\\ies.ini", test.Settings);
        const std::wstring first = lamps_ + L"downlight.ies";
        TScript script;
        script.Then([&] { return CaptionIs(first); },
                    [&] {
                        const HWND main = FindMainWindow();
                        const SIZE size = ClientSize(main);
                        if (test.Scaled == 2) {
                            laidOut = size;
                        } else {
                            EXPECT_EQ(size.cx, MulDiv(laidOut.cx, test.Scaled, 2));
                            EXPECT_EQ(size.cy, MulDiv(laidOut.cy, test.Scaled, 2));
                        }
                        const HWND progress = FindProgressWindow(main);
                        ASSERT_NE(progress, nullptr) << "the progress window is made at start";
                        EXPECT_EQ(GetWindow(progress, GW_OWNER), main);
                        EXPECT_EQ(ClientSize(progress).cx, 300 * test.Scaled / 2);
                        EXPECT_EQ(ClientSize(progress).cy, 90 * test.Scaled / 2);
                        for (const HWND window : {main, FindProgramWindow(main, L"Render 2.0"),
                                                  FindProgramWindow(main, L"Save Photometric Diagram"), progress}) {
                            ASSERT_NE(window, nullptr);
                            EXPECT_EQ(CutButtons(window), std::vector<std::string>()) << Narrow(WindowText(window));
                        }
                    },
                    "the main window");
        ExpectCleanEnd(Run(Quoted(first), script));
    }

    // Labels and speed buttons are drawn by their parents and have no window that another program could measure: the
    // windows' own test measures every caption in the program's code, here on this screen, as laid out and scaled.
    // It is one suite of its own, not a shard of this one.
    std::wstring tests = L"Z:" CANDORIX_BUILD_DIR L"/tests/ui_tests.exe";
    std::replace(tests.begin(), tests.end(), L'/', L'\\');
    const wchar_t* const shardVariables[] = {L"GTEST_TOTAL_SHARDS", L"GTEST_SHARD_INDEX"};
    std::vector<std::wstring> shards;
    for (const wchar_t* name : shardVariables) {
        wchar_t value[32] = {};
        GetEnvironmentVariableW(name, value, 32);
        shards.emplace_back(value);
        SetEnvironmentVariableW(name, nullptr);
    }
    const TProgramRun run = RunCandorix(L"--gtest_filter=Settings/TCaptionFitTest.*", 90000, {}, {}, tests);
    for (std::size_t index = 0; index < shards.size(); ++index) {
        SetEnvironmentVariableW(shardVariables[index], shards[index].empty() ? nullptr : shards[index].c_str());
    }
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_NE(run.Output.find("[       OK ] Settings/TCaptionFitTest."), std::string::npos) << run.Output;
}

} // namespace

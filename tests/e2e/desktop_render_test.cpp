// The render window of the real program, worked with the keyboard and the mouse as a user does: a picture size typed
// into its box, and the render saved through the system's dialog, which has to come in front of the window that
// stays on top.

#include <windows.h>

#include "desktop_fixture.h"
#include "picture_headers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr wchar_t RenderTitle[] = L"Render 2.0";

// Keys as the keyboard sends them, to whichever window has the keyboard.
void SendKeys(const std::vector<WORD>& keys, bool shift = false) {
    std::vector<INPUT> input;
    const auto add = [&](WORD key, DWORD flags) {
        INPUT one{};
        one.type = INPUT_KEYBOARD;
        one.ki.wVk = key;
        one.ki.dwFlags = flags;
        input.push_back(one);
    };
    if (shift) {
        add(VK_SHIFT, 0);
    }
    for (const WORD key : keys) {
        add(key, 0);
        add(key, KEYEVENTF_KEYUP);
    }
    if (shift) {
        add(VK_SHIFT, KEYEVENTF_KEYUP);
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

// Characters typed as they are, also those that no key of the layout gives.
void TypeText(const std::wstring& text) {
    std::vector<INPUT> input;
    for (const wchar_t ch : text) {
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT one{};
            one.type = INPUT_KEYBOARD;
            one.ki.wScan = ch;
            one.ki.dwFlags = KEYEVENTF_UNICODE | up;
            input.push_back(one);
        }
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

POINT ScreenCentre(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The button's middle is its own on the screen, not covered by another window.
bool InView(HWND button) {
    const HWND shown = WindowFromPoint(ScreenCentre(button));
    return shown == button || IsChild(button, shown);
}

// Clicks a button of the diagram's strip: the n-th of its 26-pixel buttons above the diagram.
void ClickStripButton(int n) {
    const HWND window = FindMainWindow();
    RECT client{};
    GetClientRect(window, &client);
    const POINT point{2 + n * 28 + 13, client.bottom - 488 + 14};
    const HWND strip = ChildAt(window, point);
    POINT inStrip = point;
    MapWindowPoints(window, strip, &inStrip, 1);
    Click(strip, inStrip);
}

TEST_F(Desktop, TheRenderSizeStaysAsTypedAndTheSaveDialogComesInFrontOfTheRenderWindowReadyForTheName) {
    const std::wstring file = lamps_ + L"downlight.ies";
    struct TCase {
        bool CustomDialog;
        const wchar_t* Name;
    };
    for (const TCase test : {TCase{false, L"render plain"}, TCase{true, L"render with preview"}}) {
        SCOPED_TRACE(test.CustomDialog ? "the dialog with the preview" : "the plain dialog");
        scratch_.Write(L"program\\ies.ini", std::string("[GroupBoxExOther]\r\nCheckBoxCustomDialog=") +
                                                (test.CustomDialog ? "1" : "0") + "\r\n");
        const std::wstring target = lamps_ + test.Name;
        HWND render = nullptr;
        HWND size = nullptr;
        std::vector<std::wstring> typed;
        bool saveInView = false, cancelInView = false, overRender = false;
        std::wstring saved;
        TScript script;
        script.Then([&] { return CaptionIs(file); }, [&] { ClickStripButton(2); }, "the file");
        script.Then(
            [&] {
                render = FindTopWindow(RenderTitle);
                size = render != nullptr ? FindChild(render, L"Edit", L"1600") : nullptr;
                return size != nullptr;
            },
            [&] {
                // Into the size box, its number selected, as a click and Shift+Home leave it.
                SetForegroundWindow(render);
                Click(size, {30, 8});
            },
            "the render window");
        script.Then([&] { return GetForegroundWindow() == render; }, [&] { SendKeys({VK_END}); },
                    "the window in front");
        script.Then([] { return true; }, [&] { SendKeys({VK_HOME}, true); });
        // One key at a time, each once the box shows the one before.
        for (const wchar_t* key : {L"8", L"0", L"0"}) {
            script.Then([&] { return typed.empty() || WindowText(size) != typed.back(); },
                        [&, key] {
                            typed.push_back(WindowText(size));
                            TypeText(key);
                        },
                        "a key in the size box");
        }
        script.Then([&] { return WindowText(size) != typed.back(); },
                    [&] {
                        typed.push_back(WindowText(size));
                        // The window's Save button, a button of its own drawing right of the picture.
                        Click(render, {330, 282});
                    },
                    "the typed size");
        script.Then([&] { return FindSaveDialog() != nullptr && GetForegroundWindow() == FindSaveDialog(); },
                    [&] {
                        const HWND dialog = FindSaveDialog();
                        RECT dialogRect{};
                        GetWindowRect(dialog, &dialogRect);
                        overRender = PtInRect(&dialogRect, ScreenCentre(render)) != FALSE;
                        // The render window is not disabled by the dialog: dragged over its buttons, it must stay
                        // behind.
                        const POINT save = ScreenCentre(GetDlgItem(dialog, IDOK));
                        RECT rect{};
                        GetWindowRect(render, &rect);
                        SetWindowPos(render, nullptr, save.x - (rect.right - rect.left) / 2,
                                     save.y - (rect.bottom - rect.top) / 2, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    },
                    "the save dialog in front");
        script.Then(
            [&] {
                RECT rect{};
                GetWindowRect(render, &rect);
                return PtInRect(&rect, ScreenCentre(GetDlgItem(FindSaveDialog(), IDOK))) != FALSE;
            },
            [&] {
                const HWND dialog = FindSaveDialog();
                saveInView = InView(GetDlgItem(dialog, IDOK));
                cancelInView = InView(GetDlgItem(dialog, IDCANCEL));
                // The name typed over the suggested one, and Enter.
                SendKeys({VK_END});
                SendKeys({VK_HOME}, true);
                TypeText(target);
                SendKeys({VK_RETURN});
            },
            "the render window over the dialog's buttons");
        script.Then(
            [&] {
                for (const wchar_t* extension : {L".png", L".bmp"}) {
                    if (GetFileAttributesW((target + extension).c_str()) != INVALID_FILE_ATTRIBUTES) {
                        saved = std::wstring(test.Name) + extension;
                        return true;
                    }
                }
                return false;
            },
            {}, "the picture");
        script.Then(
            [&] {
                // The report of the save, when the program gives one.
                AcceptShellQuestion(FindMainWindow());
                return MessageBoxText().empty() && FindSaveDialog() == nullptr;
            },
            {}, "the dialogs closed");
        ExpectCleanEnd(Run(L"\"" + file + L"\"", script));

        EXPECT_EQ(typed, (std::vector<std::wstring>{L"1600", L"8", L"80", L"800"}));
        EXPECT_TRUE(saveInView) << "Save lies under another window";
        EXPECT_TRUE(cancelInView) << "Cancel lies under another window";
        if (test.CustomDialog) {
            EXPECT_TRUE(overRender) << "the dialog opens over the window it was called from";
        }
        ASSERT_FALSE(saved.empty());
        const TPictureHeader header = ReadPictureHeader(scratch_.Read(L"Lampen ЖЁ\\" + saved));
        EXPECT_EQ(header.Width, 800) << std::string(saved.begin(), saved.end());
        EXPECT_EQ(header.Height, 800);
    }
}

} // namespace

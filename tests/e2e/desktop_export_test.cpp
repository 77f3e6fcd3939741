// Pictures of several files at once, exported from the list's menu through the save window into a folder chosen in
// the system's folder dialog, where one of the pictures is there already.

#include <windows.h>

#include "desktop_fixture.h"
#include "picture_headers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr wchar_t ExportTitle[] = L"Save Photometric Diagram";

// The program's question, a window of its own with the answers as buttons.
HWND FindQuestion() {
    struct TSearch {
        HWND Found = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM data) {
            if (IsWindowVisible(window) && WindowText(window) == ExportTitle &&
                FindChild(window, L"Button", L"&Yes") != nullptr) {
                reinterpret_cast<TSearch*>(data)->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

TEST_F(Desktop, ExportsThePicturesOfSeveralFilesIntoAChosenFolderAndAsksBeforeReplacingOne) {
    struct TCase {
        const wchar_t* Answer;
        bool Replaced;
        const wchar_t* Summary;
    };
    const TCase cases[] = {
        {L"&Yes", true, L"3 file(s) processed successfully."},
        {L"&No", false, L"2 of 3 file(s) processed (1 skipped)."},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(Narrow(test.Answer));
        // The folder dialog of this system reaches the build's drive but not below the user's profile.
        const TScratchFolder destination(L"Z:" CANDORIX_BUILD_DIR);
        const std::string old = "not a picture yet";
        destination.Write(L"panel.bmp", old);
        // The export asks only when the save window's "overwrite without asking" is off; the pictures take the size
        // that the window saved.
        scratch_.Write(L"program\\ies.ini", "[Savepic]\r\nConfirmation=0\r\nSize=120\r\n");

        const std::wstring first = lamps_ + L"downlight.ies";
        std::wstring question;
        std::wstring summary;
        TScript script;
        script.Then([&] { return CaptionIs(first); },
                    [&] {
                        // The rows: the parent row, the folder "more", then downlight, panel and street light.
                        const HWND list = FindChildOfClass(FindMainWindow(), WC_LISTVIEWW);
                        SelectRows(list, 2, 4);
                        PressKey(list, VK_APPS);
                        // For several files the menu's first item is Export Image.
                        const HWND window = FindMainWindow();
                        PostMessageW(window, WM_KEYDOWN, VK_DOWN, 1);
                        PostMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
                    },
                    "the first file");
        // The save window previews the current file; its Save exports every selected one.
        script.Then(
            [&] {
                const HWND window = FindTopWindow(ExportTitle);
                return window != nullptr && FindChild(window, L"Button", L"Save") != nullptr;
            },
            [&] { PressButton(FindChild(FindTopWindow(ExportTitle), L"Button", L"Save")); }, "the save window");
        // The tree is walked again until it holds the folder; the dialog enables OK once the program accepts it.
        script.Then(
            [&] {
                const HWND dialog = FindSystemDialog(WC_TREEVIEWW);
                return dialog != nullptr && SelectFolderInDialog(dialog, destination.Path()) &&
                       IsWindowEnabled(GetDlgItem(dialog, IDOK));
            },
            [&] { PressButton(GetDlgItem(FindSystemDialog(WC_TREEVIEWW), IDOK)); }, "the folder in its dialog");
        script.Then([&] { return FindQuestion() != nullptr; },
                    [&] {
                        const HWND box = FindQuestion();
                        question = WindowText(FindChildOfClass(box, L"Static"));
                        PressButton(FindChild(box, L"Button", test.Answer));
                    },
                    "the question");
        script.Then([&] { return !(summary = MessageBoxText()).empty(); },
                    [&] { AcceptShellQuestion(FindMainWindow()); }, "the summary");
        script.Then([&] { return MessageBoxText().empty(); }, {}, "the summary closed");
        ExpectCleanEnd(Run(Quoted(first), script));

        EXPECT_EQ(question, destination.Path(L"panel.bmp") + L" already exists.\rDo you want to replace it?")
            << Narrow(question);
        EXPECT_EQ(summary, test.Summary) << Narrow(summary);
        for (const wchar_t* name : {L"downlight.bmp", L"panel.bmp", L"street_light.bmp"}) {
            SCOPED_TRACE(Narrow(name));
            const std::string bytes = destination.Read(name);
            if (!test.Replaced && std::wstring_view(name) == L"panel.bmp") {
                EXPECT_EQ(bytes, old);
                continue;
            }
            const TPictureHeader header = ReadPictureHeader(bytes);
            EXPECT_EQ(header.Format, "bmp");
            EXPECT_EQ(header.Width, 120);
            EXPECT_EQ(header.Height, 120);
        }
    }
}

} // namespace

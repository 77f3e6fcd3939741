// The desktop of the real program, driven as a user drives it: by its command line, by keys and clicks, and by a
// second start. A copy of the program runs from a scratch folder, so that its settings file stays there.

#include <windows.h>

#include "desktop_fixture.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The pixels of a window's part of the screen, to tell whether a picture changed.
std::vector<COLORREF> Pixels(HWND window, RECT client) {
    POINT origin{client.left, client.top};
    ClientToScreen(window, &origin);
    const HDC screen = GetDC(nullptr);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom - client.top; y += 3) {
        for (int x = 0; x < client.right - client.left; x += 3) {
            pixels.push_back(GetPixel(screen, origin.x + x, origin.y + y));
        }
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Alt and an arrow key as the keyboard sends them, so that the program sees Alt held.
void PressAltArrow(WORD arrow) {
    INPUT keys[4] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
    }
    keys[0].ki.wVk = VK_MENU;
    keys[1].ki.wVk = arrow;
    keys[1].ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    keys[2].ki.wVk = arrow;
    keys[2].ki.dwFlags = KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_MENU;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, keys, sizeof(INPUT));
}

TEST_F(Desktop, OpensAPathSelectsFilesAndMovesThePlane) {
    const std::wstring first = lamps_ + L"downlight.ies";
    HWND list = nullptr;
    std::vector<COLORREF> before;
    RECT diagram{};
    TScript script;
    script.Then([&] { return CaptionIs(first); }, {}, "the file of the command line");
    script.Then([&] { return (list = FindChildOfClass(FindMainWindow(), WC_LISTVIEWW)) != nullptr; },
                [&] {
                    SetForegroundWindow(FindMainWindow());
                    PressKey(list, VK_END);
                },
                "the list");
    // The rows are sorted by name: the EULUMDAT panel, then the street light.
    script.Then([&] { return CaptionIs(lamps_ + L"street_light.ies"); }, [&] { PressKey(list, VK_UP); },
                "the last row");
    script.Then([&] { return CaptionIs(lamps_ + L"panel.ldt"); },
                [&] {
                    // The plane slider lies in the strip above the diagram, at the bottom of the left column.
                    const HWND window = FindMainWindow();
                    RECT client{};
                    GetClientRect(window, &client);
                    const int imageTop = client.bottom - 488;
                    diagram = {0, imageTop + 30, 460, client.bottom};
                    before = Pixels(window, diagram);
                    const POINT sliderPoint{400, imageTop + 14};
                    const HWND slider = ChildAt(window, sliderPoint);
                    POINT inSlider = sliderPoint;
                    MapWindowPoints(window, slider, &inSlider, 1);
                    Click(slider, inSlider);
                    PressKey(slider, VK_RIGHT);
                },
                "the row above");
    script.Then([&] { return Pixels(FindMainWindow(), diagram) != before; }, {}, "another plane drawn");
    ExpectCleanEnd(Run(L"\"" + first + L"\"", script));
}

TEST_F(Desktop, ASecondStartHandsItsFileToTheFirstAndTheHistoryWalksBack) {
    const std::wstring first = lamps_ + L"street_light.ies";
    const std::wstring second = more_ + L"flood_type_b.ies";
    TProgramRun handedOver;
    TScript script;
    script.Then([&] { return CaptionIs(first); },
                [&] { handedOver = RunCandorix(L"\"" + second + L"\"", 60000, {}, {}, program_); }, "the first file");
    script.Then([&] { return CaptionIs(second); },
                [&] {
                    SetForegroundWindow(FindMainWindow());
                    FocusTree(FindChildOfClass(FindMainWindow(), WC_TREEVIEWW));
                },
                "the forwarded file");
    script.Then([&] { return GetForegroundWindow() == FindMainWindow(); }, [&] { PressAltArrow(VK_LEFT); },
                "the window in front");
    // Back in the first folder, the row that was selected there is selected again.
    script.Then([&] { return CaptionIs(first); },
                [&] {
                    FocusTree(FindChildOfClass(FindMainWindow(), WC_TREEVIEWW));
                    PressAltArrow(VK_RIGHT);
                },
                "back in the first folder");
    script.Then([&] { return CaptionIs(second); }, {}, "forward again");
    ExpectCleanEnd(Run(L"\"" + first + L"\"", script));
    ASSERT_TRUE(handedOver.Finished);
    EXPECT_EQ(handedOver.ExitCode, 0u);
}

TEST_F(Desktop, TheSettingsKeepTheLastFolderForTheNextStart) {
    const std::wstring file = more_ + L"flood_type_b.ies";
    TScript opened;
    opened.Then([&] { return CaptionIs(file); }, {}, "the file");
    ExpectCleanEnd(Run(L"\"" + file + L"\"", opened));
    ASSERT_TRUE(scratch_.Has(L"program\\ies.ini"));

    // Without a file the next start lists the folder again; the caption then names the folder.
    TScript reopened;
    reopened.Then([&] { return CaptionIs(more_.substr(0, more_.size() - 1)); }, {}, "the last folder");
    ExpectCleanEnd(Run(L"", reopened));
}

// The filter box: the one edit of the window that starts empty.
HWND FindFilterBox(HWND window) {
    struct TSearch {
        HWND Found = nullptr;
    } search;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            if (_wcsicmp(name, L"Edit") == 0 && IsWindowVisible(child) && WindowText(child).empty()) {
                reinterpret_cast<TSearch*>(data)->Found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

TEST_F(Desktop, AFileDeletedUnderAFilterLeavesTheOthersAndClearsTheView) {
    const std::wstring folder = lamps_.substr(0, lamps_.size() - 1);
    const std::wstring doomed = lamps_ + L"street_light.ies";
    HWND list = nullptr;
    TScript script;
    script.Then([&] { return CaptionIs(folder); }, {}, "the folder");
    script.Then([&] { return FindFilterBox(FindMainWindow()) != nullptr; },
                [&] {
                    SendMessageW(FindFilterBox(FindMainWindow()), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"street"));
                    list = FindChildOfClass(FindMainWindow(), WC_LISTVIEWW);
                    SetForegroundWindow(FindMainWindow());
                    PressKey(list, VK_END);
                },
                "the filter box");
    script.Then([&] { return CaptionIs(doomed); }, [&] { PressKey(list, VK_DELETE); }, "the one file the filter left");
    script.Then(
        [&] {
            // The shell may ask first; its question is answered as a user who meant it would.
            AcceptShellQuestion(FindMainWindow());
            return GetFileAttributesW(doomed.c_str()) == INVALID_FILE_ATTRIBUTES;
        },
        {}, "the file gone");
    script.Then([&] { return CaptionIs(folder); }, {}, "the view cleared");
    ExpectCleanEnd(Run(L"\"" + folder + L"\"", script));
    EXPECT_TRUE(scratch_.Has(L"Lampen ЖЁ\\downlight.ies"));
    EXPECT_TRUE(scratch_.Has(L"Lampen ЖЁ\\panel.ldt"));
    EXPECT_TRUE(scratch_.Has(L"Lampen ЖЁ\\more\\flood_type_b.ies"));
}

int FavouriteCount() {
    const HWND window = FindMainWindow();
    const HWND list = window != nullptr ? FindChildOfClass(window, L"ListBox") : nullptr;
    return list != nullptr ? static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)) : -1;
}

TEST_F(Desktop, AFavouriteFolderIsThereAgainAfterARestart) {
    const std::wstring folder = lamps_.substr(0, lamps_.size() - 1);
    TScript added;
    added.Then([&] { return CaptionIs(folder); },
               [&] {
                   // The box's "Add" button, pressed as its parent hears of it.
                   const HWND button = FindChild(FindMainWindow(), L"Button", L"Add");
                   PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                                reinterpret_cast<LPARAM>(button));
               },
               "the folder");
    added.Then([&] { return FavouriteCount() == 1; }, {}, "one favourite");
    ExpectCleanEnd(Run(L"\"" + folder + L"\"", added));
    EXPECT_NE(scratch_.Read(L"program\\ies.ini").find("folder0="), std::string::npos);

    TScript restarted;
    restarted.Then([&] { return CaptionIs(folder) && FavouriteCount() == 1; }, {}, "the favourite again");
    ExpectCleanEnd(Run(L"", restarted));
}

TEST_F(Desktop, ExportingAMixedSelectionToEulumdatWritesWhatItCanAndSaysWhatFailed) {
    scratch_.Write(L"Lampen ЖЁ\\broken.ies", "IESNA:LM-63-2002\r\n[MANUFAC]nothing more\r\n");
    const std::wstring first = lamps_ + L"downlight.ies";
    HWND list = nullptr;
    std::wstring report;
    TScript script;
    script.Then([&] { return CaptionIs(first); },
                [&] {
                    // The rows: the parent row, the folder "more", then broken, downlight, panel and street light.
                    list = FindChildOfClass(FindMainWindow(), WC_LISTVIEWW);
                    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
                    SelectRows(list, 2, rows - 1);
                    PressKey(list, VK_APPS);
                    // For several files the menu shows Export Image, Favorites, View, Arrange by, Refresh and Delete
                    // before the two exports.
                    const HWND window = FindMainWindow();
                    for (int step = 0; step < 7; ++step) {
                        PostMessageW(window, WM_KEYDOWN, VK_DOWN, 1);
                    }
                    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
                },
                "the first file");
    script.Then([&] { return !(report = MessageBoxText()).empty(); }, [&] { AcceptShellQuestion(FindMainWindow()); },
                "the report");
    script.Then([&] { return MessageBoxText().empty(); }, {}, "the report closed");
    ExpectCleanEnd(Run(L"\"" + first + L"\"", script));
    EXPECT_TRUE(scratch_.Has(L"Lampen ЖЁ\\downlight_IES.ldt"));
    EXPECT_TRUE(scratch_.Has(L"Lampen ЖЁ\\street_light_IES.ldt"));
    EXPECT_FALSE(scratch_.Has(L"Lampen ЖЁ\\broken_IES.ldt"));
    EXPECT_FALSE(scratch_.Has(L"Lampen ЖЁ\\panel_IES.ldt"));
    EXPECT_NE(report.find(L"failed"), std::wstring::npos) << std::string(report.begin(), report.end());
}

TEST_F(Desktop, APictureIsSavedThroughTheSaveWindowAndTheSystemDialog) {
    const std::wstring file = lamps_ + L"downlight.ies";
    // The file type chosen in the dialog gives the name its extension.
    const std::wstring target = lamps_ + L"saved diagram";
    std::wstring saved;
    const auto savedPicture = [&] {
        for (const wchar_t* extension : {L".bmp", L".png", L".jpg", L".emf"}) {
            if (GetFileAttributesW((target + extension).c_str()) != INVALID_FILE_ATTRIBUTES) {
                saved = std::wstring(L"saved diagram") + extension;
                return true;
            }
        }
        return false;
    };
    const std::wstring saveWindow = L"Save Photometric Diagram";
    TScript script;
    script.Then([&] { return CaptionIs(file); },
                [&] {
                    // The strip's Save button, the fifth of its 26-pixel buttons above the diagram.
                    const HWND window = FindMainWindow();
                    RECT client{};
                    GetClientRect(window, &client);
                    const POINT point{2 + 4 * 28 + 13, client.bottom - 488 + 14};
                    const HWND strip = ChildAt(window, point);
                    POINT inStrip = point;
                    MapWindowPoints(window, strip, &inStrip, 1);
                    Click(strip, inStrip);
                },
                "the file");
    script.Then([&] { return FindTopWindow(saveWindow) != nullptr; },
                [&] { PressButton(FindChild(FindTopWindow(saveWindow), L"Button", L"Save")); }, "the save window");
    script.Then([&] { return FindSaveDialog() != nullptr; },
                [&] {
                    const HWND dialog = FindSaveDialog();
                    SendMessageW(GetDlgItem(dialog, 1148), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
                    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                },
                "the system's dialog");
    script.Then(savedPicture, {}, "the picture");
    script.Then([&] { return !MessageBoxText().empty(); }, [&] { AcceptShellQuestion(FindMainWindow()); },
                "the report of the save");
    script.Then(
        [&] {
            if (const HWND window = FindTopWindow(saveWindow); window != nullptr && MessageBoxText().empty()) {
                PostMessageW(window, WM_CLOSE, 0, 0);
            }
            return FindTopWindow(saveWindow) == nullptr;
        },
        {}, "the save window closed");
    ExpectCleanEnd(Run(L"\"" + file + L"\"", script));
    const std::string bytes = scratch_.Read(L"Lampen ЖЁ\\" + saved);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_TRUE(bytes.starts_with("BM") || bytes.substr(1, 3) == "PNG" || bytes.starts_with("\xFF\xD8") ||
                bytes.substr(40, 4) == " EMF")
        << std::string(saved.begin(), saved.end());
}

// A made-up 3ds Max 2012 in the machine's registry, and its user folder in the user's local application data, both
// gone again at the end.
class TMadeUpMax {
public:
    explicit TMadeUpMax(const std::wstring& installDir) {
        Clear();
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Autodesk\\3dsMax\\14.0", 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr);
        const std::pair<const wchar_t*, std::wstring> values[] = {{L"Installdir", installDir}, {L"Language", L"409"}};
        for (const auto& [name, text] : values) {
            RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(key);
        wchar_t appData[MAX_PATH] = {};
        SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData);
        versionFolder_ = std::filesystem::path(appData) / L"Autodesk" / L"3dsMax" / L"2012 - 64bit";
        UserFolder = (versionFolder_ / L"enu").wstring();
        std::filesystem::create_directories(UserFolder);
        const std::string ini = "[Directories]\r\nInstallPath=" + std::string(installDir.begin(), installDir.end());
        const HANDLE file =
            CreateFileW((UserFolder + L"\\3dsmax.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, ini.data(), static_cast<DWORD>(ini.size()), &written, nullptr);
        CloseHandle(file);
    }
    ~TMadeUpMax() {
        Clear();
        std::error_code ignored;
        std::filesystem::remove_all(versionFolder_, ignored);
    }
    TMadeUpMax(const TMadeUpMax&) = delete;
    TMadeUpMax& operator=(const TMadeUpMax&) = delete;

    std::wstring UserFolder;

private:
    static void Clear() {
        for (const wchar_t* product : {L"SOFTWARE\\Autodesk\\3dsMax", L"SOFTWARE\\Autodesk\\3dsMaxDesign"}) {
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, product);
        }
    }

    std::filesystem::path versionFolder_;
};

// A child window with this text, of any class.
HWND FindChildWithText(HWND window, const std::wstring& text) {
    struct TSearch {
        const std::wstring* Text;
        HWND Found = nullptr;
    } search{&text};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) {
            auto& found = *reinterpret_cast<TSearch*>(data);
            if (WindowText(child) == *found.Text) {
                found.Found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

int ClientHeight(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom;
}

// The program may not remove the helper's old settings file, so it starts a second copy of itself with "runas",
// which Wine starts as it is; that copy fails at the same file and reports so to the window that waits for it.
TEST_F(Desktop, AHelperThatCannotBeInstalledHereGoesToAnElevatedCopyWhichReportsBack) {
    const std::wstring max = scratch_.MakeFolder(L"3ds Max 2012") + L"\\";
    const std::wstring locked = scratch_.Write(L"3ds Max 2012\\CandorixMAX.ini", "[server]\r\n");
    ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    const TMadeUpMax installation(max);
    const std::wstring folder = lamps_.substr(0, lamps_.size() - 1);
    const std::wstring chooserTitle = L"3ds Max Integration";
    HWND box = nullptr;
    int collapsed = 0;
    std::wstring report;
    TScript script;
    script.Then([&] { return CaptionIs(folder); },
                [&] {
                    // The folded box opens by a click on its caption bar.
                    box = FindChildWithText(FindMainWindow(), L"Integration");
                    collapsed = ClientHeight(box);
                    Click(box, {20, collapsed / 2});
                },
                "the folder");
    script.Then([&] { return ClientHeight(box) > collapsed; },
                // "Install Helper" stands on the second line, below the label "3dsmax:".
                [&] {
                    Click(box, {30, collapsed + 3 + 13 + 2 + 11});
                },
                "the Integration box open");
    script.Then([&] { return FindTopWindow(chooserTitle) != nullptr; },
                [&] { PressButton(FindChild(FindTopWindow(chooserTitle), L"Button", L"3ds Max 2012 (English)")); },
                "the chooser");
    script.Then([&] { return !(report = MessageBoxText()).empty(); }, [&] { AcceptShellQuestion(FindMainWindow()); },
                "the copy's report");
    script.Then([&] { return MessageBoxText().empty() && FindTopWindow(chooserTitle) == nullptr; }, {},
                "the report and the chooser closed");
    ExpectCleanEnd(Run(L"\"" + folder + L"\"", script));
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);

    // The text of the batch's code 11 comes only from the copy.
    const std::string text(report.begin(), report.end());
    EXPECT_NE(report.find(L"Destination file error."), std::wstring::npos) << text;
    EXPECT_NE(report.find(L"Close Candorix, right-click on it and select Run as administrator"), std::wstring::npos)
        << text;
    EXPECT_FALSE(scratch_.Has(L"3ds Max 2012\\plugcfg\\CandorixMAX.ini"));
}

} // namespace

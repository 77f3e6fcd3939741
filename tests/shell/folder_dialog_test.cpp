/*
 * Opens the shell's folder dialog and answers it from a callback given to TDialogDriver while the
 * browse call is still running. The callback waits for the dialog's tree to fill, notes the
 * selected caption and posts a click on OK or Cancel. The driver is built before the browse call,
 * and the captured results are checked only after Finish has succeeded.
 */
#include <windows.h>

#include "com_fixture.h"
#include "core/paths.h"
#include "dialog_driver.h"
#include "shell/folder_dialog.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Wine's folder dialog does not reach below the user's profile, so the folders go beside the build.
class TFolderDialogTest : public TComTest {
protected:
    void SetUp() override {
        TComTest::SetUp();
        // The process id keeps two runs in the same build directory apart, and make_preferred
        // turns the build path's forward slashes into backslashes.
        root_ =
            (std::filesystem::path(L"Z:" CANDORIX_BUILD_DIR) / (L"folders-" + std::to_wstring(GetCurrentProcessId())))
                .make_preferred();
        std::filesystem::create_directories(root_ / L"Lights" / L"Indoor");
        std::filesystem::create_directories(root_ / L"Empty");
        std::ofstream(root_ / L"Lights" / L"a.ies") << "IESNA91\r\n";
    }
    void TearDown() override {
        // The error code overload does not throw, so a folder that cannot be removed does not keep
        // the base class from its own TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        TComTest::TearDown();
    }
    std::wstring Folder(std::wstring_view name) const { return (root_ / name).native(); }

private:
    std::filesystem::path root_;
};

// Empty when nothing is selected or the item cannot be read, so a waiting caller can simply ask
// again.
std::wstring CaretText(HWND tree) {
    wchar_t text[MAX_PATH]{};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    if (item.hItem == nullptr || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
        return {};
    }
    return text;
}

// Wine's dialog walks a starting path only down to its drive, so the drive is where this dialog starts.
TEST_F(TFolderDialogTest, StartsInTheGivenFolderAndReturnsTheChosenOne) {
    const std::wstring drive = L"Z:\\";
    std::wstring startCaption;
    bool okAtStart = false;
    TDialogDriver driver([&](HWND dialog) {
        const HWND tree = FindDescendant(dialog, L"SysTreeView32");
        const HWND ok = GetDlgItem(dialog, IDOK);
        // The tree fills while the dialog runs, so the caption is read only once the drive is
        // selected.
        WaitFor([&] { return CaretText(tree).find(L"(Z:)") != std::wstring::npos; });
        startCaption = CaretText(tree);
        const LPARAM start = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        okAtStart = IsWindowEnabled(ok) != FALSE;
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, start);
        // Posted, not sent: the call returns at once and the callback does not sit inside it while
        // the dialog closes.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    });
    const auto onlyTheDrive = [&](const std::wstring& path) { return IncludeTrailingBackslashW(path) == drive; };
    std::wstring chosen;
    const bool picked =
        BrowseForFolder(nullptr, L"Where are the lights?", drive, onlyTheDrive, IDOK, true, true, chosen);
    ASSERT_TRUE(driver.Finish());
    EXPECT_NE(startCaption.find(L"(Z:)"), std::wstring::npos) << startCaption;
    EXPECT_TRUE(okAtStart);
    EXPECT_TRUE(picked);
    EXPECT_EQ(chosen, drive);
}

TEST_F(TFolderDialogTest, CancelGivesNoPathAndACallerCanTakeOverTheStart) {
    // Owns the list that request refers to, so it has to outlive the browse call.
    const TItemIdList start = PidlFromPath(Folder(L"Empty"));
    TBrowseForFolderStruct request;
    request.Title = L"Pick";
    request.NewStyle = true;
    request.InitialPidl = start.Get();
    int initialized = 0;
    // Adds the user data's 1 on BFFM_INITIALIZED, so a total of 1 shows both that the message came
    // once and that the pointer arrived. The result is false for that message alone.
    request.OnMessage = [&](HWND, UINT message, LPARAM, void* data) {
        initialized += message == BFFM_INITIALIZED ? *static_cast<int*>(data) : 0;
        return message != BFFM_INITIALIZED;
    };
    int step = 1;
    request.UserData = &step;
    std::wstring startCaption = L"(none)";
    TDialogDriver driver([&](HWND dialog) {
        const HWND tree = FindDescendant(dialog, L"SysTreeView32");
        WaitFor([&] { return SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0; });
        startCaption = CaretText(tree);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    });
    // Filled beforehand, so that the empty string below can only come from the call.
    std::wstring chosen = L"unchanged";
    EXPECT_FALSE(BrowseForFolderEx(request, chosen));
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(chosen, L"");
    EXPECT_EQ(initialized, 1);
    EXPECT_NE(startCaption, L"Empty") << "the caller's false keeps the dialog from going to the start";
}

} // namespace

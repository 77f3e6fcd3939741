/*
 * Checks that an icon put into several image lists lands at one common index in each of them.
 * PutAtOneIndex is first tried on private lists of uneven length; the fixture tests then look at
 * the system image lists and the indexes kept in State().Icons. The last test takes one stored
 * index away and runs a conversion, which has to make a new icon and give it to the row of the
 * converted file.
 */
#include <windows.h>

#include <commctrl.h>

#include "main_window_fixture.h"
#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/gdi_handles.h"
#include "ui/main/changed_icons.h"
#include "ui/main/conversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PutAtOneIndex, GivesEveryListTheIconAtTheSameIndexWhateverTheirLengths) {
    const TIconHandle icon(LoadIconW(nullptr, IDI_APPLICATION));
    // For 2, 5 and 4 images the common index is 5, the length of the longest list, and each list
    // ends with 6 images. The shorter lists must therefore be filled up before the icon goes in.
    const int lengths[][3] = {{0, 0, 0}, {2, 2, 2}, {2, 5, 4}, {5, 2, 0}};
    for (const auto& start : lengths) {
        SCOPED_TRACE(testing::Message() << start[0] << " " << start[1] << " " << start[2]);
        std::vector<TImageListHandle> lists;
        std::vector<TListIcon> put;
        int longest = 0;
        for (const int length : start) {
            // The width follows the number of lists made so far, so the three lists hold images
            // 16, 32 and 48 pixels wide.
            lists.emplace_back(
                ImageList_Create(16 * (1 + static_cast<int>(lists.size())), 16, ILC_COLOR32 | ILC_MASK, 0, 1));
            for (int image = 0; image < length; ++image) {
                ImageList_ReplaceIcon(lists.back().Get(), -1, icon.Get());
            }
            put.push_back({lists.back().Get(), icon.Get()});
            longest = std::max(longest, length);
        }
        const int index = PutAtOneIndex(put);
        EXPECT_EQ(index, longest);
        for (const TImageListHandle& list : lists) {
            EXPECT_EQ(ImageList_GetImageCount(list.Get()), index + 1);
        }
        // Put again at that index: the icons take their own place (0 stands for none made yet).
        if (index == 0) {
            continue;
        }
        EXPECT_EQ(PutAtOneIndex(put, index), index);
        for (const TImageListHandle& list : lists) {
            EXPECT_EQ(ImageList_GetImageCount(list.Get()), index + 1);
        }
    }
    // A null list cannot take an icon, so the whole call answers -1.
    EXPECT_EQ(PutAtOneIndex({{nullptr, icon.Get()}}), -1);
}

class TChangedIconsTest : public TMainWindowTest {};

TEST_F(TChangedIconsTest, EveryListThatTheFileListDrawsFromHoldsTheChangedIcons) {
    const TFileIcons& icons = State().Icons;
    for (const int changed : {icons.IesChangedIcon, icons.LdtChangedIcon}) {
        ASSERT_GE(changed, 1);
        for (const int size : {SHIL_SMALL, SHIL_LARGE, SHIL_EXTRALARGE}) {
            SCOPED_TRACE(size);
            EXPECT_LT(changed, ImageList_GetImageCount(GetSystemImageList(size)));
        }
    }
    EXPECT_NE(icons.IesChangedIcon, icons.LdtChangedIcon);
    // The shell's own lists stay in step, so that the icons it adds later mean one picture in each of them.
    SHFILEINFOW info{};
    SHGetFileInfoW(Scratch.Path().c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX);
    // The small list gives the length that the four other system lists must match.
    const int length = ImageList_GetImageCount(GetSystemImageList(SHIL_SMALL));
    for (const int size : {SHIL_LARGE, SHIL_EXTRALARGE, SHIL_SYSSMALL, SHIL_JUMBO}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(ImageList_GetImageCount(GetSystemImageList(size)), length);
    }
}

TEST_F(TChangedIconsTest, AConvertedFileWithoutAChangedIconYetGetsOneFromItself) {
    Scratch.Write(L"panel.ldt", FileBytes(SamplePath(L"panel.ldt")));
    State().List.Clear();
    ListScratchFiles();
    // With -1 stored there is no changed icon for IES files, so the conversion has to make one.
    State().Icons.IesChangedIcon = -1;
    // The report goes to an empty function; the test judges the conversion by its icon and its new
    // row.
    Window->Parts().Conversions->ShowReport = [](const std::wstring&, const std::wstring&) {};
    View().SetItemIndex(RowOf(L"panel.ldt"));
    Window->Parts().Conversions->miConvertToClick(TFileKind::Ies);

    const int changed = State().Icons.IesChangedIcon;
    ASSERT_GE(changed, 1);
    for (const int size : {SHIL_SMALL, SHIL_LARGE, SHIL_EXTRALARGE}) {
        EXPECT_LT(changed, ImageList_GetImageCount(GetSystemImageList(size)));
    }
    // The converted file carries its old extension in its name: panel.ldt becomes panel_LDT.ies.
    const int row = RowOf(L"panel_LDT.ies");
    ASSERT_GE(row, 0);
    EXPECT_EQ(State().List.Item(row).SysIcon, changed);
    EXPECT_EQ(State().List.Item(row).ImageIndex, 3);
}

} // namespace

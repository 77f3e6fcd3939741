/*
 * Drives a popup menu in the two ways a user reaches its items: by shortcut keys while the form
 * has the focus, and by opening it and choosing with the keyboard. Both ways end in the item's
 * OnClick, which logs the caption, so the log shows which items fired and in what order.
 */
#include "toolkit/edit.h"
#include "toolkit/popup_menu.h"
#include "toolkit/threads.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using TPopupMenuTest = TWindowTest;

TEST_F(TPopupMenuTest, ChosenItemsAndShortcutsClickTheirItems) {
    TEdit& edit = Form->Make<TEdit>();
    edit.SetBounds(10, 10, 100, 22);
    TPopupMenu menu(Form.get());
    const TImageListHandle images(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0));
    ImageList_AddIcon(images.Get(), LoadIconW(nullptr, IDI_INFORMATION));
    menu.Images = images.Get();
    std::vector<std::wstring> clicked;
    const auto log = [&](TMenuItem& item) { clicked.push_back(item.Caption); };
    TMenuItem& copy = menu.Items().Add(L"Copy");
    copy.ShortCut = {'C', TShiftState::Ctrl};
    copy.ImageIndex = 0;
    copy.OnClick = log;
    menu.Items().Add(L"-");
    TMenuItem& off = menu.Items().Add(L"Disabled");
    off.Enabled = false;
    off.ShortCut = {VK_F5, TShiftState::None};
    off.OnClick = log;
    TMenuItem& sub = menu.Items().Add(L"More");
    TMenuItem& deep = sub.Add(L"Deep");
    deep.ShortCut = {'D', TShiftState::Ctrl | TShiftState::Shift};
    deep.OnClick = log;
    int popups = 0;
    menu.OnPopup = [&](TPopupMenu&) { ++popups; };
    ShowForm();
    edit.SetFocus();

    // Ctrl alone: Ctrl+Shift+C is not the shortcut.
    PressKey('C', {VK_CONTROL, VK_SHIFT});
    PressKey('C', {VK_CONTROL});
    PressKey(VK_F5);
    PressKey('D', {VK_CONTROL, VK_SHIFT});
    // F5 belongs to a disabled item and leaves no entry, while the shortcut of an item inside a
    // submenu works without the submenu being opened.
    EXPECT_EQ(clicked, (std::vector<std::wstring>{L"Copy", L"Deep"}));
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(ShortCutText(deep.ShortCut), L"Ctrl+Shift+D");

    // Opened: the first item is chosen by keys while the menu runs its own loop.
    clicked.clear();
    std::atomic<HMENU> handle = nullptr;
    // Popup does not return until the menu closes, so the keys must come from a second thread. It
    // polls for the menu's handle, then gives the menu a moment to start taking keys.
    TThread driver([&](TThread& self) {
        while (!self.Terminated() && (handle = menu.Handle()) == nullptr) {
            Sleep(20);
        }
        Sleep(100);
        TypeKeys({VK_DOWN, VK_RETURN});
    });
    driver.Start();
    const POINT at = Form->ClientToScreen({50, 100});
    menu.Popup(at.x, at.y);
    // Ends the polling if no handle ever appeared; otherwise the wait below would not finish.
    driver.Terminate();
    driver.WaitFor();
    EXPECT_EQ(popups, 1);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(clicked, std::vector<std::wstring>{L"Copy"});
}

} // namespace

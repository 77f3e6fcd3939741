#pragma once

#include <windows.h>

#include "shell/com_fixture.h"
#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/list_view.h"
#include "toolkit/window_driver.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// A shown main window beside a scratch folder; an error that the window reports fails the test.
class TMainWindowTest : public TComTest {
protected:
    void SetUp() override {
        TComTest::SetUp();
        Application().OnException = [this](std::exception_ptr error) {
            Errors.push_back(TApplication::ExceptionText(error));
        };
        Window = ShowWindow();
        ASSERT_TRUE(Activated()) << "the window did not become active";
        AfterShow();
    }

    void TearDown() override {
        Window.reset();
        Application().OnException = nullptr;
        PumpPending();
        TComTest::TearDown();
        EXPECT_THAT(Errors, testing::IsEmpty());
    }

    // What a fixture does to a new window before it shows, and once the first one is active.
    virtual void BeforeShow(TMainWindow&) {}
    virtual void AfterShow() {}

    // A new main window, shown.
    TFormPtr<TMainWindow> ShowWindow() {
        TFormPtr<TMainWindow> window = CreateForm<TMainWindow>();
        BeforeShow(*window);
        window->Show();
        return window;
    }
    bool Activated() {
        return PumpUntil([&] { return Window->Active(); });
    }

    TMainState& State() const { return Window->State(); }
    TListView& View() const { return Window->FolderListView(); }

    // The scratch folder's files listed after the rows already there, sorted by name.
    void ListScratchFiles() {
        const TItemIdList pidl = PidlFromPath(Scratch.Path());
        ASSERT_TRUE(pidl);
        Window->Passes().FillFileList(pidl.Get());
        Window->Passes().SortFileList(1);
    }

    // The row of a caption: -1 when there is none, which RowOf counts as a failure.
    int FindRow(const std::wstring& name) {
        for (int index = 0; index < State().List.Count(); ++index) {
            if (State().List.Item(index).WideName == name) {
                return index;
            }
        }
        return -1;
    }
    int RowOf(const std::wstring& name) {
        const int row = FindRow(name);
        if (row < 0) {
            ADD_FAILURE() << "no row for the name";
        }
        return row;
    }

    const TScratchFolder Scratch;
    TFormPtr<TMainWindow> Window;
    std::vector<std::wstring> Errors;
};

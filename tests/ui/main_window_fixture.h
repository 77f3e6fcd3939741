#pragma once

#include <windows.h>

#include "shell/com_fixture.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/list_view.h"
#include "toolkit/window_driver.h"
#include "ui/main/main_window.h"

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
        Window = CreateForm<TMainWindow>();
        Window->Show();
        ASSERT_TRUE(PumpUntil([&] { return Window->Active(); }));
    }

    void TearDown() override {
        Window.reset();
        Application().OnException = nullptr;
        PumpPending();
        TComTest::TearDown();
        EXPECT_TRUE(Errors.empty());
    }

    TMainState& State() { return Window->State(); }
    TListView& View() { return Window->FolderListView(); }

    int RowOf(const std::wstring& name) {
        for (int index = 0; index < State().List.Count(); ++index) {
            if (State().List.Item(index).WideName == name) {
                return index;
            }
        }
        ADD_FAILURE() << "no row for the name";
        return -1;
    }

    const TScratchFolder Scratch;
    TFormPtr<TMainWindow> Window;
    std::vector<std::wstring> Errors;
};

#pragma once

#include <windows.h>

#include "shell/item_id_lists.h"

#include <gtest/gtest.h>
#include <objbase.h>

// The shell's objects live in a COM apartment of the test's thread, and the desktop folder goes before it ends.
class TComTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override {
        ReleaseDesktopFolder();
        CoUninitialize();
    }
};

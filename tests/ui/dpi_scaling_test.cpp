#include <windows.h>

#include "shell/com_fixture.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/list_box.h"
#include "toolkit/panel.h"
#include "toolkit/window_driver.h"
#include "ui/main/dpi_scaling.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

namespace {

class TDpiScalingTest : public TComTest {
protected:
    void SetUp() override {
        TComTest::SetUp();
        Window = CreateForm<TMainWindow>();
        Window->Show();
        ASSERT_TRUE(PumpUntil([&] { return Window->Active(); }));
        // A window of the program's kind beside the main one, laid out at 96 dpi.
        Other = CreateForm<TForm>();
        Other->SetFont(TFontSpec{.Height = PointsHeight(8)});
        Other->SetClientSize(300, 200);
        Placed = &Other->Make<TPanel>();
        Placed->SetBounds(10, 20, 50, 30);
        Corner = &Other->Make<TPanel>();
        Corner->SetBounds(200, 150, 40, 20);
        Corner->SetAnchors({.Left = false, .Top = false, .Right = true, .Bottom = true});
        Filled = &Other->Make<TPanel>();
        Filled->SetAlign(TAlign::Client);
        Filled->SendToBack();
        Lines = &Other->Make<TListBox>();
        Lines->SetBounds(0, 0, 80, 60);
        Lines->SetFont(TFontSpec{.Height = PointsHeight(10)});
        Lines->SetItemHeight(14);
    }

    void TearDown() override {
        Other.reset();
        Window.reset();
        PumpPending();
        TComTest::TearDown();
    }

    void ApplySetting(int dpi) {
        Window->State().DpiSetting = dpi;
        Window->Parts().Dpi->ApplyDpiSetting();
    }

    TFormPtr<TMainWindow> Window;
    TFormPtr<TForm> Other;
    TPanel* Placed = nullptr;
    TPanel* Corner = nullptr;
    TPanel* Filled = nullptr;
    TListBox* Lines = nullptr;
};

TEST_F(TDpiScalingTest, ANegativeSettingOr96LeavesEveryWindowAsLaidOut) {
    const int mainWidth = Window->ClientWidth();
    for (const int setting : {-1, -5, 96}) {
        SCOPED_TRACE(setting);
        ApplySetting(setting);
        EXPECT_EQ(Window->ClientWidth(), mainWidth);
        EXPECT_EQ(Other->ClientWidth(), 300);
        EXPECT_EQ(Placed->Bounds(), (TBounds{10, 20, 50, 30}));
        EXPECT_EQ(Window->State().ThumbSize, 100);
    }
}

TEST_F(TDpiScalingTest, ASettingScalesEveryWindowByItOver96) {
    const int mainWidth = Window->ClientWidth();
    const int mainHeight = Window->ClientHeight();
    ApplySetting(144);

    EXPECT_EQ(Window->ClientWidth(), MulDiv(mainWidth, 144, 96));
    EXPECT_EQ(Window->ClientHeight(), MulDiv(mainHeight, 144, 96));
    EXPECT_EQ(Other->ClientWidth(), 450);
    EXPECT_EQ(Other->ClientHeight(), 300);
    EXPECT_EQ(Other->Font().Height, -17);
    // Left and top anchored: moved and sized by 3/2.
    EXPECT_EQ(Placed->Bounds(), (TBounds{15, 30, 75, 45}));
    // Right and bottom anchored: the same distance to the window's right and bottom edges, its size kept.
    EXPECT_EQ(Other->ClientWidth() - Corner->Bounds().Right(), 60);
    EXPECT_EQ(Other->ClientHeight() - Corner->Bounds().Bottom(), 30);
    EXPECT_EQ(Corner->Width(), 40);
    // Aligned to the client area: it follows the window.
    EXPECT_EQ(Filled->Width(), 450);
    // A font of its own grows; a font taken from the window is the window's.
    EXPECT_EQ(Lines->Font().Height, -20);
    EXPECT_EQ(Placed->Font().Height, -17);
    EXPECT_EQ(Lines->ItemHeight(), 21);
    EXPECT_EQ(Window->State().ThumbSize, 150);
    EXPECT_EQ(Window->State().List.Surface().Width(), 300);
}

} // namespace

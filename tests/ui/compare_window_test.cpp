#include "support/narrow_text.h"
#include "support/sample_records.h"
#include "toolkit/application.h"
#include "toolkit/window_driver.h"
#include "ui/compare_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TCompareWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Application().OnException = [this](std::exception_ptr error) {
            Errors.push_back(TApplication::ExceptionText(error));
        };
        Current = LoadSample(L"street_light.ies");
        TCompareWindowLinks links;
        links.CurrentRecord = [this]() -> const tIES& { return Current; };
        links.FocusedCaption = [this] { return Caption; };
        links.PlaneIndex = [this] { return Plane; };
        links.Draw = [this](HDC dc, int width, int height, const tIES& ies, std::int32_t flags, int plane) {
            Draws.push_back({dc != nullptr, width, height, ies.Lumens, ies.NumH, flags, plane});
            return 0;
        };
        links.DiagramWidth = [] { return 260; };
        Window = CreateForm<TCompareWin>(std::move(links));
    }

    void TearDown() override {
        Window.reset();
        Application().OnException = nullptr;
        PumpPending();
        EXPECT_TRUE(Errors.empty()) << Narrow(Errors.front());
    }

    void ShowAndWaitForADraw() {
        Draws.clear();
        ShowOrRefreshCompareWindow(*Window);
        ASSERT_TRUE(PumpUntil([&] { return !Draws.empty(); })) << "the window drew nothing";
    }

    // A fresh paint, and what it drew.
    struct TDraw {
        bool HasDc;
        int Width, Height;
        double Lumens;
        int NumH;
        std::int32_t Flags;
        int Plane;
    };
    TDraw Repainted() {
        Draws.clear();
        Window->Invalidate();
        EXPECT_TRUE(PumpUntil([&] { return !Draws.empty(); })) << "no repaint";
        return Draws.empty() ? TDraw{} : Draws.back();
    }

    tIES Current;
    std::wstring Caption = L"street_light.ies";
    int Plane = 0;
    std::vector<TDraw> Draws;
    TFormPtr<TCompareWin> Window;
    std::vector<std::wstring> Errors;
};

TEST_F(TCompareWindowTest, KeepsTheRecordItTookUntilShownAgain) {
    EXPECT_EQ(Window->Caption(), L"CompareWin");
    Plane = 4;
    ShowAndWaitForADraw();
    EXPECT_EQ(Window->Caption(), L"street_light.ies");
    const TDraw first = Repainted();
    EXPECT_TRUE(first.HasDc);
    EXPECT_EQ(first.Flags, 35);
    EXPECT_EQ(first.NumH, Current.NumH);
    EXPECT_EQ(first.Plane, 4);
    // A square of the client height.
    EXPECT_EQ(first.Width, Window->ClientHeight());
    EXPECT_EQ(first.Height, Window->ClientHeight());

    // The main window moves on to another file: the window keeps its own copy.
    const double streetLumens = Current.Lumens;
    Current = LoadSample(L"direct_indirect.ies");
    Caption.clear();
    const TDraw kept = Repainted();
    EXPECT_EQ(kept.Lumens, streetLumens);
    EXPECT_EQ(kept.NumH, LoadSample(L"street_light.ies").NumH);

    // Chosen again while open, it takes the new file and keeps its caption when no row is focused.
    ShowAndWaitForADraw();
    EXPECT_EQ(Draws.back().NumH, Current.NumH);
    EXPECT_EQ(Window->Caption(), L"street_light.ies");
}

TEST_F(TCompareWindowTest, DrawsAtTheMainWindowsPlaneOrItsOwnZeroPlaneWhenItLacksIt) {
    Current = LoadSample(L"direct_indirect.ies");
    Plane = 3;
    ShowAndWaitForADraw();
    EXPECT_EQ(Repainted().Plane, 3);

    // The main window turns to a plane that the kept file does not have.
    Plane = 12;
    EXPECT_EQ(Repainted().Plane, IndexOfZeroHPlane(Window->Record()));
    Plane = -1;
    EXPECT_EQ(Repainted().Plane, IndexOfZeroHPlane(Window->Record()));

    Current = LoadSample(L"downlight.ies");
    Plane = 2;
    ShowAndWaitForADraw();
    EXPECT_EQ(Repainted().Plane, IndexOfZeroHPlane(Current));
}

TEST_F(TCompareWindowTest, TheClientAreaStaysSquare) {
    ShowAndWaitForADraw();
    const int dw = Window->Width() - Window->ClientWidth();
    const int dh = Window->Height() - Window->ClientHeight();
    // A corner to a client of 300 x 200 gives 300 x 300.
    Window->SetBounds(Window->Left(), Window->Top(), dw + 300, dh + 200);
    EXPECT_EQ(Window->ClientWidth(), 300);
    EXPECT_EQ(Window->ClientHeight(), 300);
    // One edge alone changes nothing.
    Window->SetBounds(Window->Left(), Window->Top(), dw + 340, Window->Height());
    EXPECT_EQ(Window->ClientWidth(), 300);
    // Too small is refused.
    Window->SetBounds(Window->Left(), Window->Top(), dw + 90, dh + 80);
    EXPECT_EQ(Window->ClientWidth(), 300);

    // A double click takes the main diagram's width.
    ClickMouse(CentreOf(*Window), TMouseButton::Left, {}, true);
    EXPECT_TRUE(PumpUntil([&] { return Window->ClientWidth() == 260; })) << Window->ClientWidth();
    EXPECT_EQ(Window->ClientHeight(), 260);
}

} // namespace

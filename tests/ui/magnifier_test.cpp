#include "controls/slider.h"
#include "core/win/shared_state.h"
#include "diagram_window_fixture.h"
#include "pictures/picture_pipeline.h"
#include "pictures/polar_diagram.h"
#include "support/narrow_text.h"
#include "support/sample_records.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/paint_box.h"
#include "toolkit/track_bar.h"
#include "toolkit/window_driver.h"
#include "ui/main/diagram_view.h"
#include "ui/main/magnifier.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A top-down 32-bit copy of a DC's square, compared without alpha.
std::vector<std::uint32_t> Grab(HDC source, int x, int y, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    std::uint32_t* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    std::vector<std::uint32_t> pixels(bits, bits + width * height);
    for (auto& pixel : pixels) {
        pixel &= 0xFFFFFF;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

class TMagnifierTest : public TDiagramWindowTest {
protected:
    void AfterShow() override {
        TDiagramWindowTest::AfterShow();
        State().FormReady = true;
        // Plain pixels: the curve keeps its own colour and the lens's copies can be compared exactly.
        State().Options.AntiAlias = false;
        CurrentIes = LoadSample(L"street_light.ies");
        State().CurrentFilePath = L"Z:\\street_light.ies";
        Window->TrackBarDegree().SetMin(0);
        Window->TrackBarDegree().SetMax(std::max<int>(0, CurrentIes.NumH - 1));
        Window->TrackBarDegree().SetPosition(0);
        Window->Diagram().RedrawPreview();
        ASSERT_NE(PictureSnapshot, nullptr);
    }

    TMagnifier& Lens() const { return *Window->Parts().Magnifier; }
    TPaintBox& PaintBox() const { return Window->PaintBox(); }
    int Side() const { return PaintBox().ClientWidth(); }
    template <typename T = TCheckBox>
    T& Named(const wchar_t* name) const {
        T* control = Window->Find<T>(name);
        EXPECT_NE(control, nullptr) << Narrow(name);
        return *control;
    }

    std::vector<std::uint32_t> Shown(int x, int y, int width, int height) const {
        const auto canvas = PaintBox().Canvas();
        return Grab(canvas.Get(), x, y, width, height);
    }
    std::vector<std::uint32_t> Snapshot(int x, int y, int width, int height) const {
        return Grab(PictureSnapshot->GetDC(), x, y, width, height);
    }
};

TEST(ReadoutAtTest, AnglesRunFromStraightDownAndTheDistanceScalesToTheFullRadius) {
    struct TCase {
        int X, Y;
        double Intensity;
        int Degree;
    };
    // A picture of side 220: the centre at 110, the full radius 100 pixels for a value of 500.
    const TCase cases[] = {
        {110, 110, 0, 0},    {110, 210, 500, 0},  {210, 110, 500, 90}, {10, 110, 500, -90},
        {110, 60, 250, 180}, {160, 160, 354, 45}, {111, 110, 5, 90},
    };
    for (const TCase& c : cases) {
        const TReadout readout = ReadoutAt(c.X, c.Y, 110, 10, 500);
        EXPECT_EQ(readout.Intensity, c.Intensity) << c.X << "," << c.Y;
        EXPECT_EQ(readout.Degree, c.Degree) << c.X << "," << c.Y;
    }
    // Before any diagram the scale is 0 and every point reads 0.
    EXPECT_EQ(ReadoutAt(200, 20, 110, 10, 0).Intensity, 0);
}

TEST_F(TMagnifierTest, TheReadoutOnTheDrawnCurveGivesTheRecordsIntensityInThatDirection) {
    const tIES& ies = CurrentIes;
    double largest = 0;
    for (const auto& plane : ies.Candela) {
        largest = std::max(largest, *std::max_element(plane.begin(), plane.end()));
    }
    // Absolute values are on: the shown value is the table's times its flux multiplier.
    ASSERT_TRUE(Named(L"CheckBoxAbsValues").Checked());
    const int half = Side() / 2;
    const double radius = half - 10;
    const auto snapshot = Snapshot(0, 0, Side(), Side());
    // Points of the 0 degree plane, which the diagram draws to the right of the centre.
    for (const std::size_t v : {std::size_t{2}, std::size_t{6}, std::size_t{9}, std::size_t{15}}) {
        const double gamma = ies.VAngles[v];
        const double candela = ies.Candela[0][v];
        const double rho = candela / largest * radius;
        const int x = half + static_cast<int>(std::lround(rho * std::sin(gamma * std::numbers::pi / 180)));
        const int y = half + static_cast<int>(std::lround(rho * std::cos(gamma * std::numbers::pi / 180)));
        bool onCurve = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                onCurve = onCurve || snapshot[(y + dy) * Side() + x + dx] == 0xFF0000;
            }
        }
        EXPECT_TRUE(onCurve) << "no curve drawn at " << gamma << " degrees";
        const TReadout readout = Lens().ReadoutAtPaintBox(x, y);
        // One pixel of distance is worth largest / radius.
        EXPECT_NEAR(readout.Intensity, candela * ies.FluxMult, largest * ies.FluxMult / radius) << gamma;
        EXPECT_NEAR(readout.Degree, gamma, 1) << gamma;
    }
}

TEST_F(TMagnifierTest, OtherPicturesLeaveTheReadoutsScaleAlone) {
    const int x = Side() / 2 + 40;
    const int y = Side() / 2 + 70;
    const TReadout before = Lens().ReadoutAtPaintBox(x, y);
    ASSERT_GT(before.Intensity, 0);
    const tIES other = LoadSample(L"flood_type_b.ies");
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 300);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const double published = DiagramMaxValue;
    Window->Diagram().DrawPreview(dc, 300, 300, other, dfBackground | dfDiagram);
    // The trap is real: the program-wide value now belongs to the other picture.
    EXPECT_NE(DiagramMaxValue.load(), published);
    Window->Diagram().DrawPreview(dc, 100, 100, other, dfBackground | dfDiagram | dfThumbnail);
    Window->Diagram().DrawPreview(dc, 300, 300, other, dfBackground | dfDiagram | dfExport);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    const TReadout after = Lens().ReadoutAtPaintBox(x, y);
    EXPECT_EQ(after.Intensity, before.Intensity);
    EXPECT_EQ(after.Degree, before.Degree);
}

// The read-out goes by the values that the picture on the paint box published, not by the record behind it: while
// another file is current but its picture has not replaced the old one (its redraw turned away), the read-out
// still matches the old picture, and the new picture brings its own values.
TEST_F(TMagnifierTest, TheReadoutGoesByThePictureThatThePaintBoxShows) {
    const int x = Side() / 2 + 40;
    const int y = Side() / 2 + 70;
    const TReadout shown = Lens().ReadoutAtPaintBox(x, y);
    ASSERT_GT(shown.Intensity, 0);
    const tIES street = CurrentIes;
    CurrentIes = LoadSample(L"flood_type_b.ies");
    EXPECT_EQ(Lens().ReadoutAtPaintBox(x, y).Intensity, shown.Intensity);

    Window->Diagram().RedrawPreview();
    const TReadout redrawn = Lens().ReadoutAtPaintBox(x, y);
    EXPECT_NE(redrawn.Intensity, shown.Intensity);
    EXPECT_EQ(redrawn.Intensity, ReadoutAt(x, y, Side() / 2, DiagramMargin, DiagramMaxValue).Intensity);
    CurrentIes = street;
}

TEST_F(TMagnifierTest, TheLensSwitchRadiusAndRefractionChangeWhatIsDrawn) {
    auto& on = Named(L"CheckBoxOn");
    auto& fly = Named(L"CheckBoxFly");
    auto& plus = Named(L"CheckBoxPlus");
    auto& r = Named<TTrackBar>(L"TrackBarR");
    auto& k = Named<TTrackBar>(L"TrackBarK");
    fly.SetChecked(false);
    EXPECT_FALSE(Named<TTrackBar>(L"TrackBarAlpha").Enabled());
    // A point on the curves, where the lens has something to bend.
    const int x = Side() / 2 + 20;
    const int y = Side() / 2 + 60;
    constexpr int big = 64;
    const int left = x - big;
    const int top = y - big;
    const auto plain = Snapshot(left, top, 2 * big, 2 * big);
    const auto lensAt = [&] {
        PaintBox().Repaint();
        Lens().ShowReadout(x, y);
        return Shown(left, top, 2 * big, 2 * big);
    };
    // Off, nothing but the diagram.
    EXPECT_EQ(lensAt(), plain);
    EXPECT_FALSE(r.Enabled());

    on.SetChecked(true);
    EXPECT_TRUE(r.Enabled() && k.Enabled() && plus.Enabled());
    r.SetPosition(32);
    k.SetPosition(0);
    // Without refraction the lens shows the diagram unchanged inside its black outline.
    const auto flat = lensAt();
    int changed = 0;
    for (int j = 0; j < 2 * big; ++j) {
        for (int i = 0; i < 2 * big; ++i) {
            const double d = std::hypot(i - big, j - big);
            const std::size_t at = static_cast<std::size_t>(j * 2 * big + i);
            if (flat[at] != plain[at]) {
                ++changed;
                EXPECT_EQ(flat[at], 0u) << "not the outline at " << i << "," << j;
                EXPECT_NEAR(d, 32, 2) << "changed away from the outline at " << i << "," << j;
            }
        }
    }
    EXPECT_GT(changed, 100);

    k.SetPosition(80);
    const auto magnified = lensAt();
    EXPECT_NE(magnified, flat);
    plus.SetChecked(false);
    const auto reduced = lensAt();
    EXPECT_NE(reduced, magnified);
    plus.SetChecked(true);
    // A larger lens reaches farther from the pointer.
    const auto farOut = [&](const std::vector<std::uint32_t>& pixels) {
        int count = 0;
        for (int j = 0; j < 2 * big; ++j) {
            for (int i = 0; i < 2 * big; ++i) {
                const std::size_t at = static_cast<std::size_t>(j * 2 * big + i);
                count += std::hypot(i - big, j - big) > 40 && pixels[at] != plain[at];
            }
        }
        return count;
    };
    EXPECT_EQ(farOut(magnified), 0);
    r.SetPosition(60);
    EXPECT_GT(farOut(lensAt()), 0);

    // Switching the lens off takes it away at once.
    on.SetChecked(false);
    EXPECT_EQ(Shown(left, top, 2 * big, 2 * big), plain);
}

TEST_F(TMagnifierTest, TheFlyWindowFollowsThePointerAndStaysInsideThePaintBox) {
    Named(L"CheckBoxOn").SetChecked(false);
    Named(L"CheckBoxFly").SetChecked(true);
    const int side = Side();
    PaintBox().Repaint();
    const auto plain = Shown(0, 0, side, side);
    // Near the bottom right corner the box moves to end at the edges.
    Lens().ShowReadout(side - 5, side - 5);
    const auto shown = Shown(0, 0, side, side);
    EXPECT_NE(shown, plain);
    EXPECT_NE(shown[(side - 3) * side + side - 30], plain[(side - 3) * side + side - 30]);
    EXPECT_EQ(Lens().PreviousPosition().x, side - 5);
    // With both overlays off nothing is drawn.
    Named(L"CheckBoxFly").SetChecked(false);
    PaintBox().Repaint();
    Lens().ShowReadout(side / 2, side / 2);
    EXPECT_EQ(Shown(0, 0, side, side), plain);
}

TEST_F(TMagnifierTest, AltDragsSetRadiusAndRefractionOnlyWithTheLensOn) {
    using S = TShiftState;
    auto& r = Named<TTrackBar>(L"TrackBarR");
    auto& k = Named<TTrackBar>(L"TrackBarK");
    r.SetPosition(32);
    k.SetPosition(40);
    int& anchor = Window->Diagram().MagnifierAnchor;
    anchor = 32 + 100;
    Lens().PaintBoxMouseMove(S::Alt | S::Right, 10, 90);
    EXPECT_EQ(r.Position(), 32) << "the lens is off";
    Named(L"CheckBoxOn").SetChecked(true);
    Lens().PaintBoxMouseMove(S::Alt | S::Right, 10, 90);
    EXPECT_EQ(r.Position(), 42);
    // Past the end the anchor follows, so that moving back responds at once.
    Lens().PaintBoxMouseMove(S::Alt | S::Right, 10, 20);
    EXPECT_EQ(r.Position(), 64);
    Lens().PaintBoxMouseMove(S::Alt | S::Right, 10, 25);
    EXPECT_EQ(r.Position(), 59);
    anchor = 40 + 100;
    Lens().PaintBoxMouseMove(S::Alt | S::Left, 10, 80);
    EXPECT_EQ(k.Position(), 60);
    Lens().PaintBoxMouseMove(S::Alt | S::Ctrl | S::Left, 10, 50);
    EXPECT_EQ(k.Position(), 60);
}

} // namespace

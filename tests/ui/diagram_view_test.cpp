/*
 * Tests the diagram in the main window: when it is drawn, where the paint box lies, and how the
 * slider, buttons, check boxes and mouse presses change the drawing options. MakeCurrent sets up a
 * file without going through the list and clears PictureSnapshot, so a snapshot found later means
 * that the paint box was drawn since. Pictures are compared pixel by pixel with what DrawPreview
 * puts into a memory DC of the same size, which leaves the snapshot alone. FormReady has to be set
 * first in tests that expect a drawing.
 */
#include "controls/slider.h"
#include "core/win/shared_state.h"
#include "diagram_window_fixture.h"
#include "pictures/picture_pipeline.h"
#include "support/narrow_text.h"
#include "support/sample_records.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/paint_box.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/track_bar.h"
#include "toolkit/window_driver.h"
#include "ui/main/diagram_view.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A top-down 32-bit picture in a memory DC, first filled with one colour, whose pixels are compared without alpha.
class TMemoryPicture {
public:
    // The pixels are written as 0xRRGGBB, while a COLORREF has red in its lowest byte. The default
    // fill RGB(1, 2, 3) is therefore stored as 0x010203.
    TMemoryPicture(int width, int height, COLORREF fill = RGB(1, 2, 3)) : width_(width), height_(height) {
        BITMAPINFO info{};
        // The negative height makes the rows run from top to bottom, so pixel (x, y) is at y *
        // width + x.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        dc_ = CreateCompatibleDC(nullptr);
        // The bitmap owns the memory behind bits_, so the pointer is good only until the bitmap is
        // deleted.
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i) {
            bits_[i] = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
        }
    }
    ~TMemoryPicture() {
        // The bitmap must leave the DC before it is deleted, since GDI does not delete a bitmap
        // properly while it is selected.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would hold the same handles and release them a second time.
    TMemoryPicture(const TMemoryPicture&) = delete;
    TMemoryPicture& operator=(const TMemoryPicture&) = delete;

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::vector<std::uint32_t> Pixels() const {
        // GDI may still hold drawing calls in its batch; without the flush the memory could be
        // read before they are carried out.
        GdiFlush();
        std::vector<std::uint32_t> pixels(bits_, bits_ + width_ * height_);
        for (auto& pixel : pixels) {
            // GDI drawing does not keep the fourth byte in any useful state, so two equal pictures
            // could differ there.
            pixel &= 0xFFFFFF;
        }
        return pixels;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// Turns the snapshot's bytes, stored as blue, green, red and a fourth one, into the same 0xRRGGBB
// values that TMemoryPicture gives, so the two can be compared directly. Without a snapshot the
// result is empty.
std::vector<std::uint32_t> SnapshotPixels() {
    std::vector<std::uint32_t> pixels;
    if (PictureSnapshot == nullptr) {
        return pixels;
    }
    const auto& bytes = PictureSnapshot->Pixels();
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        pixels.push_back((bytes[i + 2] << 16) | (bytes[i + 1] << 8) | bytes[i]);
    }
    return pixels;
}

// Adds short ways to the window's controls and helpers for making a record current and drawing it
// for comparison.
class TDiagramViewTest : public TDiagramWindowTest {
protected:
    void AfterShow() override {
        TDiagramWindowTest::AfterShow();
        // Showing the window may have drawn already; a test that expects no drawing must start
        // without that picture.
        PictureSnapshot.reset();
    }

    TDiagramView& View() const { return Window->Diagram(); }
    TPaintBox& PaintBox() const { return Window->PaintBox(); }
    TadvTrackbar& Slider() const { return Window->TrackBarDegree(); }
    template <typename T = TCheckBox>
    T& Named(const wchar_t* name) const {
        T* control = Window->Find<T>(name);
        EXPECT_NE(control, nullptr) << Narrow(name);
        return *control;
    }

    // Makes a file current the way the selection does: its record, its path and the slider on its planes.
    void MakeCurrent(const tIES& ies, int position = 0) {
        CurrentIes = ies;
        State().CurrentFilePath = L"Z:\\current.ies";
        // The last plane is NumH - 1, so five planes give the range 0 to 4; a record without
        // planes gets 0 and not -1.
        Slider().SetMax(std::max<int>(0, ies.NumH - 1));
        Slider().SetMin(0);
        Slider().SetEnabled(true);
        Slider().SetPosition(position);
        // The plane counts as drawn already, so setting the slider to the same position later does
        // not redraw.
        View().LastDrawnPlane = position;
        // This comes last because moving the slider above may itself have drawn a picture.
        PictureSnapshot.reset();
    }

    // What DrawPreview draws with the window's options on a picture of the paint box's size.
    std::vector<std::uint32_t> Drawn(std::int32_t flags) const {
        // The size is that of the paint box, or the pixels could not match those of the snapshot.
        const TMemoryPicture picture(PaintBox().ClientWidth(), PaintBox().ClientHeight());
        View().DrawPreview(picture.Dc(), picture.Width(), picture.Height(), CurrentIes, flags);
        return picture.Pixels();
    }
};

TEST_F(TDiagramViewTest, NothingIsDrawnBeforeTheWindowIsReady) {
    MakeCurrent(LoadSample(L"street_light.ies"));
    // Until this flag is set, a direct call, a redraw and a resize must all leave things as they
    // are; the three are tried in turn below.
    State().FormReady = false;
    const TMemoryPicture picture(80, 80);
    const auto before = picture.Pixels();
    EXPECT_EQ(View().DrawPreview(picture.Dc(), 80, 80, CurrentIes, dfBackground | dfDiagram), 0);
    EXPECT_EQ(picture.Pixels(), before);
    View().RedrawPreview();
    // Changing the panel's height normally draws the view again, so this covers the way through
    // the resize.
    Window->PanelImage().SetHeight(Window->PanelImage().Height() - 20);
    EXPECT_EQ(PictureSnapshot, nullptr);
}

TEST_F(TDiagramViewTest, OnlyAPictureOnThePaintBoxBecomesTheSnapshotThatPaintsShow) {
    State().FormReady = true;
    MakeCurrent(LoadSample(L"street_light.ies"));
    View().RedrawPreview();
    ASSERT_NE(PictureSnapshot, nullptr);
    EXPECT_EQ(PictureSnapshot->Width(), PaintBox().ClientWidth());
    EXPECT_EQ(PictureSnapshot->Height(), PaintBox().ClientHeight());
    const auto diagram = SnapshotPixels();
    EXPECT_EQ(diagram, Drawn(dfBackground | dfDiagram));
    // If the diagram were missing, the picture would equal the plain background and the comparison
    // above would prove little.
    EXPECT_NE(diagram, Drawn(dfBackground));
    // The memory pictures above left the snapshot alone.
    EXPECT_EQ(SnapshotPixels(), diagram);

    // A paint copies the snapshot over whatever the paint box showed.
    {
        // The inner block gives the canvas back before the repaint is asked for. The black fill
        // makes sure that matching pixels come from the new paint.
        const auto canvas = PaintBox().Canvas();
        const RECT client = PaintBox().ClientRect();
        FillRect(canvas.Get(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    PaintBox().Invalidate();
    const int w = PaintBox().ClientWidth();
    // Four points are enough: two in the upper middle and two near the edges. The box is square,
    // so w bounds both coordinates.
    const POINT probes[] = {{w / 2, w / 2}, {w / 3, w / 4}, {w - 3, 2}, {5, w - 5}};
    EXPECT_TRUE(PumpUntil([&] {
        // The paint arrives as a message, so the points are read again on each round until they
        // all match.
        const auto canvas = PaintBox().Canvas();
        for (const POINT probe : probes) {
            const std::uint32_t expected = diagram[probe.y * w + probe.x];
            const COLORREF shown = GetPixel(canvas.Get(), probe.x, probe.y);
            // The stored value is 0xRRGGBB and GetPixel returns a COLORREF, so the channels are
            // put in COLORREF order before comparing.
            if (RGB(expected >> 16, (expected >> 8) & 0xFF, expected & 0xFF) != shown) {
                return false;
            }
        }
        return true;
    })) << "the paint did not show the snapshot";

    // Without a file only the background is drawn.
    State().CurrentFilePath.clear();
    View().RedrawPreview();
    EXPECT_EQ(SnapshotPixels(), Drawn(dfBackground));
}

TEST_F(TDiagramViewTest, ThePaintBoxStaysSquareAndCentredBelowTheStrip) {
    State().FormReady = true;
    TPanel& panel = Window->PanelImage();
    const int strip = Named<TPanel>(L"PanelDegree").Height();
    struct TSize {
        int ColumnWidth, PanelHeight;
    };
    // The sizes cover a narrow column, where the width limits the box, and low panels, where the
    // room below the strip does.
    for (const TSize size : {TSize{300, 488}, TSize{460, 488}, TSize{460, 200}, TSize{251, 250}, TSize{200, 120}}) {
        // Cleared in each round, so that the snapshot checked at the end comes from this resize
        // and not from the one before.
        PictureSnapshot.reset();
        Window->PanelLeftAll().SetWidth(size.ColumnWidth);
        panel.SetHeight(size.PanelHeight);
        const std::string label = std::to_string(panel.ClientWidth()) + " x " + std::to_string(panel.ClientHeight());
        const TControl& box = PaintBox();
        const int below = panel.ClientHeight() - strip;
        EXPECT_EQ(box.Width(), box.Height()) << label;
        // The shorter side less 4 pixels: a client width of 300 with more room than that below the
        // strip gives a box of 296.
        EXPECT_EQ(box.Width(), std::min(panel.ClientWidth(), below) - 4) << label;
        // Centred within a pixel, in the panel's width and in the room below the strip.
        EXPECT_LE(std::abs(2 * box.Left() + box.Width() - panel.ClientWidth()), 1) << label;
        // Vertically the box sits a pixel lower than the middle. Where the height limits it, the 4
        // spare pixels split into 3 above and 1 below; their difference of 2 is what the last term
        // takes off.
        EXPECT_LE(std::abs(2 * (box.Top() - strip) + box.Height() - below - 2), 1) << label;
        EXPECT_GT(box.Top(), strip) << label;
        EXPECT_LT(box.Bottom(), panel.ClientHeight()) << label;
        // The resize drew the empty view at the new size.
        ASSERT_NE(PictureSnapshot, nullptr) << label;
        EXPECT_EQ(PictureSnapshot->Width(), box.Width()) << label;
    }
}

TEST_F(TDiagramViewTest, TheSliderStoresItsPlaneAndRedrawsOnlyForANewOne) {
    State().FormReady = true;
    const tIES ies = LoadSample(L"street_light.ies");
    // Positions up to 3 are used below, which takes at least four planes.
    ASSERT_GT(ies.NumH, 3);
    MakeCurrent(ies, 1);

    // Plane 2 is marked as drawn before the slider gets there, so the move must store the plane
    // but draw nothing.
    View().LastDrawnPlane = 2;
    Slider().SetPosition(2);
    EXPECT_EQ(State().Options.PlaneIndex, 2);
    EXPECT_EQ(PictureSnapshot, nullptr) << "the plane drawn last was drawn again";

    Slider().SetPosition(3);
    EXPECT_EQ(State().Options.PlaneIndex, 3);
    EXPECT_EQ(View().LastDrawnPlane, 3);
    ASSERT_NE(PictureSnapshot, nullptr);
    EXPECT_EQ(SnapshotPixels(), Drawn(dfBackground | dfDiagram));

    PictureSnapshot.reset();
    // A disabled slider still stores its position in the options, but neither draws nor changes
    // the plane drawn last.
    Slider().SetEnabled(false);
    Slider().SetPosition(0);
    EXPECT_EQ(State().Options.PlaneIndex, 0);
    EXPECT_EQ(View().LastDrawnPlane, 3);
    EXPECT_EQ(PictureSnapshot, nullptr);
}

TEST_F(TDiagramViewTest, OrthoRedrawsOnlyOnTheZeroPlaneOfAValidFileWithPlanes) {
    State().FormReady = true;
    const tIES planes = LoadSample(L"street_light.ies");
    tIES noZero = planes;
    // Turning the planes by 5 degrees leaves a record without a plane at 0; its first plane then
    // takes that part, as the third case expects.
    for (double& angle : noZero.HAngles) {
        angle += 5;
    }
    tIES invalid = planes;
    invalid.Invalid = true;
    struct TCase {
        const char* Name;
        tIES Ies;
        int Position;
        bool Redraws;
    };
    const TCase cases[] = {
        {"zero plane", planes, IndexOfZeroHPlane(planes), true},
        {"another plane", planes, IndexOfZeroHPlane(planes) + 1, false},
        {"no zero angle, first plane", noZero, 0, true},
        {"one plane", LoadSample(L"downlight.ies"), 0, false},
        {"invalid record", invalid, IndexOfZeroHPlane(planes), false},
    };
    auto& ortho = Named<TSpeedButton>(L"SpeedButtonOrtho");
    for (const TCase& c : cases) {
        MakeCurrent(c.Ies, c.Position);
        PictureSnapshot.reset();
        const bool wasDown = ortho.Down();
        ortho.Click();
        // The button turns over and its option is stored in each case; only the redraw depends on
        // the record and the plane.
        EXPECT_NE(ortho.Down(), wasDown) << c.Name;
        EXPECT_EQ(State().Options.Ortho, ortho.Down()) << c.Name;
        EXPECT_EQ(PictureSnapshot != nullptr, c.Redraws) << c.Name;
    }
    // Without a file the switch is stored and nothing is drawn.
    State().CurrentFilePath.clear();
    PictureSnapshot.reset();
    ortho.Click();
    EXPECT_EQ(State().Options.Ortho, ortho.Down());
    EXPECT_EQ(PictureSnapshot, nullptr);
}

TEST_F(TDiagramViewTest, FitRedrawsWithItsScaleWhenAFileIsCurrent) {
    State().FormReady = true;
    MakeCurrent(LoadSample(L"direct_indirect.ies"));
    auto& fit = Named<TSpeedButton>(L"SpeedButtonFit");
    // The first picture has to be the unfitted one, because the last step expects exactly those
    // pixels again.
    ASSERT_FALSE(fit.Down());
    View().RedrawPreview();
    const auto unfitted = SnapshotPixels();
    fit.Click();
    EXPECT_TRUE(State().Options.Fit);
    EXPECT_EQ(SnapshotPixels(), Drawn(dfBackground | dfDiagram));
    fit.Click();
    EXPECT_FALSE(State().Options.Fit);
    EXPECT_EQ(SnapshotPixels(), unfitted);
}

TEST_F(TDiagramViewTest, MouseGesturesOnThePaintBoxMatchTheirExactShiftState) {
    using S = TShiftState;
    auto& fit = Named<TSpeedButton>(L"SpeedButtonFit");
    auto& ortho = Named<TSpeedButton>(L"SpeedButtonOrtho");
    auto& fly = Named(L"CheckBoxFly");
    auto& on = Named(L"CheckBoxOn");
    auto& plus = Named(L"CheckBoxPlus");
    auto& k = Named<TTrackBar>(L"TrackBarK");
    auto& r = Named<TTrackBar>(L"TrackBarR");
    // The two bars get different positions, so that the anchor shows which of them was used.
    k.SetPosition(40);
    r.SetPosition(20);
    // The anchor is the bar's position plus this height: 40 + 7 = 47 with Alt and the left button,
    // 20 + 7 = 27 with Alt and the right one.
    constexpr int y = 7;
    struct TLook {
        bool Fit, Ortho, Fly, On, Plus;
        int Anchor;
        bool operator==(const TLook&) const = default;
    };
    // Takes the state of all the switches at once, so that a press which also changes something it
    // should not is found.
    const auto look = [&] {
        return TLook{fit.Down(), ortho.Down(), fly.Checked(), on.Checked(), plus.Checked(), View().MagnifierAnchor};
    };
    enum TEffect { None, Fit, Ortho, Fly, On, Plus, AnchorK, AnchorR };
    struct TCase {
        const char* Name;
        TMouseButton Button;
        S Shift;
        TEffect Effect;
    };
    constexpr auto L = TMouseButton::Left;
    constexpr auto R = TMouseButton::Right;
    const TCase cases[] = {
        {"left", L, S::Left, Fit},
        {"right", R, S::Right, Ortho},
        {"Shift+left", L, S::Shift | S::Left, Fly},
        {"Ctrl+left", L, S::Ctrl | S::Left, On},
        {"Ctrl+right", R, S::Ctrl | S::Right, Plus},
        {"Alt+left", L, S::Alt | S::Left, AnchorK},
        {"Alt+right", R, S::Alt | S::Right, AnchorR},
        {"Ctrl+Shift+left", L, S::Ctrl | S::Shift | S::Left, None},
        {"Shift+right", R, S::Shift | S::Right, None},
        {"double left", L, S::Left | S::Double, None},
    };
    for (const TCase& c : cases) {
        // Reset before the look is taken, so a press without Alt must leave -1, and an anchor from
        // an earlier case cannot pass for a new one.
        View().MagnifierAnchor = -1;
        // What is expected starts as the present state, with at most one field changed by the
        // switch below.
        TLook expected = look();
        switch (c.Effect) {
        case None:
            break;
        case Fit:
            expected.Fit = !expected.Fit;
            break;
        case Ortho:
            expected.Ortho = !expected.Ortho;
            break;
        case Fly:
            expected.Fly = !expected.Fly;
            break;
        case On:
            expected.On = !expected.On;
            break;
        case Plus:
            expected.Plus = !expected.Plus;
            break;
        case AnchorK:
            expected.Anchor = 40 + y;
            break;
        case AnchorR:
            expected.Anchor = 20 + y;
            break;
        }
        // The handler is called directly, which gives exact control of the shift state; a double
        // press, for example, carries Double and matches no gesture.
        PaintBox().MouseDown(c.Button, c.Shift, 10, y);
        EXPECT_TRUE(look() == expected) << c.Name;
    }
    EXPECT_EQ(State().Options.Fit, fit.Down());
    EXPECT_EQ(State().Options.Ortho, ortho.Down());

    // A real right click reaches the paint box through its panel.
    const bool wasDown = ortho.Down();
    ClickMouse(CentreOf(PaintBox()), TMouseButton::Right);
    EXPECT_TRUE(PumpUntil([&] { return ortho.Down() != wasDown; }));
}

TEST_F(TDiagramViewTest, TheRightButtonSwitchesThreeStateBoxes) {
    using S = TShiftState;
    for (const wchar_t* name :
         {L"CheckBoxCalcFlux", L"CheckBoxSort", L"CheckBoxRenderThumb", L"CheckBoxMethod", L"CheckBoxHideEmpty"}) {
        auto& box = Named(name);
        int clicks = 0;
        const auto click = box.OnClick;
        // The box keeps its own handler, called from this one, so the options still follow while
        // the clicks are counted.
        box.OnClick = [&](TControl& sender) {
            ++clicks;
            if (click) {
                click(sender);
            }
        };
        box.SetState(TCheckState::Unchecked);
        // Setting the state just above may have run the handler, and that click is not part of the
        // count.
        clicks = 0;
        const struct {
            TMouseButton Button;
            S Shift;
            TCheckState After;
        } steps[] = {
            {TMouseButton::Right, S::Right, TCheckState::Grayed},
            {TMouseButton::Right, S::Right, TCheckState::Checked},
            {TMouseButton::Right, S::Right, TCheckState::Grayed},
            {TMouseButton::Right, S::Ctrl | S::Right, TCheckState::Unchecked},
            {TMouseButton::Right, S::Ctrl | S::Right, TCheckState::Unchecked},
            // Ctrl with Shift is not Ctrl alone.
            {TMouseButton::Right, S::Ctrl | S::Shift | S::Right, TCheckState::Grayed},
            {TMouseButton::Left, S::Ctrl | S::Left, TCheckState::Grayed},
        };
        // A right press grays the box, or checks it if it is gray already. With Ctrl alone it
        // unchecks the box, and the left button with Ctrl does nothing here.
        for (const auto& step : steps) {
            box.MouseDown(step.Button, step.Shift, 2, 2);
            EXPECT_EQ(box.State(), step.After) << Narrow(name);
        }
        // Seven presses give five clicks: the second Ctrl press finds the box unchecked already,
        // and the left press changes nothing.
        EXPECT_EQ(clicks, 5) << Narrow(name);
        if (name == std::wstring(L"CheckBoxCalcFlux")) {
            // The steps end with the box grayed, which the flux option stores as 2.
            EXPECT_EQ(State().Options.FluxState, 2);
        }
        // The counting handler refers to variables of this loop round, so the old one must be back
        // before they go out of scope.
        box.OnClick = click;
    }

    // On the photometry icon box Shift steps the hidden label colour box instead.
    auto& icon = Named(L"CheckBoxAbsPhotometric");
    auto& color = Named(L"CheckBoxAbsColor");
    icon.SetState(TCheckState::Checked);
    color.SetState(TCheckState::Unchecked);
    // Starting unchecked, three Shift presses go through checked and grayed back to unchecked,
    // while the icon box keeps its own state.
    for (const TCheckState next : {TCheckState::Checked, TCheckState::Grayed, TCheckState::Unchecked}) {
        icon.MouseDown(TMouseButton::Right, S::Shift | S::Right, 2, 2);
        EXPECT_EQ(color.State(), next);
        EXPECT_EQ(icon.State(), TCheckState::Checked);
    }
    // Without Shift the press acts on the icon box itself; grayed, it counts as off for the icon
    // switch.
    icon.MouseDown(TMouseButton::Right, S::Right, 2, 2);
    EXPECT_EQ(icon.State(), TCheckState::Grayed);
    EXPECT_FALSE(State().Options.ShowAbsVovuradIcon);
}

TEST_F(TDiagramViewTest, OptionBoxesSetTheirSwitches) {
    struct TCase {
        const wchar_t* Name;
        // A pointer to the member lets one loop check the switches of boxes with different names.
        bool TQuickDrawOptions::*Field;
        // Grayed counts as off for these switches, except for Smooth, where it stands for a
        // variant of on.
        bool WhenGrayed;
    };
    const TCase cases[] = {
        {L"CheckBoxAA", &TQuickDrawOptions::AntiAlias, false},
        {L"CheckBoxAAthumb", &TQuickDrawOptions::AAThumbnails, false},
        {L"CheckBoxSmooth", &TQuickDrawOptions::Smooth, true},
        {L"CheckBoxHQicons", &TQuickDrawOptions::HQIcons, false},
        {L"CheckBoxStretch", &TQuickDrawOptions::Stretch, false},
        {L"CheckBoxAbsValues", &TQuickDrawOptions::AbsValues, false},
        {L"CheckBoxLabels", &TQuickDrawOptions::TextLabels, false},
        {L"CheckBoxWarning", &TQuickDrawOptions::ShowWarningIcon, false},
        {L"CheckBoxAbsPhotometric", &TQuickDrawOptions::ShowAbsVovuradIcon, false},
    };
    for (const TCase& c : cases) {
        auto& box = Named(c.Name);
        // The loop also sets the third state, so it is allowed here for boxes that may not offer
        // it themselves.
        box.AllowGrayed = true;
        box.SetState(TCheckState::Checked);
        EXPECT_TRUE(State().Options.*c.Field) << Narrow(c.Name);
        box.SetState(TCheckState::Unchecked);
        EXPECT_FALSE(State().Options.*c.Field) << Narrow(c.Name);
        box.SetState(TCheckState::Grayed);
        EXPECT_EQ(State().Options.*c.Field, c.WhenGrayed) << Narrow(c.Name);
    }
    // Smoothed thumbnails depend on smoothing in general, so their box can be used only while
    // CheckBoxAA is checked.
    Named(L"CheckBoxAA").SetChecked(false);
    EXPECT_FALSE(Named(L"CheckBoxAAthumb").Enabled());
    Named(L"CheckBoxAA").SetChecked(true);
    EXPECT_TRUE(Named(L"CheckBoxAAthumb").Enabled());

    // The right button asks the smooth diagram for the finer resampling; any other press drops it.
    auto& smooth = Named(L"CheckBoxSmooth");
    smooth.SetState(TCheckState::Checked);
    smooth.MouseDown(TMouseButton::Right, TShiftState::Right, 2, 2);
    EXPECT_EQ(smooth.State(), TCheckState::Grayed);
    EXPECT_TRUE(State().Options.Resample5);
    EXPECT_TRUE(State().Options.Smooth);
    // The finer resampling ends with the press itself; this call passes through MouseDown alone
    // and checks nothing about the box's state.
    smooth.MouseDown(TMouseButton::Left, TShiftState::Left, 2, 2);
    EXPECT_FALSE(State().Options.Resample5);
}

// These are real clicks, so the box's own change of state takes part as well. The left button
// moves between checked and unchecked and turns a grayed box to checked.
TEST_F(TDiagramViewTest, ALeftClickTurnsSmoothDiagramOnOrOffAndOnlyTheRightButtonGraysIt) {
    auto& smooth = Named(L"CheckBoxSmooth");
    const POINT box = smooth.ClientToScreen({6, smooth.Height() / 2});
    const struct {
        TCheckState Before;
        TMouseButton Button;
        TCheckState After;
    } steps[] = {
        {TCheckState::Unchecked, TMouseButton::Left, TCheckState::Checked},
        {TCheckState::Checked, TMouseButton::Left, TCheckState::Unchecked},
        {TCheckState::Grayed, TMouseButton::Left, TCheckState::Checked},
        {TCheckState::Unchecked, TMouseButton::Right, TCheckState::Grayed},
    };
    for (const auto& step : steps) {
        smooth.SetState(step.Before);
        // Messages left from setting the state are dealt with first, so that the change waited for
        // comes from the click.
        PumpPending();
        ClickMouse(box, step.Button);
        EXPECT_TRUE(PumpUntil([&] { return smooth.State() == step.After; }))
            << static_cast<int>(step.Before) << " became " << static_cast<int>(smooth.State());
        PumpPending();
        // Resample5 is set in the grayed state alone, while Smooth is set for both checked and
        // grayed.
        EXPECT_EQ(State().Options.Resample5, step.After == TCheckState::Grayed);
        EXPECT_EQ(State().Options.Smooth, step.After != TCheckState::Unchecked);
    }
}

TEST_F(TDiagramViewTest, TheShortFillLeavesTheLegendSwitchesAlone) {
    TQuickDrawOptions options;
    // The options start with the legend switches on and the window's boxes are turned off below,
    // so a value that was kept can be told from one that was filled in.
    SetDrawFlags(true, true, true, 2, options);
    options.TextLabels = true;
    options.GroupLines = true;
    Named(L"CheckBoxWarning").SetChecked(false);
    Named(L"CheckBoxAbsPhotometric").SetChecked(false);
    Named(L"CheckBoxCalcFlux").SetState(TCheckState::Unchecked);
    Named(L"CheckBoxLabels").SetChecked(false);
    Named(L"CheckBoxAA").SetChecked(false);
    Slider().SetPosition(4);

    TQuickDrawOptions kept = options;
    // With false the legend switches and the flux state keep their values, but smoothing and the
    // plane are still taken from the window.
    View().SetQuickDrawOptionsShort(kept, false);
    EXPECT_TRUE(kept.ShowWarningIcon && kept.ShowAbsVovuradIcon && kept.ShowFWHM && kept.TextLabels && kept.GroupLines);
    EXPECT_EQ(kept.FluxState, 2);
    EXPECT_FALSE(kept.AntiAlias);
    EXPECT_EQ(kept.PlaneIndex, 4);

    TQuickDrawOptions full = options;
    // With true the legend switches follow the window too, and the flux state drops from 2 to 0
    // with its unchecked box.
    View().SetQuickDrawOptionsShort(full, true);
    EXPECT_FALSE(full.ShowWarningIcon || full.ShowAbsVovuradIcon || full.ShowFWHM || full.TextLabels ||
                 full.GroupLines);
    EXPECT_EQ(full.FluxState, 0);
    // These four are not taken from the boxes even in the full fill, so they stay as SetDrawFlags
    // left them.
    EXPECT_TRUE(full.ShowLamp && full.ShowMaxCd && full.ShowGeometry && full.ShowRotAxisIcon);
}

TEST_F(TDiagramViewTest, ThumbnailsCarryTheLampFluxOfValidRecordsOnly) {
    // Draws just the label on white, so any difference from the blank picture is the label's.
    const auto label = [&](int lamps, double lumens) {
        tIES ies;
        ies.Lamps = static_cast<std::uint16_t>(lamps);
        ies.Lumens = lumens;
        const TMemoryPicture picture(100, 100, RGB(255, 255, 255));
        View().DrawFluxLabel(picture.Dc(), ies, dfBackground | dfDiagram | dfThumbnail, 100);
        return picture.Pixels();
    };
    const auto blank = TMemoryPicture(100, 100, RGB(255, 255, 255)).Pixels();
    const auto oneLamp = label(1, 1000);
    EXPECT_NE(oneLamp, blank);
    // The label shows lamps times lumens, with no lamps counted as one: 0 and 1 lamp of 1000 and 2
    // lamps of 500 all give 1000, while 3 of 500 give 1500.
    EXPECT_EQ(label(0, 1000), oneLamp);
    EXPECT_EQ(label(2, 500), oneLamp);
    EXPECT_NE(label(3, 500), oneLamp);

    State().FormReady = true;
    // Relative photometry, so that no icon of absolute photometry comes and goes with the box.
    const tIES valid = LoadSample(L"street_light.ies");
    tIES invalid = valid;
    invalid.Invalid = true;
    auto& icon = Named(L"CheckBoxAbsPhotometric");
    // Draws a whole thumbnail with the icon box in the given state, since that box also decides
    // whether the flux label appears.
    const auto thumbnail = [&](const tIES& ies, TCheckState state) {
        icon.SetState(state);
        const TMemoryPicture picture(100, 100);
        View().DrawPreview(picture.Dc(), 100, 100, ies, dfBackground | dfDiagram | dfThumbnail);
        return picture.Pixels();
    };
    // Grayed shows the label just as checked does, and unchecked hides it.
    EXPECT_NE(thumbnail(valid, TCheckState::Grayed), thumbnail(valid, TCheckState::Unchecked));
    EXPECT_EQ(thumbnail(valid, TCheckState::Grayed), thumbnail(valid, TCheckState::Checked));
    // For an invalid record the box makes no difference, so no label is drawn in either state.
    EXPECT_EQ(thumbnail(invalid, TCheckState::Checked), thumbnail(invalid, TCheckState::Unchecked));
}

} // namespace

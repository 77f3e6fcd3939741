#include "support/narrow_text.h"
#include "support/sample_records.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/edit.h"
#include "toolkit/image.h"
#include "toolkit/speed_button.h"
#include "toolkit/track_bar.h"
#include "toolkit/window_driver.h"
#include "ui/render_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::uint32_t> PixelsOf(TDibSurface& surface) {
    const std::uint8_t* bits = surface.Bits();
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < surface.Width() * surface.Height(); ++i) {
        pixels.push_back(bits[i * 4] | (bits[i * 4 + 1] << 8) | (bits[i * 4 + 2] << 16));
    }
    return pixels;
}

// The render of a record drawn straight through the render's own builder of the shared defaults, for comparing
// with what the window shows.
std::vector<std::uint32_t> DirectRender(const tIES& ies, POINT offset = {}, const TLightColor* color = nullptr) {
    TDibSurface surface = TDibSurface::Create(300, 300);
    TRenderParams params;
    MakeRenderParams(ies, RenderRect, color, nullptr, nullptr, &offset, params);
    params.Canvas = surface.Dc();
    RenderLight(params);
    return PixelsOf(surface);
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    return (static_cast<std::uint8_t>(bytes[at]) << 24) | (static_cast<std::uint8_t>(bytes[at + 1]) << 16) |
           (static_cast<std::uint8_t>(bytes[at + 2]) << 8) | static_cast<std::uint8_t>(bytes[at + 3]);
}

std::int32_t LittleEndian(const std::string& bytes, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint8_t>(bytes[at]) |
                                     (static_cast<std::uint8_t>(bytes[at + 1]) << 8) |
                                     (static_cast<std::uint8_t>(bytes[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24));
}

class TRenderWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Application().OnException = [this](std::exception_ptr error) {
            Errors.push_back(TApplication::ExceptionText(error));
        };
        Record = LoadSample(L"street_light.ies");
        Plane = IndexOfZeroHPlane(Record);
    }

    void TearDown() override {
        Window.reset();
        Application().OnException = nullptr;
        PumpPending();
        EXPECT_TRUE(Errors.empty()) << Narrow(Errors.front());
    }

    TRenderWindowLinks Links() {
        TRenderWindowLinks links;
        links.CurrentRecord = [this]() -> const tIES& { return Record; };
        links.CurrentFilePath = [this] { return Path; };
        links.PlaneIndex = [this] { return Plane; };
        links.MayWriteSettings = [this] { return MayWrite; };
        links.SettingsWriteFailed = [this] { WriteFailed = true; };
        links.Closed = [this] { ++Closed; };
        links.SettingsPath = SettingsPath;
        links.ExportSelected = [this](const TSaveDialogParams& params, TResultPair&) { Exported.push_back(params); };
        return links;
    }

    void MakeWindow(bool show = true) {
        Window = CreateForm<TRenderWindow>(Links());
        Window->ShowMessage = [this](const std::wstring& text) { Messages.push_back(text); };
        if (show) {
            Window->Show();
            ASSERT_TRUE(PumpUntil([&] { return Window->Active(); })) << "the render window did not become active";
        }
    }

    // The section "Render" of a settings file of its own.
    void WriteSettings(const std::string& section) {
        SettingsPath = Scratch.Write(L"ies.ini", "[Render]\r\n" + section);
    }

    std::vector<std::uint32_t> Shown() const { return PixelsOf(Window->ImageRender().Picture()); }

    TScratchFolder Scratch;
    tIES Record;
    std::wstring Path = L"Z:\\street_light.ies";
    int Plane = 0;
    bool MayWrite = true;
    bool WriteFailed = false;
    int Closed = 0;
    std::wstring SettingsPath;
    std::vector<TSaveDialogParams> Exported;
    std::vector<std::wstring> Messages;
    TFormPtr<TRenderWindow> Window;
    std::vector<std::wstring> Errors;
};

TEST(RenderWindowRules, ResolutionSpotOffsetPlaneAndDragStrips) {
    EXPECT_EQ(ResolutionText(5, 20), L"1600");
    EXPECT_EQ(ResolutionText(20, 20), L"100");
    EXPECT_EQ(ResolutionText(1, 20), L"2000");
    const struct {
        int Size;
        int Position;
    } sizes[] = {{1050, 11}, {1150, 9}, {1149, 10}, {100, 20}, {10, 20}, {2000, 1}, {9999, 1}};
    for (const auto& row : sizes) {
        EXPECT_EQ(ResolutionPosition(row.Size, 20), row.Position) << row.Size;
    }

    EXPECT_EQ(ScaleSpotOffset({30, -15}, 600).x, 60);
    EXPECT_EQ(ScaleSpotOffset({30, -15}, 600).y, -30);
    // Truncated towards zero on both sides.
    EXPECT_EQ(ScaleSpotOffset({7, -7}, 100).x, 2);
    EXPECT_EQ(ScaleSpotOffset({7, -7}, 100).y, -2);

    const tIES street = LoadSample(L"street_light.ies");
    const tIES single = LoadSample(L"downlight.ies");
    EXPECT_EQ(RenderPlaneFor(street, 5), 5);
    EXPECT_EQ(RenderPlaneFor(single, 5), IndexOfZeroHPlane(single));
    EXPECT_EQ(RenderPlaneFor(street, -3), IndexOfZeroHPlane(street));

    const struct {
        int Dx, Dy;
        RECT Horizontal, Vertical;
    } drags[] = {
        {10, 0, {0, 0, 10, 300}, {}},
        {0, -10, {}, {0, 290, 300, 300}},
        {-20, 5, {280, 0, 300, 300}, {0, 0, 280, 5}},
        {400, 30, {0, 0, 300, 300}, {}},
    };
    for (const auto& row : drags) {
        const TDragStrips strips = DragStrips(row.Dx, row.Dy);
        EXPECT_TRUE(EqualRect(&strips.Horizontal, &row.Horizontal)) << row.Dx << "," << row.Dy;
        EXPECT_TRUE(EqualRect(&strips.Vertical, &row.Vertical)) << row.Dx << "," << row.Dy;
    }
}

TEST_F(TRenderWindowTest, ShowsTheCurrentRecordAndFollowsItsSliders) {
    MakeWindow();
    EXPECT_EQ(Window->Caption(), L"Render 2.0");
    // Without settings the controls hold the shared defaults, so the picture is the command line's render.
    EXPECT_EQ(Shown(), DirectRender(Record));

    std::vector<std::vector<std::uint32_t>> seen{Shown()};
    for (TTrackBar* slider : {&Window->Distance(), &Window->Brightness(), &Window->Zoom()}) {
        slider->SetPosition(slider->Position() + 15);
        EXPECT_NE(Shown(), seen.back()) << Narrow(slider->Name);
        seen.push_back(Shown());
    }
    // The reset buttons bring the defaults back.
    for (const wchar_t* name : {L"SpeedButtonBright", L"SpeedButtonZoom", L"SpeedButtonDistance"}) {
        ClickMouse(CentreOf(Window->Button(name)));
    }
    EXPECT_TRUE(PumpUntil([&] { return Shown() == DirectRender(Record); }));

    // Fog, and the back half, are other pictures.
    ClickMouse(CentreOf(Window->Button(L"SpeedButtonWall")));
    EXPECT_TRUE(PumpUntil([&] { return !Window->Settings().WallDown; }));
    EXPECT_NE(Shown(), DirectRender(Record));
    ClickMouse(CentreOf(Window->Button(L"SpeedButtonWall")));
    ClickMouse(CentreOf(Window->Button(L"SpeedButtonXY")));
    EXPECT_TRUE(PumpUntil([&] { return !Window->Settings().FrontDown; }));
    EXPECT_NE(Shown(), DirectRender(Record));
}

TEST_F(TRenderWindowTest, TheLightColourTintsThePictureAndARightClickPutsTheDefaultBack) {
    // Blue light, as a colour value of the settings.
    WriteSettings("Col=16711680\r\nVer=200\r\n");
    MakeWindow();
    const TLightColor blue{0.0, 0.0, 1.0};
    EXPECT_EQ(Shown(), DirectRender(Record, {}, &blue));
    for (const std::uint32_t pixel : Shown()) {
        ASSERT_EQ(pixel & 0xFFFF00, 0u);
    }
    ClickMouse(CentreOf(Window->Button(L"SpeedButtonColor")), TMouseButton::Right);
    EXPECT_TRUE(PumpUntil([&] { return Shown() == DirectRender(Record); }));
}

TEST_F(TRenderWindowTest, TheAutomaticUpdateFollowsANewRecordOnlyWhenOn) {
    MakeWindow();
    const std::vector<std::uint32_t> street = Shown();
    Record = LoadSample(L"direct_indirect.ies");
    Plane = IndexOfZeroHPlane(Record);
    Window->CurrentFileChanged();
    EXPECT_EQ(Shown(), DirectRender(Record));
    EXPECT_NE(Shown(), street);

    ClickMouse(CentreOf(Window->Button(L"SBUpdate")));
    EXPECT_TRUE(PumpUntil([&] { return !Window->AutoUpdate(); }));
    const std::vector<std::uint32_t> before = Shown();
    Record = LoadSample(L"downlight.ies");
    Window->CurrentFileChanged();
    EXPECT_EQ(Shown(), before);

    // Switched on again, it renders what is current now; a hidden window waits for its next showing.
    ClickMouse(CentreOf(Window->Button(L"SBUpdate")));
    EXPECT_TRUE(PumpUntil([&] { return Window->AutoUpdate(); }));
    EXPECT_EQ(Shown(), DirectRender(Record));
    const std::vector<std::uint32_t> downlight = Shown();
    Window->Hide();
    Record = LoadSample(L"street_light.ies");
    Window->CurrentFileChanged();
    EXPECT_EQ(Shown(), downlight);
    Window->Show();
    EXPECT_TRUE(PumpUntil([&] { return Shown() == street; }));
}

TEST_F(TRenderWindowTest, DraggingMovesTheLightAndARightClickCentresIt) {
    MakeWindow();
    const TImage& image = Window->ImageRender();
    const POINT start = image.ClientToScreen({150, 150});
    PressMouse(start, TMouseButton::Left);
    ASSERT_TRUE(PumpUntil([&] { return Window->ImageRender().Cursor() == RenderHandDragCursor; }));
    MoveMouse({start.x + 12, start.y + 6});
    MoveMouse({start.x + 25, start.y + 10});
    ASSERT_TRUE(PumpUntil([&] { return Window->SpotOffset().x == -25 && Window->SpotOffset().y == -10; }))
        << Window->SpotOffset().x << "," << Window->SpotOffset().y;
    ReleaseMouse({start.x + 25, start.y + 10}, TMouseButton::Left);
    ASSERT_TRUE(PumpUntil([&] { return Window->ImageRender().Cursor() == RenderHandCursor; }));
    // Moved picture and rendered strips together are the render at the new offset.
    EXPECT_EQ(Shown(), DirectRender(Record, {-25, -10}));

    ClickMouse(start, TMouseButton::Right);
    EXPECT_TRUE(PumpUntil([&] { return Window->SpotOffset().x == 0 && Window->SpotOffset().y == 0; }));
    EXPECT_EQ(Shown(), DirectRender(Record));
}

TEST_F(TRenderWindowTest, ATypeAFileIsBlackAndCannotBeDragged) {
    Record.PhotType = 3;
    MakeWindow();
    for (const std::uint32_t pixel : Shown()) {
        ASSERT_EQ(pixel, 0u);
    }
    EXPECT_EQ(Window->ImageRender().Cursor(), Cursors::Default);
    const POINT start = Window->ImageRender().ClientToScreen({150, 150});
    PressMouse(start, TMouseButton::Left);
    MoveMouse({start.x + 20, start.y});
    ReleaseMouse({start.x + 20, start.y}, TMouseButton::Left);
    PumpPending();
    EXPECT_EQ(Window->SpotOffset().x, 0);
}

TEST_F(TRenderWindowTest, BadOrMissingSettingsTakeTheirDefaultsAndTheWindowStillRenders) {
    WriteSettings("Left=abc\r\nTop=\r\nResolution=x5\r\nBrightness=70\r\nZoom=nine\r\nFog=-3\r\nAutoR=yes\r\n"
                  "Col=pink\r\nVer=200\r\n");
    MakeWindow();
    EXPECT_EQ(Window->Brightness().Position(), 70);
    EXPECT_EQ(Window->Zoom().Position(), DefaultZoom);
    EXPECT_EQ(Window->Resolution().Position(), 5);
    EXPECT_EQ(Window->EditRes().Text(), L"1600");
    EXPECT_EQ(Window->Settings().FogFactor, 1);
    EXPECT_TRUE(Window->AutoUpdate());
    const TLightColor light = Window->LightColor();
    EXPECT_EQ(LightColorToColor(light), LightColorToColor(DefaultLightColor));
    EXPECT_NE(Shown(), std::vector<std::uint32_t>(300 * 300, 0u));
    Window->Brightness().SetPosition(DefaultBrightness);
    EXPECT_EQ(Shown(), DirectRender(Record));
}

TEST_F(TRenderWindowTest, ASectionWithoutVersionResetsTheSlidersAndTheWrittenOneHasIt) {
    WriteSettings("Brightness=70\r\nZoom=20\r\nDist=30\r\nResolution=11\r\nInvert=1\r\nFog=6\r\n");
    MakeWindow();
    EXPECT_EQ(Window->Brightness().Position(), DefaultBrightness);
    EXPECT_EQ(Window->Zoom().Position(), DefaultZoom);
    EXPECT_EQ(Window->Distance().Position(), DefaultDistance);
    EXPECT_EQ(Window->EditRes().Text(), L"1000");
    EXPECT_FALSE(Window->Settings().FrontDown);
    Window->Distance().SetPosition(33);
    Window.reset();

    const std::string written = FileBytes(SettingsPath);
    for (const char* line : {"Ver=200", "Dist=33", "Resolution=11", "Invert=1", "Fog=6", "Col=12840191"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    }
    EXPECT_FALSE(WriteFailed);

    // Read back, the section is the same window again.
    MakeWindow(false);
    EXPECT_EQ(Window->Distance().Position(), 33);
    Window.reset();
}

TEST_F(TRenderWindowTest, SettingsAreWrittenOnlyWhenAllowedAndARefusedWriteIsReported) {
    WriteSettings("Ver=200\r\n");
    MayWrite = false;
    MakeWindow(false);
    Window->Distance().SetPosition(44);
    Window.reset();
    EXPECT_EQ(FileBytes(SettingsPath).find("Dist="), std::string::npos);

    MayWrite = true;
    MakeWindow(false);
    SetFileAttributesW(SettingsPath.c_str(), FILE_ATTRIBUTE_READONLY);
    Window.reset();
    SetFileAttributesW(SettingsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(WriteFailed);
}

TEST_F(TRenderWindowTest, TheResolutionBoxAndSliderFollowEachOther) {
    MakeWindow();
    Window->Resolution().SetPosition(20);
    EXPECT_EQ(Window->EditRes().Text(), L"100");
    // A typed or pasted number moves the slider and stays as it is: the picture gets the size that the box shows.
    Window->EditRes().SetText(L"1050");
    EXPECT_EQ(Window->Resolution().Position(), 11);
    EXPECT_EQ(Window->EditRes().Text(), L"1050");
    EXPECT_EQ(Window->EditRes().Hint, L"Resolution 1050x1050");
    Window->EditRes().SetText(L"80");
    EXPECT_EQ(Window->Resolution().Position(), 20);
    EXPECT_EQ(Window->EditRes().Text(), L"80");
    // A reset button, and hiding and showing the window, leave it too.
    Window->Button(L"SpeedButtonBright").Click();
    Window->Hide();
    Window->Show();
    EXPECT_EQ(Window->EditRes().Text(), L"80");
    // The slider moved by the user writes its own size.
    Window->Resolution().SetPosition(5);
    EXPECT_EQ(Window->EditRes().Text(), L"1600");
}

TEST_F(TRenderWindowTest, TheCustomColoursAreThoseOfTheSharedColourDialogAndAreSavedFromIt) {
    WriteSettings("Ver=200\r\nCusCol=ABCDEF\r\n");
    TColorDialog shared;
    TRenderWindowLinks links = Links();
    links.ColorDialog = &shared;
    Window = CreateForm<TRenderWindow>(std::move(links));
    EXPECT_EQ(&Window->ColorDialog(), &shared);
    EXPECT_EQ(shared.CustomColors[0], 0xABCDEFu);
    EXPECT_EQ(shared.CustomColors[1], 0x7F7F7Fu) << "a missing piece";
    // A colour kept in the dialog by the other window that uses it.
    shared.CustomColors[1] = 0x123456;
    Window.reset();
    const std::string written = FileBytes(SettingsPath);
    EXPECT_NE(written.find("CusCol=ABCDEF123456"), std::string::npos) << written;
}

TEST_F(TRenderWindowTest, SavingHandsTheExportARequestThatWritesPicturesOfTheRecordsItIsGiven) {
    MakeWindow();
    // 120 maps to the slider's bottom, 100, so it stays as typed.
    Window->Resolution().SetPosition(20);
    Window->EditRes().SetText(L"120");
    ASSERT_EQ(Window->EditRes().Text(), L"120");

    Window->SaveRender(false);
    ASSERT_EQ(Exported.size(), 1u);
    // A copy: the vector grows with the next save.
    const TSaveDialogParams plain = Exported[0];
    EXPECT_EQ(plain.Title, L"Save Photometric Render");
    EXPECT_EQ(plain.Size, 120);
    EXPECT_TRUE(plain.AskOverwrite);
    EXPECT_FALSE(plain.Option);
    EXPECT_EQ(plain.UserPref, &RenderDialogPref());
    EXPECT_FALSE(Window->Button(L"SpeedButtonSave").Down());
    // A right click saves with transparency.
    ClickMouse(CentreOf(Window->Button(L"SpeedButtonSave")), TMouseButton::Right);
    ASSERT_TRUE(PumpUntil([&] { return Exported.size() == 2; })) << "a right click did not save";
    const TSaveDialogParams& transparent = Exported[1];
    EXPECT_TRUE(transparent.Option);

    struct TCase {
        const TSaveDialogParams* Request;
        int Index;
        const wchar_t* Types[3];
        const wchar_t* DefExt;
    };
    const TCase cases[] = {
        {&plain, 1, {L"Bitmap (.bmp)", L"PNG 8bit (.png)", L"PNG 16bit (.png)"}, L".bmp"},
        {&transparent,
         3,
         {L"Bitmap (.bmp)", L"PNG 8bit with transparency (.png)", L"PNG 16bit with transparency (.png)"},
         L".png"},
    };
    for (const TCase& test : cases) {
        TFilterStruct filters;
        test.Request->FilterProc(test.Index, test.Request->Option, filters);
        ASSERT_EQ(filters.Exts.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(filters.Exts[i].Desc, test.Types[i]);
        }
        EXPECT_EQ(filters.FilterIndex, test.Index);
        EXPECT_EQ(filters.DefExt, test.DefExt);
    }

    // The save routine draws the record it is handed, whatever the main window shows by then.
    const tIES street = Record;
    Record = tIES();
    Record.Invalid = true;
    TResultPair result;
    plain.SaveProc(1, Scratch.Path(L"render.bmp"), 120, street, plain.Option, result);
    EXPECT_EQ(result.ErrorCode, 0);
    const std::string bmp = Scratch.Read(L"render.bmp");
    ASSERT_GT(bmp.size(), 54u) << "no picture was written";
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(LittleEndian(bmp, 18), 120);
    EXPECT_EQ(std::abs(LittleEndian(bmp, 22)), 120);

    transparent.SaveProc(3, Scratch.Path(L"render.png"), 120, street, transparent.Option, result);
    EXPECT_EQ(result.ErrorCode, 0);
    const std::string png = Scratch.Read(L"render.png");
    ASSERT_GT(png.size(), 33u) << "no picture was written";
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian(png, 16), 120u);
    EXPECT_EQ(BigEndian(png, 20), 120u);
    // 16 bits a channel, RGB with alpha.
    EXPECT_EQ(static_cast<int>(png[24]), 16);
    EXPECT_EQ(static_cast<int>(png[25]), 6);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TRenderWindowTest, ASizeOfZeroOrNoNumberSavesNothingAndSaysSo) {
    MakeWindow();
    for (const wchar_t* text : {L"0", L"", L"1x"}) {
        Messages.clear();
        Window->EditRes().SetText(text);
        Window->SaveRender(false);
        EXPECT_EQ(Messages.size(), 1u) << Narrow(text);
    }
    EXPECT_TRUE(Exported.empty());
}

TEST_F(TRenderWindowTest, CloseHidesTheWindowAndTellsTheMainWindow) {
    MakeWindow();
    // Esc presses the cancel button, "&Close".
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !Window->Visible(); }));
    EXPECT_EQ(Closed, 1);
}

} // namespace

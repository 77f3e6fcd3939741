/*
 * Checks how a print page is put together and sent to a printer, from single header lines up to a
 * whole job. The first tests need no window: they compare header texts and layouts, then draw a
 * page into a memory bitmap and look for dark pixels where the layout puts them. The later ones
 * use the main window with two scratch files listed and check that the current file is the one
 * printed, finally by reading the PostScript that a file printer wrote.
 */
#include <windows.h>

#include "controls/slider.h"
#include "core/win/shared_state.h"
#include "main_window_fixture.h"
#include "shell/item_id_lists.h"
#include "support/file_printer.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/dib_surface.h"
#include "toolkit/list_view.h"
#include "toolkit/speed_button.h"
#include "toolkit/window_driver.h"
#include "ui/main/file_selection.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"
#include "ui/main/printing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> InfoLines(const std::string& manufacturer, const std::string& luminaire,
                                   const std::string& luminaireCatalog, const std::string& lamp,
                                   const std::string& lampCatalog) {
    return {"", "file.ies", "test", manufacturer, luminaire, luminaireCatalog, lamp, lampCatalog, "*"};
}

TEST(PrintHeaderLine, LabelsTheFiveLinesInPrintOrderAndSkipsEmptyOnes) {
    const std::vector<std::string> info = InfoLines("Maker", "Downlight", "DL-1", "LED 20 W", "L20");
    EXPECT_EQ(PrintHeaderLine(info, 1), "Manufacturer: Maker");
    EXPECT_EQ(PrintHeaderLine(info, 2), "Luminaire catalog: DL-1");
    EXPECT_EQ(PrintHeaderLine(info, 3), "Luminaire: Downlight");
    EXPECT_EQ(PrintHeaderLine(info, 4), "Lamp catalog: L20");
    EXPECT_EQ(PrintHeaderLine(info, 5), "Lamp: LED 20 W");
    for (const int n : {0, 6, -1}) {
        EXPECT_EQ(PrintHeaderLine(info, n), "");
    }
    EXPECT_EQ(PrintHeaderLine(InfoLines("", "x", "x", "x", "x"), 1), "");
    EXPECT_EQ(PrintHeaderLine({"", "short.ies"}, 3), "") << "a record that has only its first lines";
}

TEST(PrintLayout, FitsTheSquareAndTheFiveLinesOnThePage) {
    struct TCase {
        int Width, Height, Font;
        int Side, FontHeight;
    };
    // The font follows the page's shorter side over 380: 11 x 2480 / 380 = 71.8, so 72 in both of
    // the first cases. The square takes the full width if the five lines fit below it, otherwise
    // the height less the lines and two pixels; 0 x 0 thus gives 0 - 5 x 1 - 2 = -7.
    const TCase cases[] = {
        {2480, 3508, -11, 2480, -72},  // portrait: the lines fit below
        {3508, 2480, -11, 2118, -72},  // landscape: 2480 - 5 x 72 - 2
        {3800, 5000, -11, 3800, -110}, // exactly -110
        {190, 1000, -11, 190, -6},     // -5.5 goes to the even neighbour
        {570, 1000, -11, 570, -16},    // -16.5 too
        {10, 1000, -11, 10, -1},       // too small for a whole pixel
        {0, 0, -11, -7, -1},
    };
    for (const TCase& test : cases) {
        const TPrintLayout layout = PrintLayout(test.Width, test.Height, test.Font);
        EXPECT_EQ(layout.Side, test.Side) << test.Width << " x " << test.Height;
        EXPECT_EQ(layout.FontHeight, test.FontHeight) << test.Width << " x " << test.Height;
        EXPECT_EQ(layout.Scale.Den, 380);
        EXPECT_EQ(layout.Scale.Num, layout.Side);
    }
    // Five one-pixel lines just fit into 5 rows, so the side is the width, 0. The numerator then
    // becomes 380, which makes the scale 1 instead of 0.
    EXPECT_EQ(PrintLayout(0, 5, -11).Scale.Num, 380) << "an empty square keeps the reference scale";
}

bool IsBlack(const TDibSurface& surface, int x, int y) {
    // Each pixel takes four bytes, of which the fourth is ignored. x and y must lie inside the
    // surface.
    const std::uint8_t* pixel = const_cast<TDibSurface&>(surface).Bits() + y * surface.Stride() + x * 4;
    return pixel[0] < 64 && pixel[1] < 64 && pixel[2] < 64;
}

// Dark pixels in a band of rows, left of the page's middle.
bool BandHasText(const TDibSurface& surface, int top, int height) {
    for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < surface.Width() / 2; ++x) {
            if (IsBlack(surface, x, y)) {
                return true;
            }
        }
    }
    return false;
}

TEST(PrintPage, DrawsTheSquareAndStacksOnlyTheHeaderLinesThatExist) {
    constexpr int width = 760;
    constexpr int height = 1100;
    TDibSurface surface = TDibSurface::Create(width, height);
    ASSERT_TRUE(surface);
    PatBlt(surface.Dc(), 0, 0, width, height, WHITENESS);
    tIES ies;
    ResetIES(ies);
    TPrintSheet sheet;
    sheet.Ies = &ies;
    TQuickDrawOptions options;
    sheet.Options = &options;
    sheet.Info = InfoLines("", "Downlight", "", "LED", "L20"); // three lines: luminaire, lamp catalog, lamp
    PrintPage(surface.Dc(), RECT{0, 0, width, height}, sheet);

    const TPrintLayout layout = PrintLayout(width, height, sheet.FontHeight);
    ASSERT_EQ(layout.Side, width);
    const int line = -layout.FontHeight;
    EXPECT_TRUE(IsBlack(surface, 0, 0)) << "the frame of the square";
    EXPECT_TRUE(IsBlack(surface, width - 1, width / 2));
    // The first line's cell begins on the square's last row, 759. With lines of 22 rows the bands
    // start two rows further down, at 761, 783 and 805, so that the square's frame is not taken
    // for text.
    const int top = layout.Side - 1;
    // The lines' glyphs sit inside their cells; a few rows of the cell's edges may stay blank.
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(BandHasText(surface, top + index * line + 2, line - 4)) << "line " << index;
    }
    // Below the third line's descenders nothing more is drawn.
    const int below = top + 3 * line + line / 2;
    // The search starts at row 759 + 66 + 11 = 836, where it would meet a fourth line, or the
    // third one if an empty header had left a gap.
    EXPECT_FALSE(BandHasText(surface, below, height - below)) << "no gaps, nothing more";
}

// The counts 3 and 1 in the line after TILT must match the three vertical angles, the one
// horizontal angle and the three candela values that follow.
std::string IesFile(const std::string& manufacturer, const std::string& lamp) {
    return "IESNA:LM-63-2002\r\n[MANUFAC]" + manufacturer + "\r\n[LUMINAIRE]Round downlight\r\n[LAMP]" + lamp +
           "\r\nTILT=NONE\r\n1 -1 1 3 1 1 2 0.1 0.1 0\r\n1 1 10\r\n0 45 90\r\n0\r\n100 80 10\r\n";
}

class TPrintingTest : public TMainWindowTest {
protected:
    // The files are written first, so that they exist by the time AfterShow lists the folder.
    void SetUp() override {
        Scratch.Write(L"a first.ies", IesFile("First maker", "First lamp"));
        Scratch.Write(L"b current.ies", IesFile("Current maker", "Current lamp"));
        TMainWindowTest::SetUp();
    }

    void AfterShow() override {
        ASSERT_NO_FATAL_FAILURE(ListScratchFiles());
        Printing = std::make_unique<TPrinting>(Window->Parts());
    }

    // Printing was built from the window's parts, so it goes before the base fixture is torn down.
    void TearDown() override {
        Printing.reset();
        TMainWindowTest::TearDown();
    }

    std::unique_ptr<TPrinting> Printing;
};

TEST_F(TPrintingTest, TheHeaderLinesAreThoseOfTheCurrentFileNotOfTheFirstSelectedRow) {
    TListView& view = Window->FolderListView();
    // Makes one file current and then adds the other to the selection. ItemIndex now names the
    // added row, so a sheet filled by ItemIndex would carry the wrong header.
    view.SetItemIndex(RowOf(L"b current.ies"));
    view.SetSelected(RowOf(L"a first.ies"), true);
    ASSERT_EQ(view.ItemIndex(), RowOf(L"a first.ies")) << "the first selected row is the other file";

    const TPrintSheet sheet = Printing->CurrentSheet();
    EXPECT_EQ(PrintHeaderLine(sheet.Info, 1), "Manufacturer: Current maker");
    EXPECT_EQ(PrintHeaderLine(sheet.Info, 5), "Lamp: Current lamp");
    EXPECT_EQ(sheet.Ies, &CurrentIes);
    EXPECT_EQ(sheet.FontHeight, -11);
}

TEST_F(TPrintingTest, PrintsTheCurrentFileAsAJobTitledWithItsPath) {
    const std::wstring output = Scratch.Path(L"job.ps");
    TFilePrinter printer(TestPpd, output);
    ASSERT_TRUE(printer.Ok) << "the test printer could not be added: " << GetLastError();
    Window->FolderListView().SetItemIndex(RowOf(L"b current.ies"));
    const std::wstring path = Window->State().CurrentFilePath;
    ASSERT_FALSE(path.empty());
    // A path that a second start forwards meanwhile waits for the end of the print.
    ExtendedParams.Ready = true;

    std::atomic<bool> accepted = false;
    std::atomic<bool> quit = false;
    const DWORD mainThread = GetCurrentThreadId();
    // The dialog is modal on this thread, so another presses its OK; a press that comes before the dialog listens
    // is pressed again.
    std::thread helper([&] {
        while (!quit) {
            // The call stands left of the || so that it runs in every round, even after a success,
            // and a later round without a dialog does not clear the result.
            accepted = AcceptPrintDialog(mainThread) || accepted;
            Sleep(50);
        }
    });
    TSpeedButton& button = *Window->Find<TSpeedButton>(L"SpeedButtonPrint");
    ASSERT_TRUE(button.Enabled());
    Printing->PrintClick();
    quit = true;
    helper.join();
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(button.Down());
    EXPECT_TRUE(ExtendedParams.Ready);

    // The spooler may still be writing after the click has returned, so the test waits up to 20
    // seconds for %%EOF, the comment that closes a PostScript document.
    ASSERT_TRUE(PumpUntil([&] { return FileBytes(output).find("%%EOF") != std::string::npos; }, 20000));
    const std::string job = FileBytes(output);
    const std::string title = "%%Title: " + std::string(path.begin(), path.end());
    EXPECT_NE(job.find(title), std::string::npos) << "the job's title is the file's full path";
    const std::string text = PrintedText(job);
    EXPECT_NE(text.find("Manufacturer: Current maker"), std::string::npos) << text;
    EXPECT_NE(text.find("Luminaire: Round downlight"), std::string::npos);
    EXPECT_NE(text.find("Lamp: Current lamp"), std::string::npos);
    EXPECT_EQ(text.find("First"), std::string::npos);
    EXPECT_NE(job.find("showpage"), std::string::npos);
}

} // namespace

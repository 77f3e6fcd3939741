#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>

#include "com_fixture.h"
#include "dialog_driver.h"
#include "shell/image_preview.h"
#include "shell/save_dialog.h"
#include "support/scratch_folder.h"
#include "toolkit/bmp_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

TFilterStruct PictureTypes(int filterIndex) {
    TFilterStruct filter;
    filter.Exts = {MakeFilterExt(L"Bitmap", L"bmp"), MakeFilterExt(L"PNG picture", L"png"),
                   MakeFilterExt(L"JPEG picture", L"jpg")};
    filter.FilterIndex = filterIndex;
    return filter;
}

TEST(FileTypeFilters, DescribeMaskAndJoinEachType) {
    const TFilterExt bitmap = MakeFilterExt(L"Bitmap", L"bmp");
    EXPECT_EQ(bitmap.Desc, L"Bitmap (.bmp)");
    EXPECT_EQ(bitmap.Mask, L"*.bmp");
    EXPECT_EQ(bitmap.Ext, L"bmp");

    TFilterStruct two = PictureTypes(2);
    two.Exts.pop_back();
    EXPECT_EQ(BuildFilterString(two), L"Bitmap (.bmp)|*.bmp|PNG picture (.png)|*.png");
    EXPECT_EQ(ToDialogFilter(BuildFilterString(two)),
              std::wstring(L"Bitmap (.bmp)\0*.bmp\0PNG picture (.png)\0*.png\0\0", 46));
    EXPECT_EQ(ToDialogFilter(L""), L"");
    EXPECT_EQ(DefaultExtsOf(two.Exts), (TDefaultDialogExts{"bmp", "png"}));

    EXPECT_EQ(FilterDefaultExt(two, 2), L".png");
    EXPECT_EQ(FilterDefaultExt(two, 0), L"");
    EXPECT_EQ(FilterDefaultExt(two, 3), L"");
    EXPECT_EQ(FilterExtOf(two), L"png");
    two.FilterIndex = 0;
    EXPECT_EQ(FilterExtOf(two), L"");
    EXPECT_EQ(TDialogUserPref{}.FilterIndex, 2);
}

TEST(ImagePreview, FitsPicturesIntoThePane) {
    struct TCase {
        int ImageWidth, ImageHeight;
        TFitRect Expected;
    };
    // Area 200 x 100 throughout.
    const TCase cases[] = {
        {100, 50, {50, 25, 100, 50}}, {400, 100, {0, 25, 200, 50}}, {100, 400, {87, 0, 25, 100}},
        {200, 100, {0, 0, 200, 100}}, {400, 101, {0, 25, 200, 50}}, {400, 103, {0, 24, 200, 52}},
    };
    for (const TCase& test : cases) {
        TFitRect fit;
        EXPECT_TRUE(FitImageRect(200, 100, test.ImageWidth, test.ImageHeight, fit));
        EXPECT_EQ(fit, test.Expected) << test.ImageWidth << " x " << test.ImageHeight;
    }
    TFitRect none;
    EXPECT_FALSE(FitImageRect(200, 100, 0, 50, none));
}

TEST(ImagePreview, BackgroundIndexWrapsAndStartsOverWhenOutOfRange) {
    EXPECT_EQ(ValidBackgroundIndex(7, 4), 0);
    EXPECT_EQ(ValidBackgroundIndex(-1, 4), 0);
    EXPECT_EQ(ValidBackgroundIndex(3, 4), 3);
    EXPECT_EQ(StepBackgroundIndex(0, 4, false), 3);
    EXPECT_EQ(StepBackgroundIndex(3, 4, true), 0);
    EXPECT_EQ(StepBackgroundIndex(1, 4, true), 2);
}

TEST(ImagePreview, CheckerTilesInEightPixelSquares) {
    const TBitmap checker = MakeCheckerBitmap();
    const TMemoryDC dc(CreateCompatibleDC(nullptr));
    const TSelect selected(dc.Get(), checker);
    EXPECT_EQ(GetPixel(dc.Get(), 0, 0), RGB(250, 250, 250));
    EXPECT_EQ(GetPixel(dc.Get(), 15, 15), RGB(250, 250, 250));
    EXPECT_EQ(GetPixel(dc.Get(), 8, 0), RGB(180, 180, 180));
    EXPECT_EQ(GetPixel(dc.Get(), 7, 8), RGB(180, 180, 180));
}

TEST(DialogPlace, ComesOntoTheWorkAreaAndCentresOverTheCaller) {
    const RECT work{0, 0, 1600, 1170};
    struct TCase {
        RECT Window;
        RECT Expected;
    };
    const TCase cases[] = {
        {{100, 80, 700, 500}, {100, 80, 700, 500}},          // already inside
        {{-2000, 300, -1400, 700}, {0, 300, 600, 700}},      // a monitor since removed, on the left
        {{1500, 1100, 2100, 1500}, {1000, 770, 1600, 1170}}, // hanging over the bottom right corner
        {{-50, -50, 1750, 1350}, {0, 0, 1800, 1400}},        // larger than the area: its top left stays in view
    };
    for (const TCase& test : cases) {
        const RECT placed = KeepOnWorkArea(test.Window, work);
        EXPECT_TRUE(EqualRect(&placed, &test.Expected))
            << placed.left << "," << placed.top << " " << placed.right << "," << placed.bottom;
    }
    const RECT centred = CentreOver({0, 0, 400, 300}, {600, 400, 953, 782});
    EXPECT_EQ(centred.left, 577);
    EXPECT_EQ(centred.top, 441);
    EXPECT_EQ(centred.right - centred.left, 400);
}

// Parts of the open dialog, found from the driver's thread.
struct TDialogParts {
    HWND Main = nullptr;
    HWND Pane = nullptr;
    HWND List = nullptr;

    explicit TDialogParts(HWND dialog)
        : Main(dialog), Pane(FindDescendant(dialog, L"Static", PreviewPaneId)), List(GetDlgItem(dialog, lst2)) {}

    // The pane stands right of the list, beyond the splitter.
    bool LaidOut() const {
        return Pane != nullptr && List != nullptr && IsWindowVisible(Pane) &&
               RectInParent(Pane).left - RectInParent(List).right == SplitterWidth;
    }
    int PaneWidth() const {
        const RECT pane = RectInParent(Pane);
        return pane.right - pane.left;
    }
    int RightMargin() const {
        RECT client{};
        GetClientRect(Main, &client);
        return client.right - RectInParent(Pane).right;
    }
};

void TypeName(HWND dialog, const wchar_t* name) {
    HWND edit = GetDlgItem(dialog, cmb13);
    if (edit == nullptr) {
        edit = GetDlgItem(dialog, edt1);
    }
    SetWindowTextW(edit, name);
}

void Press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

class TSaveDialogTest : public TComTest {
protected:
    TOpenDialogParams Request() const {
        TOpenDialogParams request;
        request.InitialDir = Scratch.Path();
        request.Title = L"Save the picture";
        request.Filter = PictureTypes(1);
        request.OverwritePrompt = true;
        request.Preview = true;
        request.UserParams.Flags = 15;
        request.UserParams.Backgrounds = MakeBackgroundArray({1, 16777215, 2, 0});
        return request;
    }

    TScratchFolder Scratch;
};

TEST_F(TSaveDialogTest, SavesUnderTheTypedNameWithTheChosenTypeAndRemembersTheDialog) {
    TOpenDialogParams request = Request();
    request.UserParams.PreviewWidth = 0;
    request.UserParams.BackgroundIndex = 7;
    request.UserParams.DlgLeft = 100;
    request.UserParams.DlgTop = 80;
    request.UserParams.DlgWidth = 10;
    request.UserParams.DlgHeight = 10;
    std::atomic<int> typeChange{0};
    request.UserParams.OnTypeChange = [&](int index) { typeChange = index; };

    RECT opened{};
    int openWidth = 0, openMargin = 0, resizedWidth = 0, resizedMargin = 0;
    bool laidOut = false, resizedLaidOut = false, changed = false;
    std::wstring suggested;
    std::vector<std::wstring> types;
    TDialogDriver driver([&](HWND dialog) {
        const TDialogParts parts(dialog);
        laidOut = WaitFor([&] { return parts.LaidOut(); });
        GetWindowRect(dialog, &opened);
        openWidth = parts.PaneWidth();
        openMargin = parts.RightMargin();
        const HWND combo = GetDlgItem(dialog, cmb1);
        for (int item = 0; item < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++item) {
            wchar_t text[64]{};
            SendMessageW(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
            types.emplace_back(text);
        }
        HWND edit = GetDlgItem(dialog, cmb13) != nullptr ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
        suggested = WindowText(edit);

        SendMessageW(combo, CB_SETCURSEL, 1, 0);
        // Systems differ in which of the two notifications they act on.
        for (const WORD code : {CBN_SELENDOK, CBN_SELCHANGE}) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, code), reinterpret_cast<LPARAM>(combo));
        }
        changed = WaitFor([&] { return typeChange == 2; });

        SetWindowPos(dialog, nullptr, 0, 0, opened.right - opened.left + 150, opened.bottom - opened.top + 60,
                     SWP_NOMOVE | SWP_NOZORDER);
        resizedLaidOut = WaitFor([&] { return parts.LaidOut() && parts.RightMargin() == openMargin; });
        resizedWidth = parts.PaneWidth();
        resizedMargin = parts.RightMargin();

        TypeName(dialog, L"lamp");
        Press(dialog, IDOK);
    });
    std::wstring name = L"plot.ies";
    const int chosen = ExecuteSaveDialog(name, &request);
    ASSERT_TRUE(driver.Finish()) << "no dialog appeared";

    EXPECT_TRUE(laidOut);
    EXPECT_EQ(suggested, L"plot");
    EXPECT_EQ(types, (std::vector<std::wstring>{L"Bitmap (.bmp)", L"PNG picture (.png)", L"JPEG picture (.jpg)"}));
    EXPECT_EQ(opened.left, 100);
    EXPECT_EQ(opened.top, 80);
    EXPECT_GT(opened.right - opened.left, 10) << "the remembered size is raised to the dialog's own";
    EXPECT_EQ(openWidth, MinPreviewWidth);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(resizedLaidOut);
    EXPECT_EQ(resizedWidth, MinPreviewWidth) << "the list takes what the dialog grows by";
    EXPECT_EQ(resizedMargin, openMargin);

    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(name, Scratch.Path(L"lamp.png"));
    const tagUserDialogParams& kept = request.UserParams;
    EXPECT_EQ(kept.FilterIndex, 2);
    EXPECT_EQ(kept.PreviewWidth, MinPreviewWidth);
    EXPECT_EQ(kept.BackgroundIndex, 0);
    EXPECT_EQ(kept.DlgLeft, 100);
    EXPECT_EQ(kept.DlgTop, 80);
    EXPECT_EQ(kept.DlgWidth, opened.right - opened.left + 150);
    EXPECT_EQ(kept.DlgHeight, opened.bottom - opened.top + 60);
}

TEST_F(TSaveDialogTest, CancelReturnsNothingAndTheRememberedPlaceComesBack) {
    struct TCase {
        std::uint32_t Flags;
        int ExpectedPreviewWidth;
    };
    // Without bit 2 the pane starts at its default width on every call.
    for (const TCase test : {TCase{15, 180}, TCase{11, DefaultPreviewWidth}}) {
        TOpenDialogParams request = Request();
        request.UserParams.Flags = test.Flags;
        request.UserParams.PreviewWidth = 180;
        request.UserParams.DlgLeft = 120;
        request.UserParams.DlgTop = 90;
        request.UserParams.DlgWidth = 800;
        request.UserParams.DlgHeight = 540;
        RECT opened{};
        int paneWidth = 0;
        TDialogDriver driver([&](HWND dialog) {
            const TDialogParts parts(dialog);
            WaitFor([&] { return parts.LaidOut(); });
            GetWindowRect(dialog, &opened);
            paneWidth = parts.PaneWidth();
            Press(dialog, IDCANCEL);
        });
        std::wstring name = L"plot";
        EXPECT_EQ(ExecuteSaveDialog(name, &request), -1);
        ASSERT_TRUE(driver.Finish());
        EXPECT_EQ(opened.left, 120);
        EXPECT_EQ(opened.top, 90);
        EXPECT_EQ(opened.right - opened.left, 800);
        EXPECT_EQ(opened.bottom - opened.top, 540);
        EXPECT_EQ(paneWidth, test.ExpectedPreviewWidth) << "flags " << test.Flags;
        EXPECT_EQ(request.UserParams.PreviewWidth, test.ExpectedPreviewWidth);
        EXPECT_EQ(request.UserParams.DlgWidth, 800);
        EXPECT_EQ(request.UserParams.DlgLeft, 120);
    }
    TOpenDialogParams* none = nullptr;
    std::wstring name;
    EXPECT_EQ(ExecuteSaveDialog(name, none), -1);
}

// The window that has the keyboard in the dialog's thread.
HWND KeyboardFocus(HWND dialog) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    return info.hwndFocus;
}

bool InNameBox(HWND dialog, HWND window) {
    for (const int id : {cmb13, edt1}) {
        const HWND box = GetDlgItem(dialog, id);
        if (box != nullptr && IsWindowVisible(box) && (window == box || IsChild(box, window))) {
            return true;
        }
    }
    return false;
}

TEST_F(TSaveDialogTest, OpensOverItsCallerWithTheNameBoxReadyAndKeepsThePaneBesideTheListInEveryFolder) {
    Scratch.MakeFolder(L"Sub");
    // A window of the test's thread that calls the dialog, as the program's windows do.
    const HWND caller = CreateWindowExW(0, L"STATIC", L"caller", WS_POPUP | WS_VISIBLE, 500, 400, 353, 382, nullptr,
                                        nullptr, nullptr, nullptr);
    ASSERT_NE(caller, nullptr);
    SetActiveWindow(caller);
    TOpenDialogParams request = Request();
    // Nothing kept yet, as on the first call: the kept place is all 0.
    request.UserParams.DlgLeft = 0;
    request.UserParams.DlgTop = 0;
    request.UserParams.DlgWidth = 0;
    request.UserParams.DlgHeight = 0;
    RECT opened{};
    bool nameBoxReady = false, laidOutInSub = false, laidOutBack = false;
    TDialogDriver driver([&](HWND dialog) {
        const TDialogParts parts(dialog);
        WaitFor([&] { return parts.LaidOut(); });
        GetWindowRect(dialog, &opened);
        nameBoxReady = WaitFor([&] { return InNameBox(dialog, KeyboardFocus(dialog)); });
        TypeName(dialog, L"Sub");
        Press(dialog, IDOK);
        laidOutInSub = WaitFor([&] { return TDialogParts(dialog).LaidOut(); });
        TypeName(dialog, L"..");
        Press(dialog, IDOK);
        laidOutBack = WaitFor([&] { return TDialogParts(dialog).LaidOut(); });
        Press(dialog, IDCANCEL);
    });
    std::wstring name = L"plot";
    EXPECT_EQ(ExecuteSaveDialog(name, &request), -1);
    ASSERT_TRUE(driver.Finish());
    DestroyWindow(caller);
    EXPECT_TRUE(nameBoxReady) << "keys typed at once must reach the file name";
    const RECT callerRect{500, 400, 853, 782};
    const RECT expected = CentreOver(opened, callerRect);
    EXPECT_EQ(opened.left, expected.left);
    EXPECT_EQ(opened.top, expected.top);
    EXPECT_TRUE(laidOutInSub);
    EXPECT_TRUE(laidOutBack);
}

// A 60 x 40 picture of one colour, as a BMP file.
std::string SolidBmp(COLORREF color) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 60 * 40; ++i) {
        pixels.insert(pixels.end(), {GetBValue(color), GetGValue(color), GetRValue(color), 255});
    }
    const TEncodedPicture file = EncodeBmp({pixels.data(), 60, 40, 60 * 4, 4});
    return std::string(file.Bytes.begin(), file.Bytes.end());
}

TEST_F(TSaveDialogTest, PaneShowsTheSelectedPictureOverBackgroundsThatClicksCycle) {
    Scratch.Write(L"red.bmp", SolidBmp(RGB(255, 0, 0)));
    TOpenDialogParams request = Request();
    const COLORREF blue = RGB(0, 0, 255), green = RGB(0, 255, 0), yellow = RGB(255, 255, 0);
    request.UserParams.Backgrounds = MakeBackgroundArray({blue, green, yellow});

    std::vector<COLORREF> corners;
    COLORREF beforeSelection = 0, centre = 0;
    TDialogDriver driver([&](HWND dialog) {
        const TDialogParts parts(dialog);
        WaitFor([&] { return parts.LaidOut(); });
        HWND listView = nullptr;
        WaitFor([&] {
            listView = FindDescendant(parts.List, L"SysListView32");
            if (listView == nullptr && parts.List != nullptr) {
                listView = FindDescendant(GetParent(parts.List), L"SysListView32");
            }
            return listView != nullptr && SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0) == 1;
        });
        RECT client{};
        GetClientRect(parts.Pane, &client);
        const POINT middle{client.right / 2, client.bottom / 2};
        WaitFor([&] { return PixelOf(parts.Pane, middle.x, middle.y) == GetSysColor(COLOR_BTNFACE); });
        beforeSelection = PixelOf(parts.Pane, middle.x, middle.y);

        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(listView, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        WaitFor([&] { return PixelOf(parts.Pane, middle.x, middle.y) == RGB(255, 0, 0); });
        centre = PixelOf(parts.Pane, middle.x, middle.y);
        corners.push_back(PixelOf(parts.Pane, 3, 3));
        // Left steps forward, right back, each wrapping at its end.
        for (const UINT click : {WM_LBUTTONUP, WM_RBUTTONUP, WM_RBUTTONUP}) {
            const COLORREF before = PixelOf(parts.Pane, 3, 3);
            PostMessageW(parts.Pane, click, 0, MAKELPARAM(3, 3));
            WaitFor([&] { return PixelOf(parts.Pane, 3, 3) != before; });
            corners.push_back(PixelOf(parts.Pane, 3, 3));
        }
        Press(dialog, IDCANCEL);
    });
    std::wstring name = L"plot";
    EXPECT_EQ(ExecuteSaveDialog(name, &request), -1);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(beforeSelection, GetSysColor(COLOR_BTNFACE)) << "nothing loaded shows the button face";
    EXPECT_EQ(centre, RGB(255, 0, 0));
    EXPECT_EQ(corners, (std::vector<COLORREF>{blue, green, blue, yellow}));
    EXPECT_EQ(request.UserParams.BackgroundIndex, 2);
}

// The window procedure of each window the hook takes over: the main dialog, the pane, the file list, the tool bar
// and the static beside it.
std::vector<LONG_PTR> Procedures(HWND main, HWND pane) {
    HWND toolbar = FindDescendant(main, L"ToolbarWindow32", SideControlId);
    if (toolbar == nullptr) {
        toolbar = FindDescendant(main, L"ToolbarWindow32", WineToolbarId);
    }
    std::vector<LONG_PTR> procedures;
    for (HWND window : {main, pane, GetDlgItem(main, lst2), toolbar, FindDescendant(main, L"Static", SideControlId)}) {
        procedures.push_back(window != nullptr ? GetWindowLongPtrW(window, GWLP_WNDPROC) : 0);
    }
    return procedures;
}

bool HasClassProcedure(HWND window) {
    return static_cast<ULONG_PTR>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == GetClassLongPtrW(window, GCLP_WNDPROC);
}

TEST_F(TSaveDialogTest, EveryWindowHasItsOwnProcedureBackWhenTheDialogCloses) {
    Scratch.MakeFolder(L"Sub");
    tagUserDialogParams params;
    params.Flags = 15;
    TCustomDialogData data;
    data.Params = &params;
    HWND pane = nullptr;
    std::atomic<int> folders{0};
    std::vector<LONG_PTR> whileOpen, afterClose;
    bool classProceduresBack = false;
    data.OnInit = [&](HWND window) { pane = window; };
    data.OnFolder = [&](const std::wstring&) { ++folders; };
    data.OnDone = [&] {
        const HWND main = GetParent(GetParent(pane));
        afterClose = Procedures(main, pane);
        classProceduresBack = HasClassProcedure(main) && HasClassProcedure(pane);
    };
    TDialogDriver driver([&](HWND dialog) {
        const TDialogParts parts(dialog);
        WaitFor([&] { return parts.LaidOut(); });
        // Into a folder and back out: each change brings a folder notification and maybe a new list window.
        const int start = folders;
        TypeName(dialog, L"Sub");
        Press(dialog, IDOK);
        WaitFor([&] { return folders == start + 1; });
        TypeName(dialog, L"..");
        Press(dialog, IDOK);
        WaitFor([&] { return folders == start + 2; });
        WaitFor([&] { return TDialogParts(dialog).LaidOut(); });
        whileOpen = Procedures(dialog, parts.Pane);
        Press(dialog, IDCANCEL);
    });
    std::wstring name;
    EXPECT_EQ(RunFileDialog(name, nullptr, L"", false, &data, false, false, 1, L"Bitmap (.bmp)|*.bmp", L"bmp",
                            Scratch.Path()),
              -1);
    ASSERT_TRUE(driver.Finish());
    EXPECT_GE(folders, 3);
    ASSERT_EQ(whileOpen.size(), afterClose.size());
    const char* names[] = {"main dialog", "pane", "file list", "tool bar", "static"};
    for (std::size_t window = 0; window < whileOpen.size(); ++window) {
        EXPECT_NE(whileOpen[window], 0) << names[window];
        EXPECT_NE(afterClose[window], whileOpen[window]) << names[window] << " still runs the hook's procedure";
    }
    EXPECT_TRUE(classProceduresBack);
}

} // namespace

/*
 * Checks the file list's list, diagram and rendered views on a real main window, down to the
 * painted pixels. A test writes small IES files to a scratch folder, lists them with ListFolder,
 * picks a view with SetViewStyle and forces the drawing with Paint. Files are read and thumbnails
 * drawn while their rows are painted, so load states, picture slots and pixels are looked at after
 * a Paint. The slots are followed through their Stale flags and the Drawn and Restored counters,
 * the pixels through a copy of the list's client area.
 */
#include <windows.h>

#include "main_window_fixture.h"
#include "shell/item_id_lists.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/dib_surface.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/popup_menu.h"
#include "toolkit/tree_view.h"
#include "toolkit/window_driver.h"
#include "ui/main/context_menu.h"
#include "ui/main/diagram_view.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"
#include "ui/main/thumbnails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// A small type C file whose diagram is a curve on one plane.
const std::string IesText = "IESNA:LM-63-2002\r\n[TEST]T1\r\nTILT=NONE\r\n1 -1 1 3 1 1 2 0.1 0.1 0\r\n1 1 10\r\n"
                            "0 45 90\r\n0\r\n100 80 10\r\n";

class TThumbnailsTest : public TMainWindowTest {
protected:
    // The tests begin once the window reports itself ready, not merely once it is shown.
    void AfterShow() override {
        ASSERT_TRUE(PumpUntil([&] { return State().FormReady; }));
    }

    TThumbnails& Thumbs() { return *Window->Parts().Thumbnails; }

    // Fills the list from the folder without reading any file, so the rows stay NotRead until they
    // are painted.
    void ListFolder(const std::wstring& path) {
        State().List.Clear();
        const TItemIdList pidl = PidlFromPath(path);
        ASSERT_TRUE(pidl);
        Window->Passes().FillFileList(pidl.Get());
    }

    // Paints the list now, as the system would for a change.
    void Paint() { RedrawWindow(View().Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

    // The rows whose cells lie at least partly in the list's client area.
    std::vector<int> RowsInView() {
        RECT client{};
        GetClientRect(View().Handle(), &client);
        std::vector<int> rows;
        for (int index = 0; index < State().List.Count(); ++index) {
            RECT cell = View().ItemRect(index);
            RECT common{};
            if (IntersectRect(&common, &cell, &client)) {
                rows.push_back(index);
            }
        }
        return rows;
    }

    // Any state but NotRead counts, so a file that was refused is listed here as well.
    std::vector<int> RowsRead() {
        std::vector<int> rows;
        for (int index = 0; index < State().List.Count(); ++index) {
            if (State().List.Item(index).Data->State != TLoadState::NotRead) {
                rows.push_back(index);
            }
        }
        return rows;
    }

    // A slot that isn't stale holds a picture to paint from again. Each row has one slot for its
    // diagram and one for its rendering.
    std::vector<int> RowsCached(bool rendered) {
        std::vector<int> rows;
        for (int index = 0; index < State().List.Count(); ++index) {
            const TVirtualItem& row = State().List.Item(index);
            if (!(rendered ? row.RenderThumb : row.DiagramThumb).Stale) {
                rows.push_back(index);
            }
        }
        return rows;
    }

    // What the list shows on screen now.
    std::vector<std::uint8_t> Screen() {
        // Copies what is already on the window and causes no painting, so a change has to be
        // painted first.
        RECT client{};
        GetClientRect(View().Handle(), &client);
        TDibSurface shot = TDibSurface::Create(client.right, client.bottom);
        const HDC dc = GetDC(View().Handle());
        BitBlt(shot.Dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(View().Handle(), dc);
        const std::uint8_t* bits = shot.Bits();
        return {bits, bits + shot.Stride() * shot.Height()};
    }

    // The page as the list view draws it when it asks for each row on its own.
    std::vector<std::uint8_t> ScreenRowByRow() {
        // Without the page handler the list view asks for its rows singly. The handler is cleared
        // explicitly because a moved-from function has no defined content. It is put back without
        // a repaint, so the window still shows the row-by-row picture until the caller paints.
        const auto page = std::move(View().OnCustomDrawPage);
        View().OnCustomDrawPage = nullptr;
        Paint();
        std::vector<std::uint8_t> shot = Screen();
        View().OnCustomDrawPage = page;
        return shot;
    }

    // Which of the "View" submenu's items carry a check, in their order.
    std::vector<bool> ViewItemsChecked() {
        // An item that the menu lacks counts as unchecked instead of stopping the test.
        std::vector<bool> checked;
        for (const wchar_t* name : {L"List1", L"Thumbnails1", L"RenderedPreview1"}) {
            const TMenuItem* item = Window->Parts().Menu->Item(name);
            checked.push_back(item != nullptr && item->Checked);
        }
        return checked;
    }

    // LVS_ICON is 0 and can't be tested as a bit, so the view's bits are cut out and compared as a
    // number.
    LONG_PTR ViewType() { return GetWindowLongPtrW(View().Handle(), GWL_STYLE) & LVS_TYPEMASK; }
};

TEST_F(TThumbnailsTest, TheThreeViewsSwitchTheListStyleAndItsImages) {
    const TScratchFolder scratch;
    scratch.Write(L"a.ies", IesText);
    scratch.Write(L"b.ldt", "not read here");
    ListFolder(scratch.Path());

    // The numbers stand for the views: 0 is the list, 1 the diagrams and 2 the renderings.
    Thumbs().SetViewStyle(1);
    EXPECT_EQ(ViewType(), LVS_ICON);
    EXPECT_EQ(ViewItemsChecked(), (std::vector<bool>{false, true, false}));
    const HIMAGELIST thumbs = Thumbs().ThumbImageList();
    ASSERT_NE(thumbs, nullptr);
    EXPECT_EQ(ListView_GetImageList(View().Handle(), LVSIL_NORMAL), thumbs);
    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(thumbs, &cx, &cy));
    EXPECT_EQ(cx, State().ThumbSize);
    // The frame, the folder and the four file kinds; the rows bring no other icon.
    EXPECT_EQ(ImageList_GetImageCount(thumbs), 6);
    // The low word is the distance across and the high word the distance down. The second has only
    // a lower bound, as the captions add their own height.
    const DWORD spacing = ListView_GetItemSpacing(View().Handle(), FALSE);
    EXPECT_EQ(LOWORD(spacing), State().ThumbSize + State().ThumbBorder);
    EXPECT_GE(HIWORD(spacing), State().ThumbSize + State().ThumbBorder / 2);
    // The images lie in the order frame 0, folder 1, then the file kinds from 2 on.
    EXPECT_EQ(State().List.Item(0).ImageIndex, 2) << "an IES row takes the IES kind's image";

    // This time through the menu, which must lead to the same switch of style, images and check
    // marks as a direct call.
    Window->Parts().Menu->ClickItem(L"RenderedPreview1");
    EXPECT_EQ(Thumbs().ViewKind(), TListKind::Rendered);
    EXPECT_EQ(ViewItemsChecked(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(ViewType(), LVS_ICON);
    EXPECT_EQ(ListView_GetImageList(View().Handle(), LVSIL_NORMAL), Thumbs().ThumbImageList());

    Thumbs().SetViewStyle(0);
    EXPECT_EQ(ViewType(), LVS_LIST);
    EXPECT_EQ(ViewItemsChecked(), (std::vector<bool>{true, false, false}));
    // Back in the list view the control must hold the system's image lists again, not the
    // thumbnails.
    EXPECT_EQ(ListView_GetImageList(View().Handle(), LVSIL_NORMAL), GetSystemImageList(SHIL_LARGE));
    EXPECT_EQ(ListView_GetImageList(View().Handle(), LVSIL_SMALL), GetSystemImageList(SHIL_SMALL));
    EXPECT_FALSE(Window->PanelProcessing().Visible());
}

// Sixty files are more than the view can hold, so reading or drawing a row out of sight would show
// up as an extra index.
TEST_F(TThumbnailsTest, PaintingReadsOnlyThePaintedRowsAndRepaintsFromTheirSlots) {
    const TScratchFolder scratch;
    for (int i = 0; i < 60; ++i) {
        scratch.Write(L"lamp " + std::to_wstring(100 + i) + L".ies", IesText);
    }
    ListFolder(scratch.Path());
    ASSERT_EQ(RowsRead().size(), 0U);

    for (const bool rendered : {false, true}) {
        SCOPED_TRACE(rendered ? "rendered" : "diagram");
        Thumbs().SetViewStyle(rendered ? 2 : 1);
        Paint();
        const std::vector<int> shown = RowsInView();
        ASSERT_FALSE(shown.empty());
        ASSERT_LT(shown.size(), 60U) << "the test needs rows out of view";
        // Read rows add up over both passes, so in the second one this also says that both views
        // show the same rows.
        EXPECT_EQ(RowsRead(), shown);
        EXPECT_EQ(RowsCached(rendered), shown);
        // The counters are running totals, so the checks below compare differences.
        const int drawn = Thumbs().Counts().Drawn;

        // Again: every picture comes back from its slot.
        const int restored = Thumbs().Counts().Restored;
        Paint();
        EXPECT_EQ(Thumbs().Counts().Drawn, drawn);
        // One restore for each visible row, and no new drawing.
        EXPECT_EQ(Thumbs().Counts().Restored - restored, static_cast<int>(shown.size()));
    }

    // An option of the diagrams drops the diagram thumbnails, and their view draws them again.
    Thumbs().SetViewStyle(1);
    Paint();
    const int drawn = Thumbs().Counts().Drawn;
    // Makes the diagram slots stale. The next paint must then draw each visible row once more and
    // fill its slot again.
    Window->Diagram().RepaintListView();
    EXPECT_TRUE(RowsCached(false).empty());
    Paint();
    EXPECT_EQ(Thumbs().Counts().Drawn - drawn, static_cast<int>(RowsInView().size()));
    EXPECT_EQ(RowsCached(false), RowsInView());

    // Unchecked "Advanced repaint" draws every time and keeps nothing.
    Window->Find<TCheckBox>(L"CheckBoxMethod")->SetState(TCheckState::Unchecked);
    Paint();
    // Taken after a first paint without slots, so the difference below belongs to the second paint
    // alone.
    const int uncached = Thumbs().Counts().Drawn;
    Paint();
    EXPECT_EQ(Thumbs().Counts().Drawn - uncached, static_cast<int>(RowsInView().size()));
    EXPECT_TRUE(RowsCached(false).empty());
}

// The drawing row by row serves as the reference, and the page drawn at once must match it byte
// for byte. The same holds after a partial repaint and after changes to a caption, the selection
// or the focus.
TEST_F(TThumbnailsTest, APageDrawnAtOnceLooksAsDrawnRowByRowAndFollowsTheCaptions) {
    const TScratchFolder scratch;
    // i % 5 gives runs of 0, 9, 18, 27 or 36 letters, so captions of different heights meet in one
    // row of cells.
    for (int i = 0; i < 40; ++i) {
        // Captions of one to three lines, and some too long for three.
        scratch.Write(L"lamp " + std::wstring(static_cast<std::size_t>(i % 5) * 9, L'x') + std::to_wstring(i) + L".ies",
                      IesText);
    }
    ListFolder(scratch.Path());
    // The list needs the focus because selected captions look different without it.
    View().SetFocus();
    for (const int view : {1, 2}) {
        SCOPED_TRACE(view);
        Thumbs().SetViewStyle(view);
        View().SetItemIndex(5);
        // Adds row 6 to the selected row 5, so two selected captions are compared as well.
        View().SetSelected(6, true);
        Paint();
        const std::vector<std::uint8_t> rowByRow = ScreenRowByRow();
        Paint();
        EXPECT_TRUE(Screen() == rowByRow);

        // A band across the cells' pictures and captions: only it is drawn again, and it fits in.
        const RECT cell = View().ItemRect(6);
        // Runs from the middle of row 6's cell to 7 pixels below it, cutting through pictures and
        // captions. The right edge at 2000 is clipped to the window.
        RECT band{0, (cell.top + cell.bottom) / 2, 2000, cell.bottom + 7};
        InvalidateRect(View().Handle(), &band, TRUE);
        UpdateWindow(View().Handle());
        EXPECT_TRUE(Screen() == rowByRow);
    }

    // A caption that changes is measured again: the page looks as one drawn after a fresh start of the view.
    const auto freshlyMeasured = [&] {
        Thumbs().SetViewStyle(1);
        Thumbs().SetViewStyle(2);
        Paint();
        return Screen();
    };
    for (const wchar_t* caption : {L"renamed to something a good deal longer than it was", L"x"}) {
        // Changes the row's data directly, with no call that tells the view, so the paint itself
        // has to notice the new text.
        State().List.Item(6).WideName = caption;
        const int drawn = Thumbs().Counts().Drawn;
        Paint();
        EXPECT_EQ(Thumbs().Counts().Drawn, drawn) << "the pictures stay in their slots";
        // Taken before freshlyMeasured, which paints over the window.
        const std::vector<std::uint8_t> shown = Screen();
        EXPECT_TRUE(shown == freshlyMeasured());
    }
    // So does a caption whose row is selected, or no longer selected, or the list's focus gone.
    View().SetItemIndex(7);
    Paint();
    std::vector<std::uint8_t> shown = Screen();
    EXPECT_TRUE(shown == freshlyMeasured());
    Window->FolderTreeView().SetFocus();
    // The focus has to be gone before the paint, or the caption would still be drawn as focused.
    ASSERT_TRUE(PumpUntil([&] { return !View().Focused(); }));
    Paint();
    shown = Screen();
    EXPECT_TRUE(shown == freshlyMeasured());
}

TEST_F(TThumbnailsTest, TheCellsLieAtTheSpacingThatTheCaptionsNeed) {
    const TScratchFolder scratch;
    for (int i = 0; i < 12; ++i) {
        scratch.Write(L"lamp of a name long enough for three lines " + std::to_wstring(i) + L".ies", IesText);
    }
    ListFolder(scratch.Path());
    // The list has been laid out and painted in its own style before, as at every start.
    Paint();
    // Measures the real distances between icons. The item under item 0 is found from the number of
    // columns: with 500 pixels of width and cells 120 apart there are 4, so it is item 4. The
    // lower limits of 1 prevent a division by zero and a comparison of item 0 with itself.
    const auto pitches = [&] {
        const RECT first = View().ItemRect(0, LVIR_ICON);
        const RECT right = View().ItemRect(1, LVIR_ICON);
        RECT client{};
        GetClientRect(View().Handle(), &client);
        const int across = std::max(1, static_cast<int>(client.right / std::max(1L, right.left - first.left)));
        const RECT below = View().ItemRect(across, LVIR_ICON);
        return std::pair{static_cast<int>(right.left - first.left), static_cast<int>(below.top - first.top)};
    };
    for (const int view : {1, 2}) {
        SCOPED_TRACE(view);
        Thumbs().SetViewStyle(view);
        Paint();
        const DWORD spacing = View().ItemSpacing();
        EXPECT_EQ(LOWORD(spacing), State().ThumbSize + State().ThumbBorder);
        // The control reports the spacing it was told, but may have laid the icons out before
        // that; the measured distances show that it has moved them.
        EXPECT_EQ(pitches(), std::pair(static_cast<int>(LOWORD(spacing)), static_cast<int>(HIWORD(spacing))));
        // One caption line allowed in place of three: the rows close up.
        State().List.NextCaptionLines();
        State().List.NextCaptionLines();
        // Stepping the line count changes only the setting; this call carries it over to the
        // spacing of the cells.
        Thumbs().UpdateCaptionSpacing();
        Paint();
        EXPECT_LT(HIWORD(View().ItemSpacing()), HIWORD(spacing));
        EXPECT_EQ(pitches().second, static_cast<int>(HIWORD(View().ItemSpacing())));
        State().List.NextCaptionLines();
        State().List.NextCaptionLines();
        // The next view again starts from a list painted in its own style, as the first did.
        Thumbs().SetViewStyle(0);
        Paint();
    }
}

TEST_F(TThumbnailsTest, AListRowShowsItsSelectionFocusedOrNot) {
    const TScratchFolder scratch;
    for (const wchar_t* name : {L"a.ies", L"b.ies", L"c.ies"}) {
        scratch.Write(name, IesText);
    }
    ListFolder(scratch.Path());
    Thumbs().SetViewStyle(0);
    View().SetItemIndex(1);
    struct TCase {
        bool ListFocused;
        int Row;
        int Fill;
        int Text;
    };
    // Row 1 is the selected one. Without the focus its fill turns from the highlight colour to the
    // button shadow, while its text colour stays. Rows 0 and 2 show plain window colours either
    // way.
    const TCase cases[] = {
        {true, 1, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
        {false, 1, COLOR_BTNSHADOW, COLOR_HIGHLIGHTTEXT},
        {false, 0, COLOR_WINDOW, COLOR_WINDOWTEXT},
        {true, 2, COLOR_WINDOW, COLOR_WINDOWTEXT},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "row " << test.Row << (test.ListFocused ? ", focused list" : ""));
        if (test.ListFocused) {
            View().SetFocus();
        } else {
            // Something else has to take the focus away from the list, and the tree is at hand.
            Window->FolderTreeView().SetFocus();
        }
        ASSERT_TRUE(PumpUntil([&] { return View().Focused() == test.ListFocused; }));
        Paint();
        const std::vector<std::uint8_t> shot = Screen();
        RECT client{};
        GetClientRect(View().Handle(), &client);
        const auto colorAt = [&](int x, int y) {
            // The shot has 4 bytes a pixel in the order blue, green, red, so the channels are
            // swapped for RGB.
            const std::uint8_t* pixel = shot.data() + (static_cast<std::size_t>(y) * client.right + x) * 4;
            return RGB(pixel[2], pixel[1], pixel[0]);
        };
        const RECT label = View().ItemRect(test.Row, LVIR_LABEL);
        // Left of the caption the fill shows; within it, the text's colour.
        EXPECT_EQ(colorAt(label.left + 1, (label.top + label.bottom) / 2), GetSysColor(test.Fill));
        // Looks at ten columns at the start of the caption. Smoothed edges mix the colours, so one
        // exact match is enough.
        int textPixels = 0;
        for (int y = label.top; y < label.bottom; ++y) {
            for (int x = label.left + 2; x < label.left + 12; ++x) {
                textPixels += colorAt(x, y) == GetSysColor(test.Text) ? 1 : 0;
            }
        }
        EXPECT_GT(textPixels, 0);
    }
}

// Draws each image of the thumbnail list alone and samples its edge, its face and its middle.
TEST_F(TThumbnailsTest, EveryFrameImageKeepsItsOutlineAndFaceAroundItsIcon) {
    const TScratchFolder scratch;
    scratch.Write(L"a.ies", IesText);
    ListFolder(scratch.Path());
    Window->Find<TCheckBox>(L"CheckBoxAA")->SetChecked(false);
    Thumbs().SetViewStyle(1);
    const HIMAGELIST images = Thumbs().ThumbImageList();
    ASSERT_EQ(ImageList_GetImageCount(images), 6);
    const int side = State().ThumbSize;
    const auto colorAt = [](TDibSurface& surface, int x, int y) {
        const std::uint8_t* pixel = surface.Bits() + y * surface.Stride() + x * 4;
        return RGB(pixel[2], pixel[1], pixel[0]);
    };
    for (int image = 0; image < 6; ++image) {
        SCOPED_TRACE(image);
        TDibSurface drawn = TDibSurface::Create(side, side);
        // Magenta is none of the colours expected below, so a transparent spot in the image would
        // show through and fail.
        const TBrush under = SolidBrush(RGB(255, 0, 255));
        const RECT all{0, 0, side, side};
        FillRect(drawn.Dc(), &all, under.Get());
        ImageList_Draw(images, image, drawn.Dc(), 0, 0, ILD_NORMAL);
        // The corners and the middle of each edge are the outline; just inside it the face; the icon lies further in.
        for (const POINT at : {POINT{0, 0}, POINT{side - 1, side - 1}, POINT{side / 2, 0}, POINT{0, side / 2}}) {
            EXPECT_EQ(colorAt(drawn, at.x, at.y), GetSysColor(COLOR_BTNSHADOW));
        }
        EXPECT_EQ(colorAt(drawn, 3, 3), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(colorAt(drawn, side - 4, side / 2), GetSysColor(COLOR_BTNFACE));
        int iconPixels = 0;
        // Covers the middle half in both directions, 25 to 74 for a side of 100, and counts what
        // differs from the face.
        for (int y = side / 4; y < side * 3 / 4; ++y) {
            for (int x = side / 4; x < side * 3 / 4; ++x) {
                iconPixels += colorAt(drawn, x, y) != GetSysColor(COLOR_BTNFACE) ? 1 : 0;
            }
        }
        // The four file kinds carry their icon; the bare frame none (the folder's depends on the tree).
        if (image != 1) {
            EXPECT_EQ(iconPixels > 0, image >= 2);
        }
    }
}

// The three rows are a file with bad content, one deleted after it was listed, and a good one to
// compare with.
TEST_F(TThumbnailsTest, ARefusedOrVanishedFilePaintsAsInvalidWithoutRaising) {
    const TScratchFolder scratch;
    scratch.Write(L"bad.ies", "this is no photometric file\r\n");
    scratch.Write(L"gone.ies", IesText);
    scratch.Write(L"good.ies", IesText);
    ListFolder(scratch.Path());
    // Deleted between the listing and the first paint, so its row exists but the read finds no
    // file.
    DeleteFileW(scratch.Path(L"gone.ies").c_str());
    // The reader raises for the bad file now; a paint must not.
    Window->Find<TCheckBox>(L"CheckBoxMessages")->SetChecked(true);

    for (const int view : {1, 2}) {
        Thumbs().SetViewStyle(view);
        Paint();
        PumpPending();
    }
    // All three were tried, so the refused file and the vanished one count as read too.
    ASSERT_EQ(RowsRead().size(), 3U);
    for (int index = 0; index < State().List.Count(); ++index) {
        const TVirtualItem& row = State().List.Item(index);
        SCOPED_TRACE(std::string(row.AnsiName));
        EXPECT_EQ(row.Data->Ies.Invalid, row.Data->FileName != L"good.ies");
        // The invalid rows have filled slots in both views as well, so the failure is painted from
        // its picture like any other row.
        EXPECT_FALSE(row.DiagramThumb.Stale);
        EXPECT_FALSE(row.RenderThumb.Stale);
    }
    // The failed reads must not leave the list or the tree disabled.
    EXPECT_TRUE(View().Enabled());
    EXPECT_TRUE(Window->FolderTreeView().Enabled());
}

} // namespace

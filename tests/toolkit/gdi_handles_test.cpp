/*
 * Checks the GDI owners against the system itself. The pen, brush and font are read back through
 * GetObjectW and compared with what was asked for, then the selection and clip guards run inside
 * blocks and the device context is inspected after each block has ended. Those blocks matter,
 * since the guards do their restoring when they are destroyed.
 */
#include "toolkit/gdi_handles.h"

#include "toolkit/dib_surface.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiHandles, MakersGiveWhatWasAskedFor) {
    const TPen pen = SolidPen(3, RGB(10, 20, 30));
    LOGPEN penDescription{};
    ASSERT_EQ(GetObjectW(pen.Get(), sizeof(penDescription), &penDescription), sizeof(penDescription));
    EXPECT_EQ(penDescription.lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(penDescription.lopnWidth.x, 3);
    EXPECT_EQ(penDescription.lopnColor, RGB(10, 20, 30));

    const TBrush brush = SolidBrush(RGB(40, 50, 60));
    LOGBRUSH brushDescription{};
    ASSERT_EQ(GetObjectW(brush.Get(), sizeof(brushDescription), &brushDescription), sizeof(brushDescription));
    EXPECT_EQ(brushDescription.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(brushDescription.lbColor, RGB(40, 50, 60));

    LOGFONTW fontDescription{};
    fontDescription.lfHeight = -17;
    wcscpy_s(fontDescription.lfFaceName, L"Arial");
    const TFont font = MakeFont(fontDescription);
    LOGFONTW made{};
    ASSERT_EQ(GetObjectW(font.Get(), sizeof(made), &made), sizeof(made));
    EXPECT_EQ(made.lfHeight, -17);

    const TWindowDC screen = ClientDC(nullptr);
    EXPECT_TRUE(screen);
    EXPECT_GT(GetDeviceCaps(screen.Get().Dc, HORZRES), 0);
}

TEST(GdiHandles, GuardsPutTheEarlierStateBack) {
    const TDibSurface surface = TDibSurface::Create(60, 50); // the clip box never reaches past the bitmap
    const TMemoryDC dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    const HGDIOBJ stockPen = GetCurrentObject(dc.Get(), OBJ_PEN);
    HPEN penHandle = nullptr;
    {
        const TPen pen = SolidPen(1, RGB(1, 2, 3));
        penHandle = pen.Get();
        // Declared after the pen and so destroyed before it. DeleteObject fails on a pen that is
        // still selected, so the other order would leave the handle alive.
        const TSelect selected(dc.Get(), pen);
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), pen.Get());
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_PEN), stockPen);
    // Deselected before its owner went, so it was really deleted.
    EXPECT_EQ(GetObjectType(penHandle), 0u);

    const TRegion outer = RectRegion({0, 0, 50, 40});
    SelectClipRgn(surface.Dc(), outer.Get());
    {
        // The region passed here is a temporary that dies with this statement, yet the box read
        // below still shows it, because a device context keeps its own copy of a clip region.
        const TSelectClip clip(surface.Dc(), RectRegion({5, 6, 20, 30}).Get());
        RECT box{};
        GetClipBox(surface.Dc(), &box);
        EXPECT_EQ(box.left, 5);
        EXPECT_EQ(box.bottom, 30);
    }
    RECT box{};
    GetClipBox(surface.Dc(), &box);
    EXPECT_EQ(box.right, 50);
    EXPECT_EQ(box.bottom, 40);

    SelectClipRgn(surface.Dc(), nullptr);
    { const TSelectClip clip(surface.Dc(), RectRegion({1, 1, 2, 2}).Get()); }
    // GetClipRgn writes into a region that must already exist, so an empty one is made first. It
    // returns 1 when a clip is set.
    const TRegion after(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetClipRgn(surface.Dc(), after.Get()), 0); // no clip, as before
}

} // namespace

/*
 * Checks a surface that joins a memory DC with a bitmap whose pixels can be read directly. The
 * tests draw through GDI and read back through Pixels, ask for sizes that must be refused, and
 * follow the raw handles through a move and a deletion.
 */
#include "toolkit/dib_surface.h"

#include "test_picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {

TEST(DibSurface, GdiDrawsOnTopDownRows) {
    TDibSurface surface = TDibSurface::Create(40, 30);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface.Error(), 0u);
    const RECT all = {0, 0, 40, 30};
    FillRect(surface.Dc(), &all, SolidBrush(RGB(255, 255, 255)).Get());
    const RECT box = {5, 4, 15, 10};
    FillRect(surface.Dc(), &box, SolidBrush(RGB(250, 10, 20)).Get());
    {
        const TPen pen = SolidPen(1, RGB(0, 0, 255));
        // Declared after the pen and so destroyed before it, since a pen should be out of the DC
        // when it is deleted.
        const TSelect selected(surface.Dc(), pen);
        MoveToEx(surface.Dc(), 0, 20, nullptr);
        // LineTo leaves out its end point, so 40 is needed to colour x = 39.
        LineTo(surface.Dc(), 40, 20);
    }

    const TPixelRows pixels = surface.Pixels();
    EXPECT_EQ(pixels.Width, 40);
    EXPECT_EQ(pixels.Height, 30);
    EXPECT_EQ(pixels.Stride, 160);
    // Blue comes first in TBgra, so RGB(250, 10, 20) reads as 20, 10, 250. GDI leaves the fourth
    // byte at 0.
    const TBgra red = {20, 10, 250, 0}, white = {255, 255, 255, 0}, blue = {255, 0, 0, 0};
    EXPECT_EQ(PixelAt(pixels, 5, 4), red); // the first row of the rectangle is its top
    EXPECT_EQ(PixelAt(pixels, 14, 9), red);
    EXPECT_EQ(PixelAt(pixels, 5, 3), white);
    // The right and bottom edges of a RECT lie outside it: x = 14 is red and x = 15 is not.
    EXPECT_EQ(PixelAt(pixels, 15, 9), white);
    EXPECT_EQ(PixelAt(pixels, 0, 20), blue);
    EXPECT_EQ(PixelAt(pixels, 39, 20), blue);
    EXPECT_EQ(PixelAt(pixels, 39, 21), white);
}

TEST(DibSurface, RefusesSizesOutOfRange) {
    const struct {
        int Width, Height;
    } cases[] = {
        {0, 10}, {10, 0}, {-5, 10}, {10, -1}, {TDibSurface::MaxSide + 1, 1}, {30000, 30000}, {INT_MAX, INT_MAX},
    };
    // The large sizes fail in different ways: one side just over the limit, then 30000 x 30000 x 4
    // = 3.6 billion bytes, more than a signed 32-bit count holds. A refused surface must still
    // answer its getters with nulls.
    for (const auto& size : cases) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        TDibSurface surface = TDibSurface::Create(size.Width, size.Height);
        EXPECT_FALSE(surface);
        EXPECT_NE(surface.Error(), 0u);
        EXPECT_EQ(surface.Dc(), nullptr);
        EXPECT_EQ(surface.Bits(), nullptr);
        EXPECT_EQ(surface.Pixels().Data, nullptr);
    }
}

TEST(DibSurface, HasOneOwnerAcrossMovesAndGivesEverythingBack) {
    TDibSurface first = TDibSurface::Create(8, 8);
    ASSERT_TRUE(first);
    const HDC dc = first.Dc();
    const HBITMAP bitmap = first.Bitmap();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);

    TDibSurface second = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(first.Dc(), nullptr);
    EXPECT_EQ(second.Dc(), dc);
    EXPECT_EQ(second.Width(), 8);
    SetPixel(second.Dc(), 3, 2, RGB(1, 2, 3));
    EXPECT_EQ(PixelAt(second.Pixels(), 3, 2), (TBgra{3, 2, 1, 0}));

    // Assigning over a live surface has to free what it held. The raw handles saved above allow
    // asking GDI about them afterwards.
    second = TDibSurface::Create(4, 4);
    // The bitmap was put out of its DC before both were deleted, or deleting it would have failed.
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectType(dc), 0u);
    EXPECT_EQ(second.Width(), 4);
}

} // namespace

/*
 * Draws a picture with GDI, then writes alpha and a patch of gradients straight into its bits, and
 * reads single pixels back from rows of three or four bytes. The drawing depends on the size
 * alone, so equal sizes give equal pictures to compare.
 */
#include "test_picture.h"

#include "toolkit/gdi_handles.h"

TDibSurface DrawTestPicture(int width, int height) {
    TDibSurface surface = TDibSurface::Create(width, height);
    if (!surface) {
        return surface;
    }
    const HDC dc = surface.Dc();
    const RECT all = {0, 0, width, height};
    FillRect(dc, &all, SolidBrush(RGB(255, 255, 255)).Get());
    const RECT box = {width / 8, height / 8, width / 2, height / 2};
    FillRect(dc, &box, SolidBrush(RGB(200, 30, 40)).Get());
    const TPen pen = SolidPen(2, RGB(20, 40, 220));
    const TSelect selected(dc, pen);
    MoveToEx(dc, 0, height - 1, nullptr);
    LineTo(dc, width - 1, 0);

    // Alpha is set after the drawing, since GDI's fills and lines do not keep it.
    std::uint8_t* bits = surface.Bits();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = bits + y * surface.Stride() + x * 4;
            if (x >= width / 2 && y >= height / 2) {
                // The casts wrap at 256: at x 63, y 47 red is 110 * 3 = 330, stored as 74, and
                // alpha is 145.
                pixel[0] = static_cast<std::uint8_t>(x * 4);
                pixel[1] = static_cast<std::uint8_t>(y * 5);
                pixel[2] = static_cast<std::uint8_t>((x + y) * 3);
                pixel[3] = static_cast<std::uint8_t>(255 - x - y);
            } else if (y < height / 8 && x >= width * 3 / 4) {
                pixel[3] = 0;
            } else if (x < width / 4) {
                pixel[3] = 128;
            } else {
                pixel[3] = 255;
            }
        }
    }
    return surface;
}

TBgra PixelAt(const TPixelRows& pixels, int x, int y) {
    const std::uint8_t* pixel = pixels.Row(y) + x * pixels.BytesPerPixel;
    return {pixel[0], pixel[1], pixel[2], pixels.BytesPerPixel == 4 ? pixel[3] : std::uint8_t{255}};
}

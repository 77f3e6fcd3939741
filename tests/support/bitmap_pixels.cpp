#include "support/bitmap_pixels.h"

TBitmapPixels ReadBitmapPixels(HMODULE module, const std::wstring& name) {
    const UINT flags = LR_CREATEDIBSECTION | (module == nullptr ? LR_LOADFROMFILE : 0);
    const HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, name.c_str(), IMAGE_BITMAP, 0, 0, flags));
    TBitmapPixels pixels;
    BITMAP info{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        return pixels;
    }
    std::vector<std::uint32_t> colors(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB};
    const HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, info.bmHeight, colors.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    if (rows != info.bmHeight) {
        return pixels;
    }
    for (std::uint32_t& color : colors) {
        color &= 0xFFFFFF;
    }
    pixels = {info.bmWidth, info.bmHeight, std::move(colors)};
    return pixels;
}

/*
 * Renders the light of a photometric record into an off-screen 32-bit bitmap and copies that to
 * the target canvas, with helpers that convert and mix colours. The parameters are filled first,
 * from defaults or by the caller, and reduced to the view that the pixel computation takes. A
 * frame prepared from record and view then drives the computation, which writes straight into the
 * bitmap's memory. Every colour helper that accepts a stored colour resolves system colours before
 * it touches the channels.
 */
#include "pictures/light_render.h"

#include "core/results.h"
#include "toolkit/dib_surface.h"
#include "toolkit/gdi_handles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

TPixelRect PixelRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// Negative shares and NaN fail the comparison and give 0; shares above 1 are cut to 255. A share
// of 0.5 is 127.5 and rounds to 128.
BYTE ShareToByte(double share) {
    const double value = share * 255;
    return value > 0 ? static_cast<BYTE>(std::nearbyint(std::min(value, 255.0))) : BYTE{0};
}

} // namespace

COLORREF ResolveColor(COLORREF color) {
    // 0x8000000F asks the system for colour 15, while 0x02112233 becomes 0x112233.
    return (color & 0x80000000u) != 0 ? GetSysColor(static_cast<int>(color & 0xFFu)) : color & 0xFFFFFFu;
}

void MakeRenderParams(const tIES& ies, const RECT& rect, const TLightColor* color, const std::int32_t* distance,
                      const double* exposure, const POINT* offset, TRenderParams& params) {
    // The record is copied, so the parameters don't depend on the caller's record afterwards.
    params.Ies = ies;
    params.DrawRect = rect;
    params.ViewRect = rect;
    params.LightColor = color != nullptr ? *color : DefaultLightColor;
    params.SpotOffset = offset != nullptr ? *offset : POINT{0, 0};
    params.Wall = true;
    params.Invert = false;
    params.Transparent = false;
    params.Reserved = 0;
    params.Distance = distance != nullptr ? *distance : DefaultDistance;
    params.Brightness = DefaultBrightness;
    params.Exposure = exposure != nullptr ? *exposure : 1.0;
    params.Zoom = DefaultZoom;
    params.ZoomMax = DefaultZoomMax;
    params.FogFactor = DefaultFogFactor;
    // The default plane depends on the record, so it is looked up and not taken from a constant.
    params.PlaneIndex = IndexOfZeroHPlane(ies);
}

// Canvas, Transparent and Reserved have no place in the view, and the record travels beside it.
TRenderView RenderViewOf(const TRenderParams& params) {
    TRenderView view;
    view.DrawRect = PixelRect(params.DrawRect);
    view.ViewRect = PixelRect(params.ViewRect);
    view.Invert = params.Invert;
    view.Wall = params.Wall;
    view.LightColor = params.LightColor;
    view.SpotX = params.SpotOffset.x;
    view.SpotY = params.SpotOffset.y;
    view.Brightness = params.Brightness;
    view.PlaneIndex = params.PlaneIndex;
    view.ZoomMax = params.ZoomMax;
    view.Zoom = params.Zoom;
    view.Distance = params.Distance;
    view.FogFactor = params.FogFactor;
    view.Exposure = params.Exposure;
    return view;
}

int RenderLight(const TRenderParams& params) {
    const tIES& ies = params.Ies;
    // Must come before the frame is prepared from the table. This is the one path that paints
    // ViewRect instead of DrawRect.
    if (!CanRenderTable(ies)) {
        FillRect(params.Canvas, &params.ViewRect, GetSysColorBrush(COLOR_BTNFACE));
        return ErrorCodes::RenderUnsupported;
    }
    const bool supported = ies.PhotType == 1 || ies.PhotType == 2;
    // Taken in 64 bits because edges at -2000000000 and 2000000000 lie 4000000000 apart, more than
    // a LONG holds. The side limits are tested before the product, so the byte count is formed
    // from bounded sides.
    const std::int64_t width = static_cast<std::int64_t>(params.DrawRect.right) - params.DrawRect.left;
    const std::int64_t height = static_cast<std::int64_t>(params.DrawRect.bottom) - params.DrawRect.top;
    // The program's other pictures have the same bounds; anything larger is refused before memory runs out.
    if (width <= 0 || height <= 0 || width > TDibSurface::MaxSide || height > TDibSurface::MaxSide ||
        static_cast<std::uint64_t>(width * height * 4) > TDibSurface::MaxBytes) {
        return ErrorCodes::RenderBitmap;
    }
    const TRenderFrame frame = PrepareRenderFrame(ies, RenderViewOf(params));

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const TMemoryDC dc(CreateCompatibleDC(params.Canvas));
    if (!dc) {
        return ErrorCodes::RenderDeviceContext;
    }
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap; bits may be used only while the bitmap lives.
    const TBitmap bitmap(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) {
        return ErrorCodes::RenderBitmap;
    }
    const TSelect selected(dc.Get(), bitmap);

    // A fresh DIB section is all zero, so whatever is not computed stays black.
    if (supported && frame.Imax > 0) {
        GdiFlush(); // GDI may still hold calls that touch the bits
        // Rows of 32-bit pixels need no padding.
        const TPixelBuffer buffer{static_cast<std::uint8_t*>(bits), static_cast<int>(width), static_cast<int>(height),
                                  static_cast<std::ptrdiff_t>(width * 4)};
        RenderPixels(ies, frame, buffer, RenderThreads(width * height));
    }
    BitBlt(params.Canvas, params.DrawRect.left, params.DrawRect.top, static_cast<int>(width), static_cast<int>(height),
           dc.Get(), 0, 0, SRCCOPY);
    // An unsupported type reports its code only here, after the black picture has been copied to
    // the canvas.
    return supported ? 0 : ErrorCodes::RenderUnsupported;
}

COLORREF RGBValueToColor(std::uint32_t rgb) {
    // COLORREF keeps red in the low byte, so 0x112233 becomes 0x332211.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

TLightColor RGBValueToLightColor(std::uint32_t rgb) {
    // The conversion drops the top byte, so the value can't be mistaken for a system colour.
    return ColorToLightColor(RGBValueToColor(rgb));
}

TLightColor ColorToLightColor(COLORREF color) {
    const COLORREF rgb = ResolveColor(color);
    return {GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0};
}

// Undoes ColorToLightColor for plain colours: a channel of 51 becomes 0.2 and returns as 51.
COLORREF LightColorToColor(const TLightColor& light) {
    return RGB(ShareToByte(light.R), ShareToByte(light.G), ShareToByte(light.B));
}

// Percent is the share of the second colour: 0 gives the first, 100 the second. Channels 200 and
// 100 at 25 give (200 * 75 + 100 * 25) / 100 = 175. A percent outside that range extends the line,
// 150 giving 50 here, and the clamp keeps each channel from spilling into its neighbour.
COLORREF BlendColors(COLORREF first, COLORREF second, int percent) {
    const COLORREF a = ResolveColor(first);
    const COLORREF b = ResolveColor(second);
    const auto blend = [&](int shift) {
        const std::int64_t c1 = (a >> shift) & 0xFF;
        const std::int64_t c2 = (b >> shift) & 0xFF;
        const std::int64_t value = (c1 * (100 - std::int64_t{percent}) + c2 * percent) / 100;
        return static_cast<COLORREF>(std::clamp<std::int64_t>(value, 0, 255)) << shift;
    };
    return blend(0) | blend(8) | blend(16);
}

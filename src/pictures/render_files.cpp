/*
 * Renders a light off screen and saves it as PNG, BMP or JPEG. The three savers share SaveRender,
 * which sizes a surface from DrawRect, renders into it, hands it to the format's encoder and
 * writes the bytes. For a transparent PNG, the encoder step first turns the rendered pixels into
 * colour and alpha in place.
 */
#include "pictures/render_files.h"

#include "core/file_io.h"
#include "toolkit/bmp_writer.h"
#include "toolkit/dib_surface.h"
#include "toolkit/jpeg_writer.h"
#include "toolkit/png_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

using TEncoder = std::function<TEncodedPicture(TDibSurface&)>;

void SaveRender(const std::wstring& fileName, const TRenderParams& params, const TEncoder& encode,
                TResultPair& result) {
    result = {};
    // Widened before subtracting: a rectangle from -2000000000 to 2000000000 would overflow 32
    // bits. The side check makes the later casts to int exact.
    const std::int64_t width = static_cast<std::int64_t>(params.DrawRect.right) - params.DrawRect.left;
    const std::int64_t height = static_cast<std::int64_t>(params.DrawRect.bottom) - params.DrawRect.top;
    if (width <= 0 || height <= 0 || width > TDibSurface::MaxSide || height > TDibSurface::MaxSide) {
        result.ErrorCode = ErrorCodes::RenderBitmap;
        return;
    }
    TDibSurface surface = TDibSurface::Create(static_cast<int>(width), static_cast<int>(height));
    if (!surface) {
        result.ErrorCode = ErrorCodes::RenderBitmap;
        return;
    }
    // The canvas is replaced in a copy, so the caller's parameters keep their own.
    TRenderParams own = params;
    own.Canvas = surface.Dc();
    // The render lands at DrawRect's corner, which is the surface's first pixel.
    POINT earlier{};
    // With DrawRect at (100, 50), the origin (-100, -50) maps that corner to pixel (0, 0).
    SetViewportOrgEx(own.Canvas, -params.DrawRect.left, -params.DrawRect.top, &earlier);
    result.ErrorCode = RenderLight(own);
    SetViewportOrgEx(own.Canvas, earlier.x, earlier.y, nullptr);
    if (result.ErrorCode != 0) {
        return;
    }
    const TEncodedPicture picture = encode(surface);
    if (!picture) {
        result.ErrorCode = ErrorCodes::RenderBitmap;
        return;
    }
    // A failed write shows only in SystemCode while ErrorCode stays 0, so callers must look at
    // both.
    result.SystemCode = WriteFileOverlapped(fileName, picture.Bytes.data(), picture.Bytes.size());
}

} // namespace

void SaveRenderPng(const std::wstring& fileName, const TRenderParams& params, int bitDepth, TResultPair& result) {
    const bool alpha = params.Transparent;
    SaveRender(
        fileName, params,
        [&](TDibSurface& surface) {
            // Must precede encoding, since it fills the fourth byte that the encoder is told to
            // use as alpha.
            if (alpha) {
                ApplyRenderAlpha({surface.Bits(), surface.Width(), surface.Height(), surface.Stride()},
                                 params.LightColor);
            }
            return EncodePng(surface.Pixels(), {bitDepth, alpha});
        },
        result);
}

void SaveRenderBmp(const std::wstring& fileName, const TRenderParams& params, TResultPair& result) {
    SaveRender(
        fileName, params, [](TDibSurface& surface) { return EncodeBmp(surface.Pixels()); }, result);
}

void SaveRenderJpeg(const std::wstring& fileName, const TRenderParams& params, TResultPair& result) {
    SaveRender(
        fileName, params, [](TDibSurface& surface) { return EncodeJpeg(surface.Pixels()); }, result);
}

// For a light strongest in red, the pixel R 51, G 26, B 0 gets alpha 51 and factor 5, giving 255,
// 130, 0. Over black, 130 * 51 / 255 is 26 again.
void ApplyRenderAlpha(const TPixelBuffer& pixels, const TLightColor& lightColor) {
    const COLORREF color = LightColorToColor(lightColor);
    const int red = GetRValue(color);
    const int green = GetGValue(color);
    const int blue = GetBValue(color);
    // The strongest channel of the light; red wins every tie it is in, and green wins one with blue.
    constexpr int blueByte = 0, greenByte = 1, redByte = 2;
    const int chosen = green >= blue ? (green > red ? greenByte : redByte) : (blue > red ? blueByte : redByte);
    for (int y = 0; y < pixels.Height; ++y) {
        std::uint8_t* pixel = pixels.Bits + pixels.Stride * y;
        for (int x = 0; x < pixels.Width; ++x, pixel += 4) {
            const std::uint8_t alpha = pixel[chosen];
            pixel[3] = alpha;
            // Zero alpha would divide by zero; such pixels become fully transparent white.
            if (alpha == 0) {
                std::fill(pixel, pixel + 3, std::uint8_t{255});
            } else if (alpha != 255) {
                const double factor = 255.0 / alpha;
                for (int channel = 0; channel < 3; ++channel) {
                    // A channel brighter than the chosen one would pass 255: 120 at alpha 100
                    // gives 306, cut to 255.
                    pixel[channel] = static_cast<std::uint8_t>(std::min(std::lrint(factor * pixel[channel]), 255L));
                }
            }
        }
    }
}

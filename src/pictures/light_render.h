#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "pictures/compute/light_render_math.h"

#include <cstdint>

// The whole input of one render, filled by its caller.
struct TRenderParams {
    tIES Ies;
    HDC Canvas = nullptr; // the target, not owned
    RECT DrawRect{};      // the pixels computed, in the target's coordinates
    bool Invert = false;  // the back half instead of the front half
    std::uint8_t Reserved = 0;
    bool Transparent = false; // the PNG file gets an alpha channel
    bool Wall = true;         // illuminance on a wall, else fog
    RECT ViewRect{};          // the whole picture; filled when the record cannot be rendered
    TLightColor LightColor = DefaultLightColor;
    POINT SpotOffset{}; // shift of the view, in pixels
    std::int32_t Brightness = DefaultBrightness;
    std::int32_t PlaneIndex = 0; // the horizontal angle that turns the luminaire
    std::int32_t ZoomMax = DefaultZoomMax;
    std::int32_t Zoom = DefaultZoom;
    std::int32_t Distance = DefaultDistance; // 1 to 100
    std::int32_t FogFactor = DefaultFogFactor;
    double Exposure = 1.0;
};

// The parameters of a wall render of a whole rectangle with the shared defaults, for the command line. A null
// pointer picks the default. `Canvas` is left for the caller.
void MakeRenderParams(const tIES& ies, const RECT& rect, const TLightColor* color, const std::int32_t* distance,
                      const double* exposure, const POINT* offset, TRenderParams& params);

// Draws the light into the canvas at DrawRect. 0 on success; 1501 when the record cannot be rendered (an invalid
// record fills ViewRect with the button-face colour; another photometric type than C or B paints a black picture);
// 1502 without a memory device context; 1503 for an empty picture or when no DIB section could be made.
int RenderLight(const TRenderParams& params);

// The settings of the render that its pixels depend on.
TRenderView RenderViewOf(const TRenderParams& params);

// Colours are COLORREF values. One with its top bit set names a system colour by its low byte, as the settings store
// them.
// A class-library colour as RGB: one with its top bit set is the system colour whose index its low byte holds; any
// other loses its top byte.
COLORREF ResolveColor(COLORREF color);
COLORREF RGBValueToColor(std::uint32_t rgb); // 0xRRGGBB
TLightColor RGBValueToLightColor(std::uint32_t rgb);
TLightColor ColorToLightColor(COLORREF color);
COLORREF LightColorToColor(const TLightColor& light);
// Each channel (c1 * (100 - percent) + c2 * percent) / 100, truncated.
COLORREF BlendColors(COLORREF first, COLORREF second, int percent);

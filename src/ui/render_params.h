#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "pictures/light_render.h"

#include <cstdint>

// What the render window's controls say about a render: its toggles, its sliders and the light colour. The defaults
// are the window's own before its settings are read.
struct TRenderWindowSettings {
    bool WallDown = true;  // wall, else fog
    bool FrontDown = true; // the front half; the back half when up
    std::int32_t Distance = DefaultDistance;
    std::int32_t Brightness = DefaultBrightness;
    std::int32_t Zoom = DefaultZoom;
    std::int32_t ZoomMax = DefaultZoomMax;
    std::int32_t FogFactor = DefaultFogFactor;
    TLightColor LightColor = DefaultLightColor;
};

// The render of a record into a canvas. Mode 0 takes everything from the window; mode 1 a front wall with the shared
// defaults; mode 2 the window's wall and half with the shared defaults.
void FillRenderParams(const tIES& ies, HDC canvas, const RECT& drawRect, const RECT& viewRect, POINT offset,
                      int planeIndex, bool transparent, std::uint8_t mode, const TRenderWindowSettings& window,
                      TRenderParams& params);

// A thumbnail of a listed file: the whole width by height, turned to its zero plane, without transparency.
void GetThumbRenderParams(HDC canvas, int width, int height, const TiesData& data, std::uint8_t mode,
                          const TRenderWindowSettings& window, TRenderParams& params);

#include "ui/render_params.h"

void FillRenderParams(const tIES& ies, HDC canvas, const RECT& drawRect, const RECT& viewRect, POINT offset,
                      int planeIndex, bool transparent, std::uint8_t mode, const TRenderWindowSettings& window,
                      TRenderParams& params) {
    params.Ies = ies;
    params.Canvas = canvas;
    params.DrawRect = drawRect;
    params.ViewRect = viewRect;
    params.SpotOffset = offset;
    params.PlaneIndex = planeIndex;
    params.Transparent = transparent;
    params.Reserved = 0;
    params.LightColor = window.LightColor;
    params.Exposure = 1.0;
    if (mode == 1) {
        params.Wall = true;
        params.Invert = false;
    } else {
        params.Wall = window.WallDown;
        params.Invert = !window.FrontDown;
    }
    if (mode == 0) {
        params.Distance = window.Distance;
        params.Brightness = window.Brightness;
        params.Zoom = window.Zoom;
        params.ZoomMax = window.ZoomMax;
        params.FogFactor = window.FogFactor;
    } else {
        params.Distance = DefaultDistance;
        params.Brightness = DefaultBrightness;
        params.Zoom = DefaultZoom;
        params.ZoomMax = DefaultZoomMax;
        params.FogFactor = DefaultFogFactor;
    }
}

void GetThumbRenderParams(HDC canvas, int width, int height, const TiesData& data, std::uint8_t mode,
                          const TRenderWindowSettings& window, TRenderParams& params) {
    const RECT rect{0, 0, width, height};
    FillRenderParams(data.Ies, canvas, rect, rect, POINT{0, 0}, IndexOfZeroHPlane(data.Ies), false, mode, window,
                     params);
}

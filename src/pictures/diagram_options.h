#pragma once

#include <windows.h>

#include <cstdint>

// The switches, colours and numbers of one diagram picture. Every filler starts from a zeroed record.
struct TQuickDrawOptions {
    // Legend lines and icons.
    bool ShowLamp = false;
    bool ShowMaxCd = false;
    bool ShowPower = false;
    bool ShowMult = false;
    bool ShowDegr = false;
    bool ShowNLamps = false;
    bool ShowColorTemp = false;
    bool ShowFWHM = false;
    bool ShowGeometry = false;
    bool ShowTypeCurveIcon = false;
    bool ShowRotAxisIcon = false;
    bool ShowAbsVovuradIcon = false;
    bool ShowWarningIcon = false;
    std::uint8_t FluxState = 0; // 0 lamp lumens only, 1 with the computed flux, 2 with the flux as a share
    bool GroupLines = false;
    bool TextLabels = false;
    bool AbsValues = false;
    bool HQIcons = false;
    bool Smooth = false;
    bool Resample5 = false;
    bool AntiAlias = false;
    bool Stretch = false;
    bool Ortho = false;
    bool Fit = false;
    std::int32_t FontHeight = 0; // negative: character height in pixels
    COLORREF TextColor = 0;
    COLORREF BackColor = 0;
    COLORREF GridColor = 0;
    // Read by the picture pipeline only.
    bool ShowMessages = false;
    bool AAThumbnails = false;
    std::int32_t PlaneIndex = 0;
    bool HalftoneDownscale = false;
};

// The flag word of RenderPicture. Other bits carry no meaning here; callers may set them.
enum TPictureFlags : std::int32_t {
    dfBackground = 1,
    dfDiagram = 2,
    dfThumbnail = 4,
    dfExport = 16,
};

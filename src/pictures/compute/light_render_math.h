#pragma once

#include "core/photometry.h"

#include <cstddef>
#include <cstdint>

// The light of one distribution on a wall or in fog, as plain arithmetic on a BGRA pixel buffer.

// Shares of red, green and blue, each 0 to 1.
struct TLightColor {
    double R = 1.0;
    double G = 236.0 / 255.0;
    double B = 195.0 / 255.0;
};

// A warm white, RGB(255, 236, 195).
inline constexpr TLightColor DefaultLightColor{1.0, 236.0 / 255.0, 195.0 / 255.0};

inline constexpr int DefaultDistance = 8;
inline constexpr int DefaultZoom = 50;
inline constexpr int DefaultBrightness = 40;
inline constexpr int DefaultFogFactor = 4;
inline constexpr int DefaultZoomMax = 100;

struct TPixelRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// What the pixels of a render depend on, apart from the table.
struct TRenderView {
    TPixelRect DrawRect; // the pixels computed, in the target's coordinates
    TPixelRect ViewRect; // the whole picture; its width sets scale and centre
    bool Invert = false; // the back half instead of the front half
    bool Wall = true;    // illuminance on a wall, else fog
    TLightColor LightColor = DefaultLightColor;
    std::int32_t SpotX = 0; // shift of the view, in pixels
    std::int32_t SpotY = 0;
    std::int32_t Brightness = DefaultBrightness;
    std::int32_t PlaneIndex = 0; // the horizontal angle that turns the luminaire
    std::int32_t ZoomMax = DefaultZoomMax;
    std::int32_t Zoom = DefaultZoom;
    std::int32_t Distance = DefaultDistance;
    std::int32_t FogFactor = DefaultFogFactor;
    double Exposure = 1.0;
};

// The constants of one render, computed once.
struct TRenderFrame {
    int PhotType = 0;
    bool Invert = false;
    bool Wall = true;
    double Imax = 0;      // the largest candela value, 0 when none is positive
    double D2k = 0;       // tone scale of the illuminance
    double K = 0;         // height of the tone curve, in channel units
    double Rotation = 0;  // degrees
    double HalfWidth = 0; // half the width of the whole picture; the luminaire sits at (hw - Sx, hw - Sy)
    double H = 0;         // distance of the wall, or of the fog plane
    double Pitch = 0;     // geometry units per pixel
    double SpotX = 0;
    double SpotY = 0;
    int SymmetryLimit = 360;                 // 90, 180, 270 or 360: where a type C table is mirrored
    bool StartsAt90 = false;                 // a type C table from 90 to 270 degrees
    TStoredPart Stored = TStoredPart::Other; // a type C quarter or half, mirrored from its first angle on
    double FirstPlane = 0;
    TLightColor Color;
    std::int32_t Left = 0; // the top-left pixel of the buffer in picture coordinates
    std::int32_t Top = 0;
};

// A top-down picture of 4 bytes a pixel: blue, green, red and a fourth byte that stays 0.
struct TPixelBuffer {
    std::uint8_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0; // bytes from one row to the next
};

// A record that the render can read: not flagged invalid, with a row of intensities for every plane angle and a value
// for every vertical angle.
bool CanRenderTable(const tIES& ies);

// The largest intensity of the whole table, starting from 0 so that negative values never count.
double TableMaximum(const tIES& ies);

// The constants of a render of a record that CanRenderTable accepts. A plane index outside the table turns nothing.
TRenderFrame PrepareRenderFrame(const tIES& ies, const TRenderView& view);

// A type C plane angle in the range that the table's symmetry covers: 0..90 and 0..180 are mirrored at their limit,
// a table from 90 to 270 at the 90-270 plane, anything else is brought into 0..360. Any angle, NaN included, ends.
double Fold(int limit, bool startsAt90, double angle);

// Where an angle falls in an angle list: the first index whose angle is not below it, -1 below the first angle (or
// NaN), -2 above the last angle that is not 0.
struct TAngleSpot {
    int Index = -1;
    bool Exact = true;
};
TAngleSpot LocateAngle(const TValues& angles, double angle);

// The two planes between which a plane angle lies. No light when `Hi` is negative.
struct TPlaneSpot {
    int Lo = -1;
    int Hi = -1;
    bool Exact = false;
    double Angle = 0; // the plane angle, moved by a full turn where it wraps
    double LoAngle = 0;
    double HiAngle = 0;
};
TPlaneSpot LocatePlane(const tIES& ies, double planeAngle);

// The table's plane angle for the horizontal angle of a pixel, in degrees.
double PlaneAngle(const tIES& ies, const TRenderFrame& frame, double horizontal);

// The intensity at a vertical angle and a plane angle (both in degrees), interpolated linearly or bilinearly between
// the nearest table values; 0 outside the table.
double IntensityAt(const tIES& ies, double vertical, double planeAngle);

// The formula one pixel at a time, columns outside and rows inside, to check the fast routine against.
void RenderPixelsReference(const tIES& ies, const TRenderFrame& frame, const TPixelBuffer& buffer);

// The same pixels with the lookups shared by a column (type C) or a row (types B and A), the rows divided among up to
// `threads` workers that this call waits for.
void RenderPixels(const tIES& ies, const TRenderFrame& frame, const TPixelBuffer& buffer, unsigned threads);

// A worker count for a picture of that many pixels on this machine: small pictures are not worth a thread.
unsigned RenderThreads(std::int64_t pixels);

// Renders tiny pictures of a record with several settings through both routines, and aborts when they differ by more
// than 1 in a channel or write anything they should not. For the fuzzer.
void FuzzRenderPixels(const tIES& ies);

#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "pictures/compute/diagram_geometry.h"
#include "pictures/diagram_options.h"

#include <atomic>
#include <cstdint>
#include <string>

// Published by the last diagram drawn outside thumbnails, for the main window's read-out: the shown value at the
// full radius and the margin in output pixels.
extern std::atomic<double> DiagramMaxValue;
extern std::atomic<std::int32_t> DiagramMargin;
// A correction of the legend's line box, which the main window sets once at start-up.
extern std::atomic<std::int32_t> LegendTextOffset;

// Everything one drawing of the diagram knows, handed to the legend.
struct TDiagramState {
    HDC Dc = nullptr;
    int Width = 0, Height = 0;
    const tIES* Ies = nullptr;
    const TQuickDrawOptions* Options = nullptr;
    TDiagramMode Mode = dmScreen;
    TPictureScale Scale;
    TDiagramPlanes Planes;
    int PlaneIndex = 0;
    double Imax = 0;
    double Factor = 1; // from table values to shown values
    int Margin = 0;
    int Cx = 0, Cy = 0;
    int LabelHeight = -1; // the label font's height, negative
};

// The polar intensity diagram of one plane pair, its rings, labels and legend, or in thumbnails its corner icons.
// 0, or 1004 when the drawing failed; a partial drawing stays.
int DrawDiagram(HDC dc, int width, int height, const tIES& ies, const TQuickDrawOptions& options, TDiagramMode mode,
                const TPictureScale& scale, int planeIndex);

// The one font description of every text in the pictures.
LOGFONTW MakeDiagramFont(int height, bool antiAliased);
int TextWidthA(HDC dc, const std::string& text);

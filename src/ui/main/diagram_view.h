#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "pictures/diagram_options.h"

#include <cstdint>

struct TMainParts;

// The diagram of the current file in the panel below the folder tree: the paint box, the strip of buttons with the
// plane slider, and the option switches of the "View IES" box. Every diagram that the main window draws, also a
// thumbnail or the compare window's, goes through DrawPreview.
class TDiagramView {
public:
    // Wires the paint box, its panel, the strip and the option controls.
    explicit TDiagramView(TMainParts& parts);

    // Fills the option record from the controls; once, when the window is made.
    void InitOptions();
    // The switches that the save-picture window takes over; with `full` also the legend, label, icon and flux ones.
    void SetQuickDrawOptionsShort(TQuickDrawOptions& options, bool full) const;

    // Draws a record with the window's options; 0 before the window is ready. Only a picture on the paint box
    // replaces the snapshot that repaints show.
    int DrawPreview(HDC dc, int width, int height, const tIES& ies, std::int32_t flags);
    // The current file, or the empty view, into the paint box.
    void RedrawPreview();
    void RepaintPaintBox();
    void RepaintListView();
    void RepaintPaintBoxListView();
    // Keeps the paint box square and centred below the strip.
    void LayoutPaintBox();

    // The slider position of the last redraw that the slider caused; the settings put it at the slider's minimum.
    int LastDrawnPlane = 0;

private:
    TMainParts& parts_;
};

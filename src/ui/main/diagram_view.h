#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "pictures/diagram_options.h"
#include "toolkit/control.h"

#include <cstdint>

struct TMainParts;
class TCheckBox;
class TPaintBox;
class TSpeedButton;
class TadvTrackbar;

// Fills the legend switches of an option record, ShowLamp to FluxState: every legend line is shown but the beam
// width, which follows `fwhm`.
void SetDrawFlags(bool warning, bool absPhotometric, bool fwhm, std::uint8_t fluxState, TQuickDrawOptions& options);

// The right-button switching of a three-state option box: Ctrl alone unchecks it; otherwise a grayed box becomes
// checked and any other grayed. The box's OnClick runs on the change. Other buttons and senders do nothing.
void RightClickSwitchCheckBox(TControl& sender, TMouseButton button, TShiftState shift);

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
    // The diagram switches from the controls; with `full` also the legend, labels, icon and flux switches.
    void SetQuickDrawIES(TQuickDrawOptions& options, bool full) const;
    // A zeroed record, then the switches of the controls.
    void InitQuickDrawOptions(bool full, TQuickDrawOptions& options) const;

    // Draws a record with the window's options; 0 before the window is ready, or when another picture is being drawn
    // on this thread. Only a picture on the paint box replaces the snapshot that repaints show. Never raises.
    int DrawPreview(HDC dc, int width, int height, const tIES& ies, std::int32_t flags);
    // The lamp flux in a thumbnail's top left corner, in the colour that the hidden "AC" box chooses.
    void DrawFluxLabel(HDC dc, const tIES& ies, std::int32_t flags, int width) const;
    // The current record with `flags` on the paint box's own canvas, so that the picture becomes the snapshot.
    int DrawOnPaintBox(std::int32_t flags);
    // The current file, or the empty view, into the paint box.
    void RedrawPreview();
    void RepaintPaintBox();
    void RepaintListView();
    void RepaintPaintBoxListView();
    // Keeps the paint box square and centred below the strip.
    void LayoutPaintBox();
    // The slider stands on the file's zero plane and has more than one plane to show.
    bool OrthoApplicable() const;

    // The option boxes' clicks: each sets its switch of the record and repaints what shows it.
    void CheckBoxAAClick();
    void CheckBoxAAthumbClick();
    void CheckBoxSmoothClick();
    void CheckBoxHQiconsClick();
    void CheckBoxStretchClick();
    void CheckBoxAbsValuesClick();
    void CheckBoxLabelsClick();
    void CheckBoxWarningClick();
    void CheckBoxAbsPhotometricClick();
    void CheckBoxCalcFluxClick();

    // The values that the diagram on the paint box published when it was drawn (the value at its full radius and the
    // margin outside it), which the read-out goes by. Held here because every diagram drawn outside a thumbnail
    // publishes them anew, and the read-out must go by the picture that the paint box shows.
    struct TPublishedScale {
        double MaxValue = 0;
        int Margin = 1;
    };
    TPublishedScale PaintBoxScale() const { return paintBoxScale_; }

    // The slider position of the last redraw that the slider caused; the settings put it at the slider's minimum.
    int LastDrawnPlane = 0;
    // Where an Alt drag on the paint box started, in the magnifier's slider units plus the mouse's Y.
    int MagnifierAnchor = 0;

private:
    std::int32_t CurrentFlags() const;

    void PaintBoxPaint(HDC dc);
    void PanelImageResize();
    void PaintBoxMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void TrackBar_DegreeChange();
    void SpeedButtonFitClick();
    void SpeedButtonOrthoClick();
    void SpeedButtonFitMouseUp(TMouseButton button);
    void SwitchBoxClick(const wchar_t* name);
    void CheckBoxSmoothMouseDown(TMouseButton button);
    void CheckBoxAbsPhotometricMouseDown(TControl& sender, TMouseButton button, TShiftState shift);
    void WireOptionBoxes();

    TCheckBox& Box(const wchar_t* name) const;

    TMainParts& parts_;
    TPaintBox& paintBox_;
    TadvTrackbar& slider_;
    TSpeedButton& fit_;
    TSpeedButton& ortho_;
    // The paint box's device context while a picture is drawn on it, else null.
    HDC paintBoxDc_ = nullptr;
    TPublishedScale paintBoxScale_;
};

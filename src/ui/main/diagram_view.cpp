/*
 * Ties the diagram's paint box, its plane slider and the option boxes to the one options record in
 * the main state, and draws the preview from CurrentIes. A handler first stores its option in that
 * record and then asks for a repaint, since drawing reads the record and not the boxes. Pictures
 * for the paint box go through DrawOnPaintBox into DrawPreview, while a paint of the box just
 * copies the last snapshot. A change that should be seen must therefore call one of the redraw
 * methods; invalidating the paint box would show the old picture. DrawPreview draws nothing until
 * the state's FormReady is set.
 */
#include "ui/main/diagram_view.h"

#include "controls/slider.h"
#include "core/number_text.h"
#include "core/results.h"
#include "core/text_codes.h"
#include "core/win/shared_state.h"
#include "pictures/picture_pipeline.h"
#include "pictures/polar_diagram.h"
#include "toolkit/check_box.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/list_view.h"
#include "toolkit/paint_box.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "toolkit/speed_button.h"
#include "toolkit/track_bar.h"
#include "ui/compare_window.h"
#include "ui/main/magnifier.h"
#include "ui/main/main_window.h"
#include "ui/render_window.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// PaintBox also covers the compare window, which RepaintPaintBox invalidates while it is visible.
// List stands for the diagram thumbnails.
enum class TRepaint : unsigned char { PaintBox, List, Both };

// An option box whose click sets one switch of the record and repaints what shows it.
struct TSwitchBox {
    const wchar_t* Name;
    bool TQuickDrawOptions::*Field;
    TRepaint Repaint;
    // The handler passes its own box name back to SwitchBoxClick, so the name and the handler in a
    // row must belong together.
    void (TDiagramView::*Click)();
};

constexpr TSwitchBox SwitchBoxes[] = {
    {L"CheckBoxAA", &TQuickDrawOptions::AntiAlias, TRepaint::Both, &TDiagramView::CheckBoxAAClick},
    {L"CheckBoxAAthumb", &TQuickDrawOptions::AAThumbnails, TRepaint::List, &TDiagramView::CheckBoxAAthumbClick},
    {L"CheckBoxHQicons", &TQuickDrawOptions::HQIcons, TRepaint::Both, &TDiagramView::CheckBoxHQiconsClick},
    {L"CheckBoxStretch", &TQuickDrawOptions::Stretch, TRepaint::PaintBox, &TDiagramView::CheckBoxStretchClick},
    {L"CheckBoxAbsValues", &TQuickDrawOptions::AbsValues, TRepaint::PaintBox, &TDiagramView::CheckBoxAbsValuesClick},
    {L"CheckBoxLabels", &TQuickDrawOptions::TextLabels, TRepaint::PaintBox, &TDiagramView::CheckBoxLabelsClick},
    {L"CheckBoxWarning", &TQuickDrawOptions::ShowWarningIcon, TRepaint::Both, &TDiagramView::CheckBoxWarningClick},
    // Grayed shows the thumbnails' flux label without the icon, so the icon is on only when checked.
    {L"CheckBoxAbsPhotometric", &TQuickDrawOptions::ShowAbsVovuradIcon, TRepaint::Both,
     &TDiagramView::CheckBoxAbsPhotometricClick},
};

const TSwitchBox& SwitchBox(const wchar_t* name) {
    for (const TSwitchBox& row : SwitchBoxes) {
        // The view compares the characters; comparing the two pointers would compare addresses,
        // which need not be equal for equal names.
        if (std::wstring_view(row.Name) == name) {
            return row;
        }
    }
    // A name without a row in the table is a programming mistake, so it throws instead of leaving
    // a click without effect.
    throw std::logic_error("no such switch box of the diagram view");
}

// Three-state boxes of other concerns that switch by the right button the same way.
constexpr const wchar_t* RightSwitchedBoxes[] = {L"CheckBoxCalcFlux", L"CheckBoxSort", L"CheckBoxRenderThumb",
                                                 L"CheckBoxMethod", L"CheckBoxHideEmpty"};

// The shift state of a mouse-down includes the button itself, so a combination is tested as the
// whole set. Ctrl with Right matches exactly that, and holding Shift as well makes it a different
// value.
constexpr TShiftState Pressed(TShiftState keys, TShiftState button) {
    return keys | button;
}

void Toggle(TCheckBox& box) {
    box.SetChecked(!box.Checked());
}

} // namespace

// Just the warning icon, the absolute photometry icon, the FWHM value and the flux state vary
// here; the other parts of the picture are switched on whatever the record held before.
void SetDrawFlags(bool warning, bool absPhotometric, bool fwhm, std::uint8_t fluxState, TQuickDrawOptions& options) {
    options.ShowLamp = true;
    options.ShowMaxCd = true;
    options.ShowPower = true;
    options.ShowMult = true;
    options.ShowDegr = true;
    options.ShowNLamps = true;
    options.ShowColorTemp = true;
    options.ShowFWHM = fwhm;
    options.ShowGeometry = true;
    options.ShowTypeCurveIcon = true;
    options.ShowRotAxisIcon = true;
    options.ShowAbsVovuradIcon = absPhotometric;
    options.ShowWarningIcon = warning;
    options.FluxState = fluxState;
}

// Ctrl with the right button clears the box. Any other right press alternates between the two
// remaining states: an unchecked box becomes grayed, then checked, then grayed again. Other
// buttons and senders that are not check boxes are ignored.
void RightClickSwitchCheckBox(TControl& sender, TMouseButton button, TShiftState shift) {
    auto* box = dynamic_cast<TCheckBox*>(&sender);
    if (box == nullptr || button != TMouseButton::Right) {
        return;
    }
    if (shift == Pressed(TShiftState::Ctrl, TShiftState::Right)) {
        box->SetState(TCheckState::Unchecked);
    } else {
        box->SetState(box->State() == TCheckState::Grayed ? TCheckState::Checked : TCheckState::Grayed);
    }
}

TDiagramView::TDiagramView(TMainParts& parts)
    : parts_(parts), paintBox_(parts.Window.PaintBox()), slider_(parts.Window.TrackBarDegree()),
      fit_(Named<TSpeedButton>(parts.Window, L"SpeedButtonFit")),
      ortho_(Named<TSpeedButton>(parts.Window, L"SpeedButtonOrtho")) {
    // The slider is set up before OnChange is assigned further down, so setting the range and the
    // position here does not reach TrackBar_DegreeChange.
    slider_.BeginUpdate();
    slider_.SetMin(-20);
    slider_.SetMax(20);
    slider_.SetPosition(0);
    slider_.SetLabelShift(-1);
    slider_.SetLabelSpace(35);
    slider_.SetSliderRoundRadius(2);
    slider_.SetSliderHeight(10);
    slider_.SetSliderWidth(11);
    slider_.SetSliderStyle(TSliderStyle::tsSight);
    slider_.SetIndentation(10);
    slider_.SetTextWarn(L"Warning");
    slider_.SetTextPost(L"\u00B0");
    slider_.SetShowMarker(true);
    slider_.SetColorMarker(5921430);
    slider_.SetShadow(false);
    slider_.SetTransition(false);
    slider_.SetFlat(false);
    slider_.SetFont({.Name = L"Tahoma", .Height = PointsHeight(8), .Bold = true});
    slider_.SetFontInfo({.Name = L"Tahoma", .Height = PointsHeight(8)});
    slider_.EndUpdate();
    // This handler and the ones below capture `this`, so the view must stay at its address for as
    // long as the controls can raise events.
    slider_.OnChange = [this](TControl&) { TrackBar_DegreeChange(); };

    paintBox_.OnPaint = [this](TControl&, HDC dc) { PaintBoxPaint(dc); };
    paintBox_.OnMouseDown = [this](TControl&, TMouseButton button, TShiftState shift, int x, int y) {
        PaintBoxMouseDown(button, shift, x, y);
    };
    parts_.Window.PanelImage().OnResize = [this](TControl&) { PanelImageResize(); };

    fit_.OnClick = [this](TControl&) { SpeedButtonFitClick(); };
    fit_.OnMouseUp = [this](TControl&, TMouseButton button, TShiftState, int, int) { SpeedButtonFitMouseUp(button); };
    ortho_.OnClick = [this](TControl&) { SpeedButtonOrthoClick(); };

    WireOptionBoxes();
    LayoutPaintBox();
}

TCheckBox& TDiagramView::Box(const wchar_t* name) const {
    return Named<TCheckBox>(parts_.Window, name);
}

void TDiagramView::WireOptionBoxes() {
    for (const TSwitchBox& row : SwitchBoxes) {
        Box(row.Name).OnClick = [this, click = row.Click](TControl&) { (this->*click)(); };
    }
    Box(L"CheckBoxCalcFlux").OnClick = [this](TControl&) { CheckBoxCalcFluxClick(); };
    for (const wchar_t* name : RightSwitchedBoxes) {
        Box(name).OnMouseDown = [](TControl& sender, TMouseButton button, TShiftState shift, int, int) {
            RightClickSwitchCheckBox(sender, button, shift);
        };
    }
    Box(L"CheckBoxSmooth").OnClick = [this](TControl&) { CheckBoxSmoothClick(); };
    Box(L"CheckBoxSmooth").OnMouseDown = [this](TControl&, TMouseButton button, TShiftState, int, int) {
        CheckBoxSmoothMouseDown(button);
    };
    // This box is not among the right-switched ones because Shift with the right button has a
    // meaning of its own here; its handler passes the other right presses on to the common
    // function.
    Box(L"CheckBoxAbsPhotometric").OnMouseDown = [this](TControl& sender, TMouseButton button, TShiftState shift, int,
                                                        int) {
        CheckBoxAbsPhotometricMouseDown(sender, button, shift);
    };
}

void TDiagramView::SwitchBoxClick(const wchar_t* name) {
    const TSwitchBox& row = SwitchBox(name);
    const TCheckBox& box = Box(row.Name);
    // A grayed box counts as off, since the field is a plain bool and just the checked state sets
    // it. The field is written before the repaint, which reads it.
    parts_.State.Options.*row.Field = box.State() == TCheckState::Checked;
    switch (row.Repaint) {
    case TRepaint::PaintBox:
        RepaintPaintBox();
        break;
    case TRepaint::List:
        RepaintListView();
        break;
    case TRepaint::Both:
        RepaintPaintBoxListView();
        break;
    }
}

// This changes whether the thumbnail box can be used, not the AAThumbnails option, which keeps its
// value while its box is disabled.
void TDiagramView::CheckBoxAAClick() {
    // Thumbnails are smoothed only when the diagram is.
    Box(L"CheckBoxAAthumb").SetEnabled(Box(L"CheckBoxAA").Checked());
    SwitchBoxClick(L"CheckBoxAA");
}

void TDiagramView::CheckBoxAAthumbClick() {
    SwitchBoxClick(L"CheckBoxAAthumb");
}

void TDiagramView::CheckBoxSmoothClick() {
    // Grayed is the smoothed diagram with the finer resampling, which the mouse-down has already asked for.
    parts_.State.Options.Smooth = Box(L"CheckBoxSmooth").State() != TCheckState::Unchecked;
    RepaintPaintBoxListView();
}

void TDiagramView::CheckBoxHQiconsClick() {
    SwitchBoxClick(L"CheckBoxHQicons");
}

void TDiagramView::CheckBoxStretchClick() {
    SwitchBoxClick(L"CheckBoxStretch");
}

void TDiagramView::CheckBoxAbsValuesClick() {
    SwitchBoxClick(L"CheckBoxAbsValues");
}

void TDiagramView::CheckBoxLabelsClick() {
    SwitchBoxClick(L"CheckBoxLabels");
}

void TDiagramView::CheckBoxWarningClick() {
    SwitchBoxClick(L"CheckBoxWarning");
}

void TDiagramView::CheckBoxAbsPhotometricClick() {
    SwitchBoxClick(L"CheckBoxAbsPhotometric");
}

void TDiagramView::CheckBoxCalcFluxClick() {
    // The flux state keeps all three box states as a number, which is why this box is not in the
    // table of bool switches.
    parts_.State.Options.FluxState = static_cast<std::uint8_t>(Box(L"CheckBoxCalcFlux").State());
    RepaintPaintBox();
}

// The left button is served by OnClick; releasing the right one opens the compare window or
// refreshes it.
void TDiagramView::SpeedButtonFitMouseUp(TMouseButton button) {
    if (button == TMouseButton::Right && parts_.Compare != nullptr) {
        ShowOrRefreshCompareWindow(*parts_.Compare);
    }
}

void TDiagramView::CheckBoxSmoothMouseDown(TMouseButton button) {
    // The right button asks for the finer resampling, which the grayed state stands for.
    if (button != TMouseButton::Right) {
        // A mouse-down comes before its click, so the finer resampling is already off when the
        // click handler repaints.
        parts_.State.Options.Resample5 = false;
        return;
    }
    parts_.State.Options.Resample5 = true;
    Box(L"CheckBoxSmooth").SetState(TCheckState::Grayed);
    RepaintPaintBoxListView();
}

void TDiagramView::CheckBoxAbsPhotometricMouseDown(TControl& sender, TMouseButton button, TShiftState shift) {
    if (button != TMouseButton::Right) {
        return;
    }
    if (shift == Pressed(TShiftState::Shift, TShiftState::Right)) {
        // The hidden "AC" box holds the colour of the thumbnails' flux label.
        TCheckBox& color = Box(L"CheckBoxAbsColor");
        // Each entry is the successor of the state whose number is its index, so the order must
        // follow the numbering of TCheckState.
        static constexpr TCheckState next[] = {TCheckState::Checked, TCheckState::Grayed, TCheckState::Unchecked};
        color.SetState(next[static_cast<int>(color.State())]);
        RepaintListView();
        return;
    }
    RightClickSwitchCheckBox(sender, button, shift);
}

// The whole record is replaced, so whatever it held before is lost. The colours have to be set
// after that assignment, or it would overwrite them.
void TDiagramView::InitOptions() {
    TQuickDrawOptions options;
    InitQuickDrawOptions(true, options);
    parts_.State.Options = options;
    // Plain colours: the pictures mix them, so they cannot stay system colour indexes.
    parts_.State.Options.TextColor = GetSysColor(COLOR_BTNTEXT);
    parts_.State.Options.BackColor = GetSysColor(COLOR_BTNFACE);
    parts_.State.Options.GridColor = GetSysColor(COLOR_BTNSHADOW);
}

// The record is reset first, so fields that no box supplies get their defaults, as do the labels
// and draw flags when `full` is false.
void TDiagramView::InitQuickDrawOptions(bool full, TQuickDrawOptions& options) const {
    options = TQuickDrawOptions{};
    SetQuickDrawOptionsShort(options, full);
}

void TDiagramView::SetQuickDrawOptionsShort(TQuickDrawOptions& options, bool full) const {
    options.PlaneIndex = slider_.Position();
    options.AAThumbnails = Box(L"CheckBoxAAthumb").Checked();
    // Needs both the checked box and a scaled display; the box alone has no effect.
    options.HalftoneDownscale = Box(L"CheckBoxOptHighDPI").Checked() && parts_.State.DisplayScaled;
    SetQuickDrawIES(options, full);
    options.ShowMessages = Box(L"CheckBoxMessages").Checked();
}

void TDiagramView::SetQuickDrawIES(TQuickDrawOptions& options, bool full) const {
    options.FontHeight = FontDescription(parts_.Window.Font()).lfHeight;
    options.AntiAlias = Box(L"CheckBoxAA").Checked();
    options.Stretch = Box(L"CheckBoxStretch").Checked();
    options.AbsValues = Box(L"CheckBoxAbsValues").Checked();
    // Without `full`, the text labels here and the draw flags below keep what the caller's record
    // already holds.
    if (full) {
        options.TextLabels = Box(L"CheckBoxLabels").Checked();
    }
    options.HQIcons = Box(L"CheckBoxHQicons").Checked();
    const TCheckState smooth = Box(L"CheckBoxSmooth").State();
    // One three-state box gives two switches: unchecked is neither, checked is Smooth alone, and
    // grayed is Smooth together with Resample5.
    options.Smooth = smooth != TCheckState::Unchecked;
    options.Resample5 = smooth == TCheckState::Grayed;
    options.Ortho = ortho_.Down();
    options.Fit = fit_.Down();
    if (full) {
        options.GroupLines = false;
        SetDrawFlags(Box(L"CheckBoxWarning").Checked(), Box(L"CheckBoxAbsPhotometric").Checked(),
                     Box(L"CheckBoxFWHM").Checked(), static_cast<std::uint8_t>(Box(L"CheckBoxCalcFlux").State()),
                     options);
    }
}

// Returns 0 when the form is not ready or the renderer turned the call away, the renderer's own
// result after a drawing, and DrawPhotometric when anything was thrown.
int TDiagramView::DrawPreview(HDC dc, int width, int height, const tIES& ies, std::int32_t flags) {
    if (!parts_.State.FormReady) {
        return 0;
    }
    // Reached from paints of the list and the compare window, where nothing may raise.
    try {
        // The picture, the scale test and the flux label all work from this one copy, so they
        // agree even if the caller's data changes meanwhile.
        const tIES copy = ies;
        bool turnedAway = false;
        // The paint box is recognised by its device context, which is known just while
        // DrawOnPaintBox runs. The null test matters because paintBoxDc_ is null at other times
        // and a null `dc` would match it.
        const bool keepCopy = dc != nullptr && dc == paintBoxDc_;
        const int result = RenderPicture(dc, width, height, copy, flags, parts_.State.Options, keepCopy, &turnedAway);
        // Leaves before the scale is touched, so the read-out keeps the values that it had before
        // this call.
        if (turnedAway) {
            return 0;
        }
        if (keepCopy) {
            // The paint box now shows this picture: the read-out goes by what it published, or by nothing.
            paintBoxScale_ = result == 0 && (flags & dfDiagram) && !copy.Candela.empty()
                                 ? TPublishedScale{DiagramMaxValue.load(), DiagramMargin.load()}
                                 : TPublishedScale{};
        }
        // The label belongs to thumbnails with valid data. It shows for a checked and for a grayed
        // box, while the icon needs the checked one.
        if ((flags & dfThumbnail) && !copy.Invalid &&
            Box(L"CheckBoxAbsPhotometric").State() != TCheckState::Unchecked) {
            DrawFluxLabel(dc, copy, flags, width);
        }
        return result;
    } catch (...) {
        return ErrorCodes::DrawPhotometric;
    }
}

void TDiagramView::DrawFluxLabel(HDC dc, const tIES& ies, std::int32_t /*flags*/, int width) const {
    LOGFONTW description = FontDescription(parts_.Window.Font());
    // 9 % of the picture's width as the character height.
    description.lfHeight = MulDiv(-9, width, 100);
    const TFont font = MakeFont(description);
    // Declared after the font and so destroyed before it, which ends the selection while the font
    // still exists.
    const TSelect selected(dc, font);
    static constexpr int colors[] = {COLOR_HIGHLIGHTTEXT, COLOR_BTNTEXT, COLOR_BTNSHADOW};
    // The colour is picked by the state's number, so the array above must keep the order of
    // TCheckState.
    SetTextColor(dc, GetSysColor(colors[static_cast<int>(Box(L"CheckBoxAbsColor").State())]));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // Absolute photometry has no lamp flux; its zero or negative product is shown as it is.
    const int lamps = ies.Lamps == 0 ? 1 : ies.Lamps;
    const std::wstring text = AnsiToWide(FloatToStrGrouped(lamps * ies.Lumens)) + L" lm";
    TextOutW(dc, 3, 2, text.c_str(), static_cast<int>(text.size()));
    // The device context belongs to the caller, so its background mode is put back.
    SetBkMode(dc, oldMode);
}

// Without a current file the picture is the bare background.
std::int32_t TDiagramView::CurrentFlags() const {
    return parts_.State.CurrentFilePath.empty() ? dfBackground : dfBackground | dfDiagram;
}

int TDiagramView::DrawOnPaintBox(std::int32_t flags) {
    const auto canvas = paintBox_.Canvas();
    paintBoxDc_ = canvas.Get();
    // Clears the mark on every way out. Windows can hand out the same handle value again, and a
    // stale one would make DrawPreview take another picture for the paint box's.
    struct TForget {
        HDC& Dc;
        ~TForget() { Dc = nullptr; }
    } forget{paintBoxDc_};
    return DrawPreview(canvas.Get(), paintBox_.ClientWidth(), paintBox_.ClientHeight(), CurrentIes, flags);
}

void TDiagramView::RedrawPreview() {
    DrawOnPaintBox(CurrentFlags());
}

void TDiagramView::RepaintPaintBox() {
    RedrawPreview();
    if (parts_.Compare != nullptr && parts_.Compare->Visible()) {
        parts_.Compare->Invalidate();
    }
}

void TDiagramView::RepaintListView() {
    // The thumbnails are dropped even while the list shows something else, so that a later switch
    // to them does not bring up pictures with the old options. The view itself is repainted only
    // when it shows them.
    parts_.State.List.InvalidateThumbs(TThumbKind::Diagram, false);
    const auto* thumbnails = parts_.Window.Find<TRadioButton>(L"RadioButtonThumbnails");
    if (thumbnails != nullptr && thumbnails->Checked()) {
        parts_.Window.FolderListView().Invalidate();
    }
}

void TDiagramView::RepaintPaintBoxListView() {
    RepaintPaintBox();
    RepaintListView();
}

void TDiagramView::LayoutPaintBox() {
    const TPanel& panel = parts_.Window.PanelImage();
    const int strip = Named<TPanel>(parts_.Window, L"PanelDegree").Height();
    // The diagram is the largest square that fits below the degree strip with a small margin. A
    // panel of 400 by 300 with a strip of 30 gives min(396, 266) = 266, placed at left 67 and top
    // 33, so it ends at 299. The outer max keeps a very small panel from giving a negative size.
    const int side = std::max(0, std::min(panel.ClientWidth() - 4, panel.ClientHeight() - strip - 4));
    paintBox_.SetBounds((panel.ClientWidth() - side) / 2, (panel.ClientHeight() + strip - side) / 2 + 1, side, side);
}

void TDiagramView::PanelImageResize() {
    LayoutPaintBox();
    // Paints copy the last snapshot, which still has the old size, so a resize has to draw a new
    // picture.
    DrawOnPaintBox(CurrentFlags());
}

void TDiagramView::PaintBoxPaint(HDC dc) {
    // Paints only show the last picture; drawing it again belongs to whatever changed it.
    if (parts_.State.FormReady && PictureSnapshot != nullptr) {
        BitBlt(dc, 0, 0, paintBox_.ClientWidth(), paintBox_.ClientHeight(), PictureSnapshot->GetDC(), 0, 0, SRCCOPY);
        return;
    }
    // Until the form is ready and a first picture exists, the box is filled with its own colour.
    const TBrush brush = SolidBrush(paintBox_.Color());
    const RECT client = paintBox_.ClientRect();
    FillRect(dc, &client, brush.Get());
}

void TDiagramView::PaintBoxMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    using S = TShiftState;
    const S left = Pressed(S::None, S::Left);
    const S right = Pressed(S::None, S::Right);
    TMainWindow& window = parts_.Window;
    if (button == TMouseButton::Left) {
        if (shift == (S::Alt | left)) {
            // With y added, the sum less the pointer's y gives back the slider's position at the
            // press: position 40 pressed at y 100 stores 140, and 140 - 100 is 40 again.
            MagnifierAnchor = Named<TTrackBar>(window, L"TrackBarK").Position() + y;
        } else if (shift == (S::Shift | left)) {
            Toggle(Box(L"CheckBoxFly"));
            RedrawPreview();
        } else if (shift == (S::Ctrl | left)) {
            Toggle(Box(L"CheckBoxOn"));
            RedrawPreview();
        } else if (shift == left) {
            // Plain clicks on the diagram work the two speed buttons. The button is turned over
            // first because the handler called next reads its new Down state.
            fit_.SetDown(!fit_.Down());
            SpeedButtonFitClick();
        }
    } else if (button == TMouseButton::Right) {
        if (shift == (S::Alt | right)) {
            MagnifierAnchor = Named<TTrackBar>(window, L"TrackBarR").Position() + y;
        } else if (shift == (S::Ctrl | right)) {
            Toggle(Box(L"CheckBoxPlus"));
            // The lens shows the new direction at once, as a move of the pointer would.
            if (parts_.Magnifier != nullptr) {
                parts_.Magnifier->PaintBoxMouseMove(shift, x, y);
            }
        } else if (shift == right) {
            ortho_.SetDown(!ortho_.Down());
            SpeedButtonOrthoClick();
        }
    }
}

void TDiagramView::TrackBar_DegreeChange() {
    // Stored also when nothing is drawn, so that the next picture shows the plane that the slider shows.
    parts_.State.Options.PlaneIndex = slider_.Position();
    if (!slider_.Enabled()) {
        return;
    }
    // A change that ends on the plane drawn last needs no new picture, and the render window is
    // told just when the plane really differs. While the slider is disabled the method has already
    // left, so LastDrawnPlane keeps its value.
    if (slider_.Position() != LastDrawnPlane) {
        RedrawPreview();
        if (parts_.Render != nullptr) {
            parts_.Render->CurrentFileChanged();
        }
    }
    LastDrawnPlane = slider_.Position();
}

void TDiagramView::SpeedButtonFitClick() {
    // With Fit the radius scale comes from the drawn planes only.
    parts_.State.Options.Fit = fit_.Down();
    // The option is stored in any case and counts for the next picture; without a file there is no
    // diagram to draw again.
    if (!parts_.State.CurrentFilePath.empty()) {
        DrawOnPaintBox(dfBackground | dfDiagram);
    }
}

// Holds when the slider stands on the index of the zero H plane and its range has more than one
// position.
bool TDiagramView::OrthoApplicable() const {
    return slider_.Position() == IndexOfZeroHPlane(CurrentIes) && slider_.Max() > slider_.Min();
}

void TDiagramView::SpeedButtonOrthoClick() {
    parts_.State.Options.Ortho = ortho_.Down();
    // The option above is stored even if this fails, so it is ready once valid data is shown at
    // the fitting plane. The picture is redrawn just when a valid file is open and the current
    // plane allows the view.
    if (!CurrentIes.Invalid && !parts_.State.CurrentFilePath.empty() && OrthoApplicable()) {
        DrawOnPaintBox(dfBackground | dfDiagram);
    }
}

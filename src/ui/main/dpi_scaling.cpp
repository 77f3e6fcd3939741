/*
 * Enlarges windows by multiplying their lengths in place, walking each form's control tree from
 * the top down. ApplyDpiSetting passes a setting of 0 or more to ScaleAllForms, which turns 0 into
 * a measured DPI and hands each form to ScaleWinControl; that recurses, and ScaleControl does the
 * arithmetic for a single control. Nothing records that a form has been scaled, so a second run
 * would multiply the enlarged sizes again.
 */
#include "ui/main/dpi_scaling.h"

#include <commctrl.h>

#include "controls/slider.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/list_box.h"
#include "toolkit/track_bar.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"

#include <vector>

namespace {

// The LPARAM carries the address of the caller's vector. Windows that do not belong to a TForm
// fail the cast and are skipped, and TRUE keeps the enumeration going.
BOOL CALLBACK CollectForm(HWND window, LPARAM found) {
    if (auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(window))) {
        reinterpret_cast<std::vector<TForm*>*>(found)->push_back(form);
    }
    return TRUE;
}

// The program's top-level windows; they all live on this thread.
std::vector<TForm*> ProgramForms() {
    std::vector<TForm*> forms;
    EnumThreadWindows(GetCurrentThreadId(), CollectForm, reinterpret_cast<LPARAM>(&forms));
    return forms;
}

// A control that has a font of its own; one that takes its parent's has the parent's, which is scaled already.
bool HasOwnFont(const TControl& control) {
    // A top-level form has no parent to take a font from, so it counts as having its own whatever
    // ParentFont says.
    return control.Parent() == nullptr || !control.ParentFont();
}

} // namespace

int ScaleLength(int value, int newDpi, int oldDpi) {
    // MulDiv multiplies in 64 bits and rounds to the nearest integer: 13 from 96 to 144 dpi is
    // 19.5 and gives 20. The sign is kept, so a font height of -12 becomes -18.
    return MulDiv(value, newDpi, oldDpi);
}

TDpiScaling::TDpiScaling(TMainParts& parts) : parts_(parts) {}

void TDpiScaling::ApplyDpiSetting() {
    if (parts_.State.DpiSetting >= 0) {
        ScaleAllForms(parts_.State.DpiSetting);
    }
}

int TDpiScaling::CurrentDpi() const {
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    if (const HMODULE user = GetModuleHandleW(L"User32.dll")) {
        // Looked up at run time because older Windows versions lack this function, and a direct
        // import would keep the program from starting there. A result of 0 means failure and falls
        // through to the device context.
        const auto getDpi =
            reinterpret_cast<TGetDpiForWindow>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
        if (getDpi != nullptr) {
            if (const UINT dpi = getDpi(Application().Handle()); dpi != 0) {
                return static_cast<int>(dpi);
            }
        }
    }
    const TWindowDC dc = ClientDC(parts_.Window.Handle());
    return GetDeviceCaps(dc.Get().Dc, LOGPIXELSX);
}

void TDpiScaling::ScaleAllForms(int target) {
    if (target == 0) {
        target = CurrentDpi();
    }
    // At the design DPI every factor would be 1, so the walk is skipped.
    if (target == 0 || target == DesignDpi) {
        return;
    }
    // Every window keeps its design DPI, so each is scaled from 96.
    for (TForm* form : ProgramForms()) {
        ScaleWinControl(*form, target, DesignDpi);
    }
    TMainState& state = parts_.State;
    state.ThumbSize = ScaleLength(state.ThumbSize, target, DesignDpi);
    state.List.SetThumbSize(state.ThumbSize);
}

void TDpiScaling::ScaleWinControl(TWinControl& control, int newDpi, int oldDpi) {
    // The parent goes first: the anchor arithmetic in ScaleControl expects that a child tied to
    // the right or bottom edge has already followed its parent's new size.
    ScaleControl(control, newDpi, oldDpi);
    // The options panel's scrolling body is hidden meanwhile, so that it does not lay out at every child.
    const bool helper = control.Name == L"PanelMainHelper";
    const bool wasVisible = control.Visible();
    if (helper) {
        control.SetVisible(false);
    }
    // Layout is held until each child has its new size, then done once by EnableAlign; the two
    // calls must stay paired.
    control.DisableAlign();
    for (const auto& child : control.Controls()) {
        if (auto* windowed = dynamic_cast<TWinControl*>(child.get())) {
            ScaleWinControl(*windowed, newDpi, oldDpi);
        } else {
            ScaleControl(*child, newDpi, oldDpi);
        }
    }
    control.EnableAlign();
    if (helper) {
        // Puts back the earlier state instead of simply showing the panel, so one that was hidden
        // stays hidden.
        control.SetVisible(wasVisible);
    }
}

void TDpiScaling::ScaleControl(TControl& control, int newDpi, int oldDpi) {
    const auto m = [newDpi, oldDpi](int value) { return ScaleLength(value, newDpi, oldDpi); };
    const TBounds old = control.Bounds();
    const bool ownFont = HasOwnFont(control);
    auto* form = dynamic_cast<TForm*>(&control);
    bool maximized = false;
    if (form != nullptr) {
        maximized = IsZoomed(form->Handle()) != FALSE;
        // The client area is scaled, not the outer size, because the system sets the thickness of
        // caption and borders.
        form->SetClientSize(m(form->ClientWidth()), m(form->ClientHeight()));
    } else {
        switch (control.Align()) {
        case TAlign::None: {
            const TAnchors anchors = control.Anchors();
            int left = old.Left;
            int top = old.Top;
            // A side tied to both edges keeps its far edge and gives up only what the near edge
            // moved. At 144 dpi, Left 10 and Width 200 become 15 and 195, so the right edge stays
            // at 210; without the right anchor the width would be 300.
            int width = anchors.Right ? old.Width : m(old.Width);
            int height = anchors.Bottom ? old.Height : m(old.Height);
            if (anchors.Left) {
                left = m(old.Left);
                if (anchors.Right) {
                    width -= left - old.Left;
                }
            }
            if (anchors.Top) {
                top = m(old.Top);
                if (anchors.Bottom) {
                    height -= top - old.Top;
                }
            }
            control.SetBounds(left, top, width, height);
            break;
        }
        case TAlign::Top:
        case TAlign::Bottom:
            // An aligned control gets its other dimension from the parent, so just its thickness
            // is scaled; a Client control takes the space left over and needs nothing.
            control.SetHeight(m(old.Height));
            break;
        case TAlign::Left:
        case TAlign::Right:
            control.SetWidth(m(old.Width));
            break;
        case TAlign::Client:
            break;
        }
    }
    if (ownFont) {
        TFontSpec font = control.Font();
        font.Height = m(font.Height);
        control.SetFont(font);
        // The flag is set only in the form branch, so `form` is not null here. Maximizing again
        // undoes the effect of the client size set above.
        if (maximized) {
            ShowWindow(form->Handle(), SW_MAXIMIZE);
        }
    }
    // These sizes do not follow from the bounds, so each kind of control needs them scaled
    // separately.
    if (auto* listBox = dynamic_cast<TListBox*>(&control)) {
        listBox->SetItemHeight(m(listBox->ItemHeight()));
    } else if (auto* trackBar = dynamic_cast<TTrackBar*>(&control)) {
        const auto length = static_cast<int>(SendMessageW(trackBar->Handle(), TBM_GETTHUMBLENGTH, 0, 0));
        trackBar->SetThumbLength(m(length));
    } else if (auto* slider = dynamic_cast<TadvTrackbar*>(&control)) {
        // The slider's FontInfo is a separate font from the one scaled above.
        TFontSpec font = slider->FontInfo();
        font.Height = m(font.Height);
        slider->SetFontInfo(font);
        slider->SetSliderWidth(m(slider->SliderWidth()));
        slider->SetSliderHeight(m(slider->SliderHeight()));
        slider->SetSliderRoundRadius(m(slider->SliderRoundRadius()));
        slider->SetLabelSpace(m(slider->LabelSpace()));
        slider->SetLabelShift(m(slider->LabelShift()));
        slider->SetIndentation(m(slider->Indentation()));
    }
}

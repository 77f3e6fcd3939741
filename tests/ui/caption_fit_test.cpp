// Every caption of the windows fits its control: as laid out, whatever the screen's DPI, and once the "dpi" setting
// has scaled the windows. The end-to-end tests run this one again on a screen of 144 dots per inch.

#include <windows.h>

#include "main_window_fixture.h"
#include "support/narrow_text.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/label.h"
#include "toolkit/radio_button.h"
#include "toolkit/speed_button.h"
#include "ui/main/dpi_scaling.h"
#include "ui/main/picture_export.h"
#include "ui/progress_window.h"
#include "ui/render_window.h"
#include "ui/save_picture_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The width a control's caption needs beside what the control draws itself: the box of a check box or radio button.
int OwnRoom(const TControl& control) {
    if (dynamic_cast<const TCheckBox*>(&control) != nullptr || dynamic_cast<const TRadioButton*>(&control) != nullptr) {
        return GetSystemMetrics(SM_CXMENUCHECK);
    }
    return 0;
}

bool HasCaption(const TControl& control) {
    return dynamic_cast<const TLabel*>(&control) != nullptr || dynamic_cast<const TButton*>(&control) != nullptr ||
           dynamic_cast<const TCheckBox*>(&control) != nullptr ||
           dynamic_cast<const TRadioButton*>(&control) != nullptr ||
           dynamic_cast<const TSpeedButton*>(&control) != nullptr;
}

// The captions that are wider than their controls, with both widths.
void FindCutCaptions(const TControl& control, std::vector<std::string>& cut) {
    if (HasCaption(control) && !control.Text().empty()) {
        const std::wstring text = control.Text();
        const TWindowDC screen = ClientDC(nullptr);
        const HDC dc = screen.Get().Dc;
        const HGDIOBJ old = SelectObject(dc, control.FontHandle());
        RECT measured{};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT);
        SelectObject(dc, old);
        const int width = measured.right + OwnRoom(control);
        if (width > control.ClientWidth() || measured.bottom > control.ClientHeight()) {
            cut.push_back(Narrow(control.Name + L" \"" + text + L"\" needs ") + std::to_string(width) + "x" +
                          std::to_string(measured.bottom) + " of " + std::to_string(control.ClientWidth()) + "x" +
                          std::to_string(control.ClientHeight()));
        }
    }
    if (const auto* windowed = dynamic_cast<const TWinControl*>(&control)) {
        for (const auto& child : windowed->Controls()) {
            FindCutCaptions(*child, cut);
        }
    }
}

// The "dpi" setting: as laid out, scaled to the screen's DPI (nothing at 96), scaled to 144.
class TCaptionFitTest : public TMainWindowTest, public testing::WithParamInterface<int> {
protected:
    // The windows beside the main one that have captions, made as the program makes them at start.
    void MakeSideWindows() {
        TRenderWindowLinks links;
        links.CurrentRecord = [this]() -> const tIES& { return Record; };
        links.CurrentFilePath = [] { return std::wstring(); };
        links.PlaneIndex = [] { return 0; };
        links.MayWriteSettings = [] { return false; };
        links.SettingsWriteFailed = [] {};
        links.Closed = [] {};
        Render = CreateForm<TRenderWindow>(std::move(links), Window.get());
        Export = std::make_unique<TPictureExport>(Window->Parts());
        Save = CreateForm<TWinSaveBitmap>(Window->Parts(), *Export, L"", Window.get());
        Progress = CreateForm<TPbWindow>(Window.get());
    }

    void TearDown() override {
        Progress.reset();
        Save.reset();
        Export.reset();
        Render.reset();
        TMainWindowTest::TearDown();
    }

    tIES Record;
    TFormPtr<TRenderWindow> Render;
    std::unique_ptr<TPictureExport> Export;
    TFormPtr<TWinSaveBitmap> Save;
    TFormPtr<TPbWindow> Progress;
};

TEST_P(TCaptionFitTest, EveryCaptionFitsItsControl) {
    MakeSideWindows();
    State().DpiSetting = GetParam();
    Window->Parts().Dpi->ApplyDpiSetting();
    for (const TForm* form : {static_cast<TForm*>(Window.get()), static_cast<TForm*>(Render.get()),
                              static_cast<TForm*>(Save.get()), static_cast<TForm*>(Progress.get())}) {
        std::vector<std::string> cut;
        FindCutCaptions(*form, cut);
        EXPECT_TRUE(cut.empty()) << Narrow(form->Caption()) << ": " << testing::PrintToString(cut);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, TCaptionFitTest, testing::Values(-1, 0, 144));

} // namespace

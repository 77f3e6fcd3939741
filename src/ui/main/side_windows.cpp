// The windows beside the main one, made with the program's own window: the light render and the compare window.

#include "ui/main/main_window.h"

#include "core/win/shared_state.h"
#include "shell/save_dialog.h"
#include "toolkit/check_box.h"
#include "toolkit/list_view.h"
#include "toolkit/paint_box.h"
#include "toolkit/speed_button.h"
#include "ui/compare_window.h"
#include "ui/main/diagram_view.h"
#include "ui/main/picture_export.h"
#include "ui/main/settings.h"
#include "ui/render_window.h"
#include "ui/save_picture_window.h"

void TMainWindow::MakeSideWindows() {
    TRenderWindowLinks render;
    render.CurrentRecord = []() -> const tIES& { return CurrentIes; };
    render.CurrentFilePath = [this] { return state_.CurrentFilePath; };
    render.PlaneIndex = [this] { return state_.Options.PlaneIndex; };
    render.MayWriteSettings = [this] {
        const auto* save = Find<TCheckBox>(L"CheckBoxSave");
        return save != nullptr && save->Checked() && !state_.SettingsWriteFailed;
    };
    render.SettingsWriteFailed = [this] { state_.SettingsWriteFailed = true; };
    render.Closed = [this] {
        if (auto* button = Find<TSpeedButton>(L"SpeedButtonRender")) {
            button->SetDown(false);
        }
    };
    render.SettingsPath = options_.SettingsPath;
    colorDialog_ = std::make_unique<TColorDialog>();
    parts_->ColorDialog = colorDialog_.get();
    render.ColorDialog = colorDialog_.get();
    render.ExportSelected = [this](const TSaveDialogParams& params, TResultPair& result) {
        pictureExport_->ExportSelected(params, result);
    };
    renderWindow_ = CreateForm<TRenderWindow>(std::move(render), this);

    TCompareWindowLinks compare;
    compare.CurrentRecord = []() -> const tIES& { return CurrentIes; };
    compare.FocusedCaption = [this] {
        const int focused = folderListView_->ItemFocused();
        return focused >= 0 && focused < state_.List.Count() ? state_.List.Item(focused).WideName : std::wstring();
    };
    compare.PlaneIndex = [this] { return state_.Options.PlaneIndex; };
    compare.Draw = [this](HDC dc, int width, int height, const tIES& ies, std::int32_t flags, int plane) {
        // The diagram view draws the plane of the option record; the compare window's own is put there meanwhile.
        TQuickDrawOptions& options = state_.Options;
        const int shown = options.PlaneIndex;
        options.PlaneIndex = plane;
        const int result = diagram_->DrawPreview(dc, width, height, ies, flags);
        options.PlaneIndex = shown;
        return result;
    };
    compare.DiagramWidth = [this] { return paintBox_->ClientWidth(); };
    compareWindow_ = CreateForm<TCompareWin>(std::move(compare), this);
    parts_->Render = renderWindow_.get();
    parts_->Compare = compareWindow_.get();

    // The save dialogs start where the settings say, and the settings keep where they ended.
    PictureDialogPref().Folder = settings_->Dialog.PictureFolder;
    PictureDialogPref().FilterIndex = settings_->Dialog.PictureFilterIndex;
    RenderDialogPref().Folder = settings_->Dialog.RenderFolder;
    RenderDialogPref().FilterIndex = settings_->Dialog.RenderFilterIndex;
    pictureExport_ = std::make_unique<TPictureExport>(*parts_);
    saveBitmap_ = CreateForm<TWinSaveBitmap>(*parts_, *pictureExport_, options_.SettingsPath, this);
    // The progress window is the last of the windows made at start, so that the DPI setting scales it with the rest.
    pictureExport_->ProgressWindow();
    WireSideWindowButtons();
}

void TMainWindow::WireSideWindowButtons() {
    if (auto* render = Find<TSpeedButton>(L"SpeedButtonRender")) {
        render->OnClick = [this, render](TControl&) { SpeedButtonRenderClick(*render); };
    }
    if (auto* save = Find<TSpeedButton>(L"SpeedButtonSave")) {
        save->OnClick = [this, save](TControl&) { SpeedButtonSaveClick(*save); };
    }
}

void TMainWindow::SpeedButtonRenderClick(const TSpeedButton& sender) {
    if (sender.Down()) {
        renderWindow_->Show();
    } else {
        renderWindow_->Hide();
    }
}

void TMainWindow::SpeedButtonSaveClick(TSpeedButton& sender) {
    if (!sender.Down()) {
        return;
    }
    // The window's Save exports every selected file; its preview shows the current one.
    saveBitmap_->ShowModal();
    sender.SetDown(false);
    ProcessOpenRequest();
}

void TMainWindow::KeepDialogFolders() {
    settings_->Dialog.PictureFolder = PictureDialogPref().Folder;
    settings_->Dialog.PictureFilterIndex = PictureDialogPref().FilterIndex;
    settings_->Dialog.RenderFolder = RenderDialogPref().Folder;
    settings_->Dialog.RenderFilterIndex = RenderDialogPref().FilterIndex;
}

void TMainWindow::FreeSideWindows() {
    // Their settings are written as they go, before the main window reports a failed write.
    parts_->Render = nullptr;
    parts_->Compare = nullptr;
    renderWindow_.reset();
    compareWindow_.reset();
    saveBitmap_.reset();
    pictureExport_.reset();
}

// The main window from its creation to its end: what happens before the first showing, at it, at the close and at
// the destruction, and the small services of the frame that the concerns call.

#include "ui/main/main_window.h"

#include "batch/single_instance.h"
#include "controls/slider.h"
#include "core/paths.h"
#include "core/text_codes.h"
#include "core/win/file_system.h"
#include "core/win/shared_state.h"
#include "core/win/system_messages.h"
#include "pictures/bitmap_holders.h"
#include "pictures/picture_pipeline.h"
#include "pictures/polar_diagram.h"
#include "shell/item_id_lists.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/list_view.h"
#include "toolkit/paint_box.h"
#include "toolkit/panel.h"
#include "toolkit/tree_view.h"
#include "ui/main/changed_icons.h"
#include "ui/main/context_menu.h"
#include "ui/main/diagram_view.h"
#include "ui/main/dpi_scaling.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/list_input.h"
#include "ui/main/options_panel.h"
#include "ui/main/server_link.h"
#include "ui/main/settings.h"
#include "ui/splash_window.h"

#include <commctrl.h>
#include <shellapi.h>

namespace {

struct THintRow {
    const wchar_t* Control;
    const wchar_t* Hint;
};

constexpr THintRow Hints[] = {
    {L"CheckBoxSort", L"Checked: Literal Sorting\rGrayed: Numerical Sorting"},
    {L"CheckBoxAA", L"Uncheck to increase UI performance"},
    {L"CheckBoxAAthumb", L"Antialiased Thumbnails\rUncheck to increase UI performance"},
    {L"CheckBoxStretch", L"Stretch Labels and Icons"},
    {L"CheckBoxAbsValues",
     L"A multiplying factor for all candela values\rValues: Relative(lm per lamp, cd/klm) / Absolute(lm, cd)"},
    {L"CheckBoxWarning", L"Warning icon\rRender file with 3ds Max may be incorrect"},
    {L"CheckBoxCalcFlux", L"Show calculated Luminous Flux\rChecked: LampFlux (LuminaireFlux) lm\rGrayed: LampFlux lm "
                          L"(LuminaireFlux/LampFlux)%"},
    {L"CheckBoxAbsPhotometric",
     L"Checked: Show Lamp Flux on thumbnails and Display Icon if Absolute Photometry (-1 "
     L"lm)\rGrayed: show Lamp Flux only\rShift + Right-click on checkbox: change Text Color"},
    {L"CheckBoxOn", L"On/Off magnify\rCtrl+left click at diagram"},
    {L"CheckBoxPlus", L"Increase/decrease\rCtrl+right click at diagram"},
    {L"TrackBarK", L"Index of refraction\rAlt+left button+mouse\rup/down at diagram"},
    {L"TrackBarR", L"Radius\rAlt+right button+mouse\rup/down at diagram"},
    {L"SpeedButtonSave", L"Export image...\rCtrl-S"},
    {L"SpeedButtonPrint", L"Print...\rCtrl-P"},
    {L"SpeedButtonRender", L"Render...\rCtrl-R"},
    {L"SpeedButtonFit", L"Fit diagram\rLeft click at diagram / Ctrl-F"},
    {L"SpeedButtonOrtho", L"Show orthogonal diagram\rRight click at diagram / Ctrl-D"},
    {L"ButtonRefresh", L"Refresh\rF5"},
    {L"SpeedButtonHide", L"Hide Options Panel\r\rShow: right-click a listview and select Show Options Panel\ror press "
                         L"and hold Ctrl + move mouse to the right edge of the window"},
    {L"CheckBoxDenyMI", L"Use the same Candorix for each photometric file\rPlease restart Candorix for the applied "
                        L"changes to take effect"},
    {L"CheckBoxHideEmpty", L"Checked: All\rGrayed: Root only"},
    {L"CheckBoxFixAbs",
     L"Correct total luminous flux of lamp when exporting to LDT\rGrayed: generate the LDT file without any fixes"},
    {L"CheckBoxRenderThumb", L"Checked: ignore Render window options"},
};

// "Windows NT v.10.0", as the warning about the blending library names the system.
std::wstring SystemVersionText() {
    std::wstring text = L"Windows ";
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&version)) {
        return text + L"v.x.xx";
    }
#pragma GCC diagnostic pop
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        text += L"NT ";
    }
    return text + L"v." + std::to_wstring(version.dwMajorVersion) + L"." + std::to_wstring(version.dwMinorVersion);
}

// Screen cursors 7 and 8: the hand over the options panel, and the hand that drags.
constexpr TCursor HandCursor = 7;
constexpr TCursor HandDragCursor = 8;

TCursorHandle LoadHandCursor(const wchar_t* name) {
    const HCURSOR loaded = LoadCursorW(GetModuleHandleW(nullptr), name);
    if (loaded == nullptr) {
        return {};
    }
    ICONINFO info{};
    TCursorHandle made;
    if (GetIconInfo(loaded, &info)) {
        info.fIcon = FALSE;
        info.xHotspot = 8;
        info.yHotspot = 8;
        made = TCursorHandle(CreateIconIndirect(&info));
        DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr) {
            DeleteObject(info.hbmColor);
        }
    }
    DestroyCursor(loaded);
    return made;
}

} // namespace

void TMainWindow::WireLifecycle() {
    OnCreate = [this](TControl&) { FormCreate(); };
    OnShow = [this](TControl&) {
        if (!shownOnce_) {
            shownOnce_ = true;
            FormShow();
        }
    };
    OnClose = [this](TForm&, TCloseAction& action) { FormClose(action); };
    OnDestroy = [this](TControl&) { FormDestroy(); };
    state_.OnPassesEnded = [this] { PassesEnded(); };
}

void TMainWindow::FormCreate() {
    Application().ShowHint = true;
    if (TiesServer.ServerMode) {
        SetWindowLongPtrW(Handle(), GWL_STYLE, GetWindowLongPtrW(Handle(), GWL_STYLE) & ~WS_MINIMIZEBOX);
    } else if (options_.Desktop) {
        splash_ = std::make_unique<TSplashWindow>();
        splash_->Show();
    }
    BuildTypeIcons();
    {
        const HDC screen = GetDC(nullptr);
        PictureSnapshot =
            std::make_unique<TCompatibleBitmapSimple>(screen, std::max(1, paintBox_->Width()), paintBox_->Height());
        ReleaseDC(nullptr, screen);
    }
    folderListView_->SetItemCount(0);
    // The shell's enumerations and prompts belong to the program's window.
    SetShellOwnerWindow(Application().Handle());
    if (!options_.SettingsPath.empty()) {
        // The texts of the "About" box are the program's own, whatever the file holds for them.
        std::vector<std::pair<TEdit*, std::wstring>> aboutTexts;
        for (const wchar_t* name : {L"EditHelp", L"EditSettingsFile"}) {
            if (auto* edit = Find<TEdit>(name)) {
                aboutTexts.emplace_back(edit, edit->Text());
            }
        }
        try {
            settings_->Load();
        } catch (...) {
            // Not a bad value, which the load takes in its stride: what was read before stays, the form's own values
            // stand for the rest, and the creation goes on.
            if (settings_->OnReadError) {
                settings_->OnReadError();
            }
        }
        for (const auto& [edit, text] : aboutTexts) {
            edit->SetText(text);
        }
    }
    state_.List.SetThumbSize(state_.ThumbSize);
    SetupHints();
    LoadHandCursors();
    state_.ListedNode = nullptr;
    ApplyLoadedOptions();
    state_.TreeChangeEnabled = true;
    ProbeSystem();
    navigation_->ButtonCreateTreeClick();
    // The settings have set the caption box without its change event.
    menu_->CheckArrangeItem();
    DetectDisplayScaling();
    diagram_->InitOptions();
    if (options_.Desktop) {
        MakeSideWindows();
    }
}

void TMainWindow::ApplyLoadedOptions() {
    // The handlers of the options that the load set without running them.
    if (const auto* always = Find<TCheckBox>(L"CheckBoxAlways"); always != nullptr && !always->Checked()) {
        input_->ButtonHideClick();
    }
    input_->CheckBoxMessagesClick();
    if (auto* favourites = Find<TCheckBox>(L"CheckBoxFavs")) {
        favourites->Click();
    }
    // Enter in the hover time's box applies its text to the list.
    if (auto* hover = Find<TEdit>(L"EditHoverTime"); hover != nullptr && hover->OnKeyDown) {
        WORD key = VK_RETURN;
        hover->OnKeyDown(*hover, key, TShiftState::None);
    }
}

void TMainWindow::FormShow() {
    trackBarDegree_->SetEmboss(true);
    if (TiesServer.ServerMode) {
        serverLink_->ConnectHelper(WideToAnsi(TiesServer.ServerId));
    }
    diagram_->LayoutPaintBox();
    const auto* save = Find<TCheckBox>(L"CheckBoxSave");
    if (save != nullptr && !save->Checked()) {
        state_.StartPath.clear();
    }
    const std::wstring argument = options_.OpenPath;
    if (!TiesServer.ServerMode && !argument.empty()) {
        std::wstring path = argument;
        if (IsRelativePathW(path)) {
            path = ExpandFromCurrentDirW(path);
        }
        state_.FormReady = true;
        navigation_->NavigateToPath(path);
    } else {
        if (TiesServer.ServerMode) {
            serverLink_->SendHelperCommand(CMD_IES_CONNECTED, {});
            TiesServer.ReportConnected = false;
        }
        navigation_->OpenCaptionChain(state_.StartPath);
        state_.FormReady = true;
    }
    diagram_->RedrawPreview();
    optionsPanel_->CheckBoxFlatButtonsClick();
    if (options_.Desktop) {
        RegisterMessageWindow(Handle());
    }
    ExtendedParams.Ready = true;
    ExtendedParams.Pending = false;
    if (!TiesServer.ServerMode) {
        CloseSplash(1000);
        PostMessageW(Handle(), WMDeferredStart, 0, 0);
    }
    dpi_->ApplyDpiSetting();
    panelInfo_->SetHeight(InfoPanelHeight(state_.InfoLines, true));
}

void TMainWindow::FormClose(TCloseAction& action) {
    if (closed_) {
        return;
    }
    // A close asked for during a list pass waits for the end of the outermost pass.
    if (state_.Busy()) {
        state_.CloseRequested = true;
        action = TCloseAction::None;
        return;
    }
    closed_ = true;
    CloseSplash(0);
    if (TiesServer.ServerMode) {
        ShowWindow(Handle(), SW_HIDE);
    }
    const auto* save = Find<TCheckBox>(L"CheckBoxSave");
    if (save != nullptr && save->Checked() && !options_.SettingsPath.empty()) {
        if (options_.Desktop) {
            KeepDialogFolders();
        }
        settings_->Save();
    }
    state_.List.BeginUpdate();
    folderTreeView_->BeginUpdate();
    {
        const TFlagScope refill(state_.ListRefillLock, true);
        state_.List.Clear();
        folderListView_->SetItemCount(0);
        state_.LastSelected = NoRow;
        state_.ListedNode = nullptr;
        shellTree_->ClearShellTree();
    }
    folderTreeView_->EndUpdate();
    state_.List.EndUpdate();
    ResetIES(CurrentIes);
    state_.CurrentFilePath.clear();
    PictureSnapshot.reset();
}

void TMainWindow::CloseSplash(DWORD lingerMs) {
    if (splash_ && !splashClosed_) {
        splashClosed_ = true;
        splash_->Close(lingerMs);
    }
}

void TMainWindow::FormDestroy() {
    FreeSideWindows();
    // The splash's thread ends on its own; the program waits for it, so that nothing of it is left at the end.
    if (splash_) {
        CloseSplash(0);
        if (splash_->Thread() != nullptr) {
            WaitForSingleObject(splash_->Thread(), 5000);
        }
        splash_.reset();
    }
    // Only the settings of the program's own file are reported; a window made with none keeps quiet.
    if (state_.SettingsWriteFailed && !options_.SettingsPath.empty()) {
        const std::wstring folder = ExcludeTrailingBackslashW(ExtractFilePathW(options_.SettingsPath));
        ShowLastErrorBoxEx(1300, "Unable to write configuration data to '" + WideToAnsi(folder) + "\\ies.ini'",
                           MB_ICONERROR);
    }
}

void TMainWindow::PassesEnded() {
    // Carried out from the message loop, once every frame of the pass has returned.
    if (state_.CloseRequested && !closed_) {
        PostMessageW(Handle(), WM_CLOSE, 0, 0);
    }
    if (ExtendedParams.Pending) {
        PostMessageW(Handle(), WMRetryOpenRequest, 0, 0);
    }
    serverLink_->PassesEnded();
}

void TMainWindow::BuildTypeIcons() {
    SHFILEINFOW info{};
    largeIcons_ = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES));
    smallIcons_ = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | SHGFI_SMALLICON));
    struct TTypeIcons {
        const wchar_t* Mask;
        int* Plain;
        int* Changed;
    };
    const TTypeIcons types[] = {
        {L"*.ies", &state_.Icons.IesIcon, &state_.Icons.IesChangedIcon},
        {L"*.ldt", &state_.Icons.LdtIcon, &state_.Icons.LdtChangedIcon},
    };
    // The changed icons stand at one index in every list that the file list draws from, thumbnails included.
    for (const TTypeIcons& type : types) {
        *type.Changed = AddChangedTypeIcon(type.Mask, *type.Plain, *type.Changed);
    }
    folderListView_->SetImages(largeIcons_, smallIcons_);
}

void TMainWindow::LoadHandCursors() {
    Application().SetCursor(HandCursor, LoadHandCursor(L"CRHAND"));
    Application().SetCursor(HandDragCursor, LoadHandCursor(L"CRHANDDRAG"));
}

void TMainWindow::SetupHints() {
    SetMainCaption({});
    Application().SetTitle(L"Candorix");
    Application().ShowHint = true;
    Application().Hint = L"Candorix";
    Application().HintPause = 0;
    Application().HintShortPause = 0;
    for (const THintRow& row : Hints) {
        if (TControl* control = FindControl(row.Control)) {
            control->Hint = row.Hint;
        }
    }
    if (auto* link = Find<TCheckBox>(L"CheckBoxLink")) {
        link->SetChecked(true);
    }
}

void TMainWindow::ProbeSystem() {
    // Every version that this program starts on is of the NT family, whose legend needs no correction.
    LegendTextOffset = 0;
    state_.AlphaBlendAvailable = false;
    const HMODULE library = LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto* messages = Find<TCheckBox>(L"CheckBoxMessages");
    const bool warn = messages != nullptr && messages->Checked();
    if (library == nullptr) {
        if (warn) {
            const std::wstring text = L"Unable to load msimg32.dll. Transparent window will be disable.\rYou have " +
                                      SystemVersionText() +
                                      L". Require Windows 98 or Windows 2000 and above.\r\rUncheck 'Show IO messages' "
                                      L"if you don't want to appear this message \ragain.";
            MessageBoxW(Handle(), text.c_str(), L"Candorix 3.6   : Warning!", MB_ICONWARNING);
        }
        return;
    }
    state_.AlphaBlendAvailable = GetProcAddress(library, "AlphaBlend") != nullptr;
    if (!state_.AlphaBlendAvailable && warn) {
        MessageBoxW(Handle(),
                    L"Unable to locate address of procedure in msimg32.dll. Transparent \rwindow will be "
                    L"disable.\r\rUncheck 'Show IO messages' if you don't want to appear this message \ragain.",
                    L"Candorix 3.6   : Warning!", MB_ICONWARNING);
    }
    // The program imports the library too, so the entry stays valid.
    FreeLibrary(library);
}

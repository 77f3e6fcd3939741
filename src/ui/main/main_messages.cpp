// The window messages of the main window: its own (from itself and from a second start of the program) and the few
// system messages that it answers in its own way.

#include "ui/main/main_window.h"

#include "batch/single_instance.h"
#include "core/paths.h"
#include "core/win/file_system.h"
#include "core/win/shared_state.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "ui/main/diagram_view.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/max_integration.h"
#include "ui/main/server_link.h"
#include "ui/save_picture_window.h"

namespace {

constexpr UINT WMDpiChanged = 0x02E0;

// The parameters of a zero-terminated command line, without the program's name. The program's own splitting, as for
// its own start: the system's would read the backslash of a quoted folder ("C:\lamps\") as escaping the quote.
std::vector<std::wstring> CommandLineParameters(const std::wstring& commandLine) {
    const std::wstring text = commandLine.substr(0, commandLine.find(L'\0'));
    std::vector<std::wstring> parameters;
    const int count = ParamCountW(text);
    for (int index = 1; index <= count; ++index) {
        parameters.push_back(ParamTextW(text, index));
    }
    return parameters;
}

} // namespace

LRESULT TMainWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The 3ds Max helper's messages, and what the link waits for.
    if (LRESULT result = 0; serverLink_ && serverLink_->HandleMessage(message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
    case WMDeferredStart:
        // A short pause lets the start's other windows settle before the main window asks for the front.
        Sleep(200);
        SetForegroundWindow(Handle());
        return 0;
    case WMOpenRequest:
        OpenRequest();
        return 0;
    case WMRetryOpenRequest:
        ProcessOpenRequest();
        return 0;
    case HelperResultMessage:
        maxIntegration_->WMHelperResult(wParam, lParam);
        return 0;
    case WM_CLOSE:
        if (!WMClose()) {
            return 0;
        }
        break;
    case WM_ENABLE:
        // A modal dialog has ended: a path forwarded meanwhile is opened now.
        if (wParam != 0 && ExtendedParams.Pending) {
            PostMessageW(Handle(), WMRetryOpenRequest, 0, 0);
        }
        break;
    case WM_SETTINGCHANGE:
        WMSettingChange(wParam);
        break;
    case WMDpiChanged:
        // The window keeps its size and position; the scaling of the program is its own setting.
        return 0;
    case WM_SIZING:
        WMSizing(*reinterpret_cast<const RECT*>(lParam));
        break;
    default:
        break;
    }
    return TForm::WindowProc(message, wParam, lParam);
}

bool TMainWindow::WMClose() {
    if (TiesServer.ServerMode) {
        ShowWindow(Handle(), SW_HIDE);
        return false;
    }
    state_.CloseRequested = true;
    return !state_.Busy();
}

void TMainWindow::WMSettingChange(WPARAM action) {
    if (action == SPI_SETWORKAREA) {
        DetectDisplayScaling();
    }
}

void TMainWindow::WMSizing(const RECT& proposed) {
    const int width = proposed.right - proposed.left;
    // When the diagram column cannot give up more, the right-hand part narrows with the window.
    if (panelImage_->Width() == 0 && width < Width()) {
        panelRightAll_->SetWidth(width + panelRightAll_->Width() - Width());
    }
}

void TMainWindow::OpenRequest() {
    std::wstring commandLine = ReadForwardedCommandLine();
    // Without the shared block there is nothing to open.
    if (commandLine.empty()) {
        return;
    }
    ExtendedParams.CommandLine = std::move(commandLine);
    ExtendedParams.Pending = true;
    if (ExtendedParams.Ready) {
        ProcessOpenRequest();
    }
}

void TMainWindow::ProcessOpenRequest() {
    ExtendedParams.Ready = true;
    // A path that arrives during a list pass or while a modal window holds this one back waits until that ends.
    if (!ExtendedParams.Pending || state_.Busy() || !IsWindowEnabled(Handle())) {
        return;
    }
    ExtendedParams.Pending = false;
    const std::vector<std::wstring> parameters = CommandLineParameters(ExtendedParams.CommandLine);
    if (parameters.size() == 1) {
        navigation_->NavigateToPath(parameters.front());
    }
}

void TMainWindow::DetectDisplayScaling() {
    const HDC screen = GetDC(Handle());
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 100);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    SIZE reported{};
    if (bitmap != nullptr && GetDIBits(screen, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS) != 0) {
        reported = {info.bmiHeader.biWidth, info.bmiHeader.biHeight};
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    ReleaseDC(Handle(), screen);
    if (reported.cx == lastProbe_.cx && reported.cy == lastProbe_.cy) {
        return;
    }
    lastProbe_ = reported;
    state_.DisplayScaled = !(reported.cx == 100 && reported.cy == 100);
    RedrawForDisplayChange();
}

void TMainWindow::RedrawForDisplayChange() {
    state_.List.InvalidateThumbs(TThumbKind::Both, true);
    diagram_->RedrawPreview();
    if (saveBitmap_) {
        saveBitmap_->DrawSavePreview(CurrentIes);
    }
}

#include "ui/main/max_integration.h"

#include "batch/batch_messages.h"
#include "batch/command_line.h"
#include "batch/file_associations.h"
#include "batch/max_helper_install.h"
#include "core/scope_guard.h"
#include "core/win/file_system.h"
#include "core/win/handle.h"
#include "core/win/system_messages.h"
#include "shell/folder_dialog.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/speed_button.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/main_window.h"
#include "ui/main/options_panel.h"
#include "ui/max_chooser.h"
#include "ui/max_installations.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <stdexcept>

namespace {

constexpr wchar_t MessageCaption[] = L"3ds Max integration";
// The id that the command lines ask the copy to answer with; the copy puts its own code in its place.
constexpr int ResponseId = 2;
constexpr DWORD WaitSliceMs = 20;
// The batch table covers the codes up to the parser's last one.
constexpr int LastBatchCode = 18;

constexpr wchar_t AdministratorAdvice[] =
    L"\r\rRun a program as administrator:\r\rClose Candorix, right-click on it and select Run as administrator";

// Each association button sets its icon set; "X" removes the associations.
struct TShellButton {
    const wchar_t* Name;
    int IconSet;
};
constexpr TShellButton ShellButtons[] = {
    {L"SpeedButtonShell1", 1}, {L"SpeedButtonShell2", 2},    {L"SpeedButtonShell3", 3},
    {L"SpeedButtonShell4", 4}, {L"SpeedButtonShellNone", 0},
};
// A right click on the first button applies the set that has no button of its own.
constexpr int HiddenIconSet = 5;
constexpr int ShellGroup = 1;
constexpr int MaxButtonGroup = 2;

// The window handle as the copy's parser reads it back: an unsigned 32-bit number, which is all of a window handle.
std::wstring ResponsePart(HWND window) {
    const auto handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
    return L" -resp " + std::to_wstring(handle) + L" " + std::to_wstring(HelperResultMessage) + L" " +
           std::to_wstring(ResponseId);
}

DWORD ShellExecuteElevated(const std::wstring& program, const std::wstring& parameters, HWND owner, HANDLE& process) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const TScopeExit uninitialize([com] {
        if (SUCCEEDED(com)) {
            CoUninitialize();
        }
    });
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOW;
    if (!ShellExecuteExW(&info)) {
        const DWORD error = GetLastError();
        return error != 0 ? error : ERROR_GEN_FAILURE;
    }
    process = info.hProcess;
    return 0;
}

TSpeedButton& SpeedButton(const TMainWindow& window, const wchar_t* name) {
    auto* button = window.Find<TSpeedButton>(name);
    if (button == nullptr) {
        throw std::logic_error("the main window lacks a button of the integration box");
    }
    return *button;
}

} // namespace

std::wstring HelperResultText(int code) {
    if (code >= 0 && code <= LastBatchCode) {
        return std::wstring(BatchMessage(code));
    }
    return ErrorCodeText(code);
}

THelperReport HelperReport(int code, DWORD systemCode) {
    THelperReport report;
    if (code == 0) {
        report.Text = SystemErrorText(systemCode, true);
    } else if (systemCode == 0) {
        report.Text = HelperResultText(code);
    } else {
        report.Text = HelperResultText(code) + L".\r" + SystemErrorText(systemCode, true);
    }
    if (systemCode == ERROR_ACCESS_DENIED) {
        report.Text += AdministratorAdvice;
    }
    report.Icon = code == 0 && systemCode == 0 ? MB_ICONINFORMATION : MB_ICONWARNING;
    return report;
}

THelperReport StartFailureReport(DWORD error) {
    // A refused elevation was the user's own answer.
    if (error == 0 || error == ERROR_CANCELLED) {
        return {};
    }
    THelperReport report{SystemErrorText(error, true), MB_ICONWARNING};
    if (error == ERROR_ACCESS_DENIED) {
        report.Text += L"\r\rRun a program as administrator";
    }
    return report;
}

std::wstring HelperCommandLine(const std::wstring& folder, bool prompt, HWND window) {
    return L"-3ds " + QuoteArgument(ExcludeTrailingBackslashW(folder)) + (prompt ? L" -p" : L" -nc") +
           ResponsePart(window);
}

std::wstring AssociationCommandLine(int iconSet, bool prompt, HWND window) {
    return L"-reg " + std::to_wstring(iconSet) + ResponsePart(window) + (prompt ? L" -p" : L" -nc");
}

TMaxIntegration::TMaxIntegration(TMainParts& parts) : parts_(parts) {
    MaxMessageBox = [](HWND owner, const std::wstring& text, UINT flags) {
        MessageBoxW(owner, text.c_str(), MessageCaption, flags);
    };
    StartElevated = ShellExecuteElevated;
    PickFolder = [](HWND owner, const std::wstring& title, const std::wstring& startFolder, std::wstring& folder) {
        return BrowseForFolder(owner, title, startFolder, IsMaxFolder, IDOK, true, true, folder);
    };

    TSpeedButton& install = SpeedButton(parts_.Window, L"SpeedButton3dsmax");
    // Down while the chooser is open; a button needs a group of its own for that.
    install.GroupIndex = MaxButtonGroup;
    install.AllowAllUp = true;
    install.OnMouseUp = [this](TControl&, TMouseButton button, TShiftState shift, int, int) {
        SpeedButton3dsmaxMouseUp(button, shift);
    };
    for (const TShellButton& entry : ShellButtons) {
        TSpeedButton& button = SpeedButton(parts_.Window, entry.Name);
        button.Tag = entry.IconSet;
        button.GroupIndex = ShellGroup;
        button.AllowAllUp = true;
        button.OnMouseUp = [this](TControl& sender, TMouseButton pressed, TShiftState shift, int, int) {
            SpeedButtonShellMouseUp(static_cast<TSpeedButton&>(sender), pressed, shift);
        };
    }
}

void TMaxIntegration::SpeedButton3dsmaxMouseUp(TMouseButton button, TShiftState shift) {
    if (button != TMouseButton::Left) {
        return;
    }
    TSpeedButton& install = SpeedButton(parts_.Window, L"SpeedButton3dsmax");
    const TScopeExit raise([&install] { install.SetDown(false); });
    if (waiting_) {
        return;
    }
    install.SetDown(true);
    const auto* flat = parts_.Window.Find<TCheckBox>(L"CheckBoxFlatButtons");
    // A close asked for while the chooser is open runs once it has returned, also after a failure.
    const TBusyScope busy(parts_.State);
    MaxIntegrationDialog(shift.Has(TShiftState::Ctrl), flat != nullptr && flat->Checked());
}

void TMaxIntegration::SpeedButtonShellMouseUp(TSpeedButton& sender, TMouseButton button, TShiftState shift) {
    const bool prompt = shift.Has(TShiftState::Ctrl);
    if (waiting_) {
        // The click has already pressed the button; it comes up again without an effect.
        sender.SetDown(false);
        return;
    }
    if (button == TMouseButton::Left) {
        ShellIntegrationButton(static_cast<int>(sender.Tag), &sender, prompt);
    } else if (button == TMouseButton::Right && sender.Name == ShellButtons[0].Name) {
        sender.SetDown(true);
        ShellIntegrationButton(HiddenIconSet, &sender, prompt);
    }
}

void TMaxIntegration::MaxIntegrationDialog(bool prompt, bool flat) {
    TFormPtr<TMaxChooser> chooser =
        CreateForm<TMaxChooser>(&parts_.Window, FindMaxChoices(GetAutodeskAppDataFolder()), prompt);
    chooser->OnInstall = [this](HWND owner, bool withPrompt, bool useLocal, const T3dsDirs* dirs) {
        return InstallChoice(owner, withPrompt, useLocal, dirs);
    };
    SetButtonsFlat(*chooser, flat);
    if (OnChooserMade) {
        OnChooserMade(*chooser);
    }
    chooser->ShowModal();
}

bool TMaxIntegration::InstallChoice(HWND owner, bool prompt, bool useLocal, const T3dsDirs* dirs) {
    if (waiting_) {
        return false;
    }
    if (dirs == nullptr) {
        return ChooseMaxFolder(owner, useLocal, prompt);
    }
    return InstallMaxHelper(useLocal ? dirs->UserDir : dirs->RootDir, owner, prompt);
}

bool TMaxIntegration::ChooseMaxFolder(HWND owner, bool userFolder, bool prompt) {
    const std::wstring start = userFolder ? GetAutodeskAppDataFolder() : L"C:\\";
    const std::wstring title =
        userFolder ? L"Select 3ds Max User Folder\r\r\\Autodesk\\<3dsmax | 3dsmaxdes>\\<version>\\<lang>"
                   : L"Select 3ds Max Root Folder";
    std::wstring folder;
    if (!PickFolder(owner, title, start, folder)) {
        return false;
    }
    return InstallMaxHelper(folder, owner, prompt);
}

bool TMaxIntegration::InstallMaxHelper(const std::wstring& folder, HWND owner, bool prompt) {
    // Only the system code tells a failure: the program codes name the step, and a missing "3dsmax.ini" is none.
    TResultPair result;
    Remove3dsMaxHelper(folder, nullptr, result);
    if (result.SystemCode == 0) {
        Write3dsMaxHelperIni(folder, GetExePathW(), nullptr, result);
    }
    if (result.SystemCode == 0) {
        Install3dsMaxHelperFiles(folder, nullptr, result);
    }
    if (result.SystemCode == 0) {
        MaxMessageBox(owner, L"Helper installed successfully!", MB_ICONINFORMATION);
        return true;
    }
    // What this program may not write, the elevated copy tries; it reports with its own message.
    const DWORD error = RunElevated(GetExePathW(), HelperCommandLine(folder, prompt, parts_.Window.Handle()), owner);
    MaxErrorBox(StartFailureReport(error));
    return error != ERROR_CANCELLED;
}

void TMaxIntegration::ShellIntegrationButton(int iconSet, TSpeedButton* sender, bool prompt) {
    TResultPair result;
    SetFileAssociations(iconSet, result);
    if (TErrorHelper::ResultOk(result, 2)) {
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
        parts_.Window.BuildTypeIcons();
        if (parts_.Navigation != nullptr) {
            parts_.Navigation->ButtonRefreshClick();
        }
    } else {
        const HWND window = parts_.Window.Handle();
        const DWORD error = RunElevated(GetExePathW(), AssociationCommandLine(iconSet, prompt, window), window);
        MaxErrorBox(StartFailureReport(error));
    }
    // Pressed by the click, or by the right click, for as long as the work ran.
    if (sender != nullptr) {
        sender->SetDown(false);
    }
}

DWORD TMaxIntegration::RunElevated(const std::wstring& program, const std::wstring& parameters, HWND owner) {
    HANDLE started = nullptr;
    const DWORD error = StartElevated(program, parameters, owner, started);
    if (error != 0) {
        return error;
    }
    const TKernelHandle process(started);
    reportExpected_ = true;
    // Without a process there is nothing to wait for; its report is still taken when it comes.
    if (!process) {
        return 0;
    }
    // A close asked for meanwhile is held back and carried out when the wait is over.
    const TBusyScope busy(parts_.State);
    {
        const TScopedValue<bool> waiting(waiting_, true);
        const HANDLE handle = process.Get();
        for (;;) {
            const DWORD woken = MsgWaitForMultipleObjects(1, &handle, FALSE, WaitSliceMs, QS_ALLINPUT);
            if (woken != WAIT_TIMEOUT && woken != WAIT_OBJECT_0 + 1) {
                break;
            }
            Application().ProcessMessages();
            if (Application().Terminated()) {
                break;
            }
        }
    }
    // The copy posts its report before it ends, so a report not yet served is in the queue now.
    MSG message{};
    while (reportExpected_ &&
           PeekMessageW(&message, parts_.Window.Handle(), HelperResultMessage, HelperResultMessage, PM_REMOVE)) {
        WMHelperResult(message.wParam, message.lParam);
    }
    reportExpected_ = false;
    return 0;
}

void TMaxIntegration::WMHelperResult(WPARAM wParam, LPARAM lParam) {
    // Anyone may post the message; only the report of the copy started here is believed, and only once.
    if (!reportExpected_) {
        return;
    }
    reportExpected_ = false;
    MaxErrorBox(HelperReport(static_cast<int>(wParam), static_cast<DWORD>(lParam)));
}

void TMaxIntegration::MaxErrorBox(const THelperReport& report) {
    if (!report.Text.empty()) {
        MaxMessageBox(ErrorBoxOwner.load(), report.Text, report.Icon);
    }
}

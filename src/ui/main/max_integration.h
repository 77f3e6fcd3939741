#pragma once

#include <windows.h>

#include "toolkit/control.h"

#include <functional>
#include <string>

struct TMainParts;
struct T3dsDirs;
class TSpeedButton;
class TMaxChooser;

// The elevated copy of the program reports its outcome to the main window with this message: the batch result code
// in the word parameter, the system error code in the long one.
constexpr UINT HelperResultMessage = 2012;

// The batch table's text for its codes, the program's error text for any other.
std::wstring HelperResultText(int code);

// What the report of an elevated copy shows.
struct THelperReport {
    std::wstring Text;
    UINT Icon = 0;
};
THelperReport HelperReport(int code, DWORD systemCode);
// A failure to start the elevated copy, or nothing to show for none or for a refused elevation.
THelperReport StartFailureReport(DWORD error);

// The command lines of the elevated copy: install the helper into a folder, or set an icon set's associations;
// with `prompt` the copy's console waits for Enter, without it the copy opens none.
std::wstring HelperCommandLine(const std::wstring& folder, bool prompt, HWND window);
std::wstring AssociationCommandLine(int iconSet, bool prompt, HWND window);

// The "Integration" box: installing the 3ds Max helper into a chosen installation, and setting or removing the file
// associations. What the program may not write itself, a second copy started elevated does, while this one waits
// for it and keeps serving its window.
class TMaxIntegration {
public:
    // Wires the box's buttons.
    explicit TMaxIntegration(TMainParts& parts);

    // With Ctrl held the elevated copy waits for Enter before it ends.
    void SpeedButton3dsmaxMouseUp(TMouseButton button, TShiftState shift);
    void SpeedButtonShellMouseUp(TSpeedButton& sender, TMouseButton button, TShiftState shift);

    // The chooser window, modal.
    void MaxIntegrationDialog(bool prompt, bool flat);
    // False keeps the chooser open: the elevation was refused, or the folder picker cancelled.
    bool InstallChoice(HWND owner, bool prompt, bool useLocal, const T3dsDirs* dirs);
    bool ChooseMaxFolder(HWND owner, bool userFolder, bool prompt);
    bool InstallMaxHelper(const std::wstring& folder, HWND owner, bool prompt);
    void ShellIntegrationButton(int iconSet, TSpeedButton* sender, bool prompt);

    // Starts this program elevated and waits for it, serving the window; 0 or the system's error.
    DWORD RunElevated(const std::wstring& program, const std::wstring& parameters, HWND owner);
    // The report of an elevated copy; only the one run that this window started and awaits is shown.
    void WMHelperResult(WPARAM wParam, LPARAM lParam);
    // An elevated copy runs: the box's buttons do nothing until it ends.
    bool Waiting() const { return waiting_; }

    // Where the concern meets the system; a test puts its own in.
    std::function<void(HWND owner, const std::wstring& text, UINT flags)> MaxMessageBox;
    // Starts the program with the verb "runas"; 0 and the process (or null, when the shell gives none), or an error.
    std::function<DWORD(const std::wstring& program, const std::wstring& parameters, HWND owner, HANDLE& process)>
        StartElevated;
    // The folder picker; false when cancelled.
    std::function<bool(HWND owner, const std::wstring& title, const std::wstring& startFolder, std::wstring& folder)>
        PickFolder;
    // Sees the chooser before it shows.
    std::function<void(TMaxChooser& chooser)> OnChooserMade;

private:
    void MaxErrorBox(const THelperReport& report);

    TMainParts& parts_;
    bool waiting_ = false;
    // One report is awaited from the copy started last.
    bool reportExpected_ = false;
};

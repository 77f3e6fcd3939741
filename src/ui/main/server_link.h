#pragma once

#include <windows.h>

#include "core/photometry.h"

#include <cstdint>
#include <memory>
#include <string>

struct TMainParts;
class TTimer;

// The commands that the program types into the helper's edit box, by the code of their first character; the names
// are the helper script's.
constexpr std::uint8_t CMD_IES_ENDOPERATION = 0;
constexpr std::uint8_t CMD_IES_HANDLE = 1;
constexpr std::uint8_t CMD_IES_CONNECTED = 2;
constexpr std::uint8_t CMD_IES_DISCONNECT = 3;
constexpr std::uint8_t CMD_IES_SERVER_READY = 4;
constexpr std::uint8_t CMD_IES_RECIEVEFILE = 5;
constexpr std::uint8_t CMD_IES_PRBAR = 6;
constexpr std::uint8_t CMD_IES_HIDE = 7;
constexpr std::uint8_t CMD_IES_SHOW = 8;
constexpr std::uint8_t CMD_IES_ECHO = 9;

// The helper's messages to the main window.
constexpr UINT WM_IES_RECONNECTION = 2001;
constexpr UINT WM_IES_ACCEPT_CONNECTION = 2002;
constexpr UINT WM_IES_SENDFILE = 2003;
constexpr UINT WM_IES_DISCONNECT = 2004;
constexpr UINT WM_IES_HIDE = 2005;
constexpr UINT WM_IES_SHOW = 2006;
constexpr UINT WM_IES_ECHO = 2007;

// What a command puts into the helper's edit box: the text, then the key typed after it (0 for none). How it ends is
// the mode negotiated with the helper: 1 no key, 2 an added blank taken back by a backspace, 3 the last character of
// the value typed (Enter when the value is empty), any other mode the Enter key. The helper reacts to the box's
// change, and each mode makes the box change by a key for a helper that sees only what is typed.
struct THelperTyping {
    std::wstring Text;
    wchar_t Key = 0;
};
THelperTyping ComposeHelperCommand(std::uint8_t code, std::wstring value, std::uint8_t mode);

// The value of CMD_IES_RECIEVEFILE for the shown file: its path, its flux, an intensity field that is always "0" and
// 2 when the file suits a photometric light of 3ds Max (an IES file of type C whose first plane is at 0 degrees),
// else 1, joined by carriage returns.
std::wstring HelperFileValue(const std::wstring& path, const tIES& ies);

// The helper's progress bar moves one step each time the rounded percentage of a listing pass grows. The step is 100
// over the list's rows less one, folder rows included, so a list of files alone passes 100 a little.
class THelperProgress {
public:
    explicit THelperProgress(int rowCount);
    // One file row is done; true when the helper is due a step.
    bool Advance();

private:
    double step_;
    double sum_ = 0;
    double last_ = 0;
};

// The link to the 3ds Max helper script, which starts the program with "/server:" and an id and uses it as its file
// browser. The helper sends messages 2001 to 2007 to the main window; the program types its commands into the
// helper dialog's hidden edit box. All of it runs on the main thread.
class TServerLink {
public:
    explicit TServerLink(TMainParts& parts);
    ~TServerLink();
    TServerLink(const TServerLink&) = delete;
    TServerLink& operator=(const TServerLink&) = delete;

    // At the first showing in server mode: finds the helper, negotiates how commands end and starts the idle check.
    void ConnectHelper(const std::string& id);
    bool FindHelperWindow(const std::string& id);
    // Mode 0 is the negotiated one.
    void SendHelperCommand(std::uint8_t code, const std::wstring& value, std::uint8_t mode = 0);
    void HelperIdleCheck();
    static bool IsHelperAlive(HWND window);
    // Ends the link, and with it the program.
    void LeaveServerMode();
    static std::wstring GetEditTextW(HWND window);

    // The main window's messages that the link takes; true when it took this one.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void WMHelperReconnect(WPARAM wParam);
    void WMHelperAccept();
    void WMHelperSendFile();
    void WMHelperDisconnect();
    void WMHelperHide();
    void WMHelperShow();
    void WMHelperEcho(WPARAM wParam);

    // The one-time steps of the start: the first folder listed hides the window and the helper's dialog, the first
    // change of the list or of its caption keyword tells the helper that the program is ready.
    void FolderTreeChanged();
    void ListChanged();
    void CaptionKeywordChanged();
    // A double click or Enter on a file row hands the shown file to the helper.
    void HandFileToHelper();
    // The passes have ended: what they held back runs now.
    void PassesEnded();

private:
    HWND MainHandle() const;
    // A file or a disconnection waits while a list pass, a drag or a modal window runs.
    bool HeldBack() const;
    void PostPending();
    void RunPending();
    void HideAtFirstFolder();
    void AdoptApplicationWindow();
    void RestoreParent();

    TMainParts& parts_;
    // The main window's handle, remembered when the link starts.
    HWND serverWindow_ = nullptr;
    // The application window was made a child of the helper's top-level window, and is given back at the end.
    bool reparented_ = false;
    bool idleInstalled_ = false;
    int idleHook_ = 0;
    // A helper that vanishes sends nothing, so a tick now and then lets the idle check run.
    std::unique_ptr<TTimer> idleTick_;
    bool filePending_ = false;
    bool disconnectPending_ = false;
    bool hidePending_ = false;
    bool retryPosted_ = false;
};

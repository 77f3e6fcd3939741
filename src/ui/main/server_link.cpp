#include "ui/main/server_link.h"

#include "core/flux.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "core/text_codes.h"
#include "core/win/shared_state.h"
#include "toolkit/application.h"
#include "toolkit/timer.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace {

// Posted to the main window: a file, a disconnection or the first folder's hide waits to be carried out.
constexpr UINT WMHelperPending = WM_APP + 0x123;
constexpr int IdleTickMs = 250;

std::wstring LowerCase(std::wstring text) {
    if (!text.empty()) {
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    }
    return text;
}

// The box's text, and whether the count that it gave equals the length that it reported first.
std::wstring ReadEditText(HWND window, bool& whole) {
    whole = true;
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    if (length < 1) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT got =
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, length)));
    whole = got == length;
    return text;
}

} // namespace

THelperTyping ComposeHelperCommand(std::uint8_t code, std::wstring value, std::uint8_t mode) {
    THelperTyping typing;
    switch (mode) {
    case 1:
        break;
    case 2:
        value += L' ';
        typing.Key = L'\b';
        break;
    case 3:
        if (value.empty()) {
            typing.Key = L'\r';
        } else {
            typing.Key = value.back();
            value.pop_back();
        }
        break;
    default:
        typing.Key = L'\r';
        break;
    }
    typing.Text = static_cast<wchar_t>(code) + value;
    return typing;
}

std::wstring HelperFileValue(const std::wstring& path, const tIES& ies) {
    const double flux = ies.Lumens > 0 ? ies.Lumens * std::max<int>(ies.Lamps, 1) : CalcLuminousFlux(ies, true, false);
    const bool suitable = ies.PhotType == 1 && !ies.HAngles.empty() && ies.HAngles.front() == 0.0 &&
                          LowerCase(ExtractFileExtW(path)) == L"ies";
    return path + L'\r' + AnsiToWide(FloatToStr(flux, LocaleDecimalSeparator())) + L"\r0\r" + (suitable ? L'2' : L'1');
}

THelperProgress::THelperProgress(int rowCount) : step_(rowCount > 1 ? 100.0 / (rowCount - 1) : 100.0) {}

bool THelperProgress::Advance() {
    sum_ += step_;
    // Rounded as everywhere in the program: halves to the even neighbour.
    const double percent = std::nearbyint(sum_);
    if (percent <= last_) {
        return false;
    }
    last_ = percent;
    return true;
}

TServerLink::TServerLink(TMainParts& parts) : parts_(parts) {}

TServerLink::~TServerLink() {
    if (idleInstalled_) {
        Application().RemoveIdleHook(idleHook_);
    }
    RestoreParent();
}

HWND TServerLink::MainHandle() const {
    return parts_.Window.Handle();
}

void TServerLink::ConnectHelper(const std::string& id) {
    serverWindow_ = MainHandle();
    ShowWindow(serverWindow_, SW_MINIMIZE);
    TiesServer.HelperEdit = nullptr;
    if (FindHelperWindow(id)) {
        TiesServer.HelperUnicode = IsWindowUnicode(TiesServer.HelperEdit) != FALSE;
        AdoptApplicationWindow();
        TiesServer.CommandMode = 1;
        // The helper answers each handle that it sees with message 2002 and each echo with message 2007, while this
        // waits in its own calls; so the mode is settled when the last command returns.
        const std::wstring handle = std::to_wstring(reinterpret_cast<std::uintptr_t>(serverWindow_));
        SendHelperCommand(CMD_IES_HANDLE, handle, 1);
        SendHelperCommand(CMD_IES_HANDLE, handle, 4);
        SendHelperCommand(CMD_IES_ECHO, L"3", 3);
        SendHelperCommand(CMD_IES_ECHO, L"2", 2);
    }
    if (!idleInstalled_) {
        idleHook_ = Application().AddIdleHook([this] { HelperIdleCheck(); });
        idleInstalled_ = true;
    }
    idleTick_ = std::make_unique<TTimer>();
    idleTick_->SetInterval(IdleTickMs);
    idleTick_->OnTimer = [](TTimer&) {};
    idleTick_->SetEnabled(true);
}

void TServerLink::AdoptApplicationWindow() {
    // The program's windows belong to the helper's top-level window from now on.
    HWND top = TiesServer.HelperEdit;
    while (const HWND parent = GetParent(top)) {
        top = parent;
    }
    SetParent(Application().Handle(), top);
    reparented_ = true;
}

void TServerLink::RestoreParent() {
    if (std::exchange(reparented_, false)) {
        SetParent(Application().Handle(), nullptr);
    }
}

bool TServerLink::FindHelperWindow(const std::string& id) {
    const std::string title = "Candorix Helper ID:" + id;
    TiesServer.HelperDialog = FindWindowA("MAXScriptDialog", title.c_str());
    // The first edit box of the dialog whose text is empty.
    TiesServer.HelperEdit =
        TiesServer.HelperDialog != nullptr ? FindWindowExA(TiesServer.HelperDialog, nullptr, "Edit", "") : nullptr;
    return TiesServer.HelperEdit != nullptr;
}

void TServerLink::SendHelperCommand(std::uint8_t code, const std::wstring& value, std::uint8_t mode) {
    if (mode == 0) {
        mode = TiesServer.CommandMode;
    }
    const THelperTyping typing = ComposeHelperCommand(code, value, mode);
    const HWND edit = TiesServer.HelperEdit;
    // The caret goes to the end of the text, where the key is typed.
    if (TiesServer.HelperUnicode) {
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typing.Text.c_str()));
        if (typing.Key != 0) {
            const auto end = static_cast<WPARAM>(typing.Text.size() + 1);
            SendMessageW(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
            SendMessageW(edit, WM_CHAR, typing.Key, 0);
        }
        return;
    }
    const std::string text = WideToAnsi(typing.Text);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (typing.Key != 0) {
        const auto end = static_cast<WPARAM>(text.size() + 1);
        SendMessageA(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
        for (const char key : WideToAnsi(std::wstring(1, typing.Key))) {
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(key), 0);
        }
    }
}

void TServerLink::HelperIdleCheck() {
    if (TiesServer.ReportConnected) {
        SendHelperCommand(CMD_IES_CONNECTED, {});
        TiesServer.ReportConnected = false;
    }
    if (!IsHelperAlive(TiesServer.HelperEdit)) {
        // The end waits, as a disconnection does, for a pass or a modal window to finish.
        if (!HeldBack()) {
            LeaveServerMode();
        }
        return;
    }
    const bool visible = IsWindowVisible(serverWindow_) != FALSE;
    if (visible != TiesServer.LastVisible) {
        TiesServer.LastVisible = visible;
        SendHelperCommand(visible ? CMD_IES_SHOW : CMD_IES_HIDE, {});
    }
}

bool TServerLink::IsHelperAlive(HWND window) {
    RECT rect{};
    return IsWindow(window) && GetWindowRect(window, &rect);
}

void TServerLink::LeaveServerMode() {
    if (std::exchange(idleInstalled_, false)) {
        Application().RemoveIdleHook(idleHook_);
    }
    idleTick_.reset();
    RestoreParent();
    TiesServer.ServerMode = false;
    filePending_ = false;
    disconnectPending_ = false;
    if (IsWindow(serverWindow_)) {
        ShowWindow(serverWindow_, SW_HIDE);
        ShowWindow(serverWindow_, SW_MINIMIZE);
        // The normal close, which now saves the settings as outside server mode.
        parts_.Window.Close();
    } else {
        // The helper took the program's windows with its own.
        Application().Terminate();
    }
}

std::wstring TServerLink::GetEditTextW(HWND window) {
    bool whole = true;
    std::wstring text = ReadEditText(window, whole);
    if (whole) {
        return text;
    }
    // A count that differs from the length: read again with the input of the box's thread attached.
    const DWORD own = GetCurrentThreadId();
    const DWORD other = GetWindowThreadProcessId(window, nullptr);
    const bool attached = other != 0 && other != own && AttachThreadInput(own, other, TRUE);
    text = ReadEditText(window, whole);
    if (attached) {
        AttachThreadInput(own, other, FALSE);
    }
    return text;
}

bool TServerLink::HandleMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, LRESULT& result) {
    if (message == WM_ENABLE) {
        // A modal window has ended: what it held back runs now. The window goes on with the message.
        if (wParam != 0) {
            PostPending();
        }
        return false;
    }
    if (message == WMHelperPending) {
        retryPosted_ = false;
        RunPending();
        result = 0;
        return true;
    }
    if (message < WM_IES_RECONNECTION || message > WM_IES_ECHO) {
        return false;
    }
    result = 0;
    // Outside server mode no other program may hide or end this one.
    if (!TiesServer.ServerMode) {
        return true;
    }
    switch (message) {
    case WM_IES_RECONNECTION:
        WMHelperReconnect(wParam);
        break;
    case WM_IES_ACCEPT_CONNECTION:
        WMHelperAccept();
        break;
    case WM_IES_SENDFILE:
        WMHelperSendFile();
        break;
    case WM_IES_DISCONNECT:
        WMHelperDisconnect();
        break;
    case WM_IES_HIDE:
        WMHelperHide();
        break;
    case WM_IES_SHOW:
        WMHelperShow();
        break;
    default:
        WMHelperEcho(wParam);
        break;
    }
    return true;
}

void TServerLink::WMHelperReconnect(WPARAM wParam) {
    if (!IsWindow(reinterpret_cast<HWND>(wParam))) {
        return;
    }
    const HWND dialog = TiesServer.HelperDialog;
    const HWND edit = TiesServer.HelperEdit;
    // A reconnection that finds no helper keeps the link that there is.
    if (!FindHelperWindow(std::to_string(wParam))) {
        TiesServer.HelperDialog = dialog;
        TiesServer.HelperEdit = edit;
        return;
    }
    TiesServer.HelperUnicode = IsWindowUnicode(TiesServer.HelperEdit) != FALSE;
    RestoreParent();
    AdoptApplicationWindow();
    SendHelperCommand(CMD_IES_CONNECTED, {});
}

void TServerLink::WMHelperAccept() {
    // The first handle seen came with the Enter key; a second one shows that the text alone reaches the helper.
    TiesServer.CommandMode = TiesServer.Accepted ? 1 : 4;
    TiesServer.Accepted = true;
    TiesServer.ReportConnected = true;
    ShowWindow(MainHandle(), SW_HIDE);
}

void TServerLink::WMHelperSendFile() {
    if (!TiesServer.Accepted) {
        return;
    }
    // The box is read now, before the program types its next command into it. The file is opened from the
    // program's own loop, so the helper does not wait for the listing, and not while a pass or a modal window runs.
    std::wstring text = GetEditTextW(TiesServer.HelperEdit);
    // A command that the program was typing when the helper wrote its path lands in the box first, while the helper
    // waits for this message; it starts with its code, below every character of a path, and is no file.
    if (text.empty() || text.front() < L' ') {
        return;
    }
    TiesServer.ReceivedPath = std::move(text);
    filePending_ = true;
    PostPending();
}

void TServerLink::WMHelperDisconnect() {
    disconnectPending_ = true;
    PostPending();
}

void TServerLink::WMHelperHide() {
    ShowWindow(MainHandle(), SW_HIDE);
}

void TServerLink::WMHelperShow() {
    ShowWindow(MainHandle(), SW_SHOWNORMAL);
}

void TServerLink::WMHelperEcho(WPARAM wParam) {
    // While the text alone reaches the helper, the echoes change nothing; else the last one that came through wins.
    if (TiesServer.CommandMode != 1 && (wParam == 2 || wParam == 3)) {
        TiesServer.CommandMode = static_cast<std::uint8_t>(wParam);
    }
}

bool TServerLink::HeldBack() const {
    const HWND window = MainHandle();
    return IsWindow(window) && (parts_.State.Busy() || !IsWindowEnabled(window));
}

void TServerLink::PostPending() {
    if ((filePending_ || disconnectPending_ || hidePending_) && !retryPosted_) {
        retryPosted_ = PostMessageW(MainHandle(), WMHelperPending, 0, 0) != FALSE;
    }
}

void TServerLink::PassesEnded() {
    PostPending();
}

void TServerLink::RunPending() {
    if (std::exchange(hidePending_, false)) {
        HideAtFirstFolder();
    }
    // A pass's end or a modal window's end posts again.
    if (HeldBack()) {
        return;
    }
    if (std::exchange(filePending_, false)) {
        parts_.Navigation->NavigateToPath(TiesServer.ReceivedPath);
        ShowWindow(MainHandle(), SW_SHOWNORMAL);
    }
    if (std::exchange(disconnectPending_, false)) {
        LeaveServerMode();
    }
}

void TServerLink::FolderTreeChanged() {
    if (!std::exchange(TiesServer.FirstTreeChange, false)) {
        return;
    }
    // The first folder is listed while the window is first shown, and the showing comes after it.
    if (parts_.State.FormReady) {
        HideAtFirstFolder();
    } else {
        hidePending_ = true;
        PostPending();
    }
}

void TServerLink::HideAtFirstFolder() {
    ShowWindow(MainHandle(), SW_HIDE);
    if (TiesServer.ServerMode) {
        ShowWindow(TiesServer.HelperDialog, SW_HIDE);
    }
}

void TServerLink::ListChanged() {
    if (std::exchange(TiesServer.FirstListChange, false)) {
        SendHelperCommand(CMD_IES_SERVER_READY, {});
    }
}

void TServerLink::CaptionKeywordChanged() {
    if (TiesServer.ServerMode && std::exchange(TiesServer.FirstListChange, false)) {
        ShowWindow(TiesServer.HelperDialog, SW_HIDE);
        SendHelperCommand(CMD_IES_SERVER_READY, {});
    }
}

void TServerLink::HandFileToHelper() {
    const std::wstring& path = parts_.State.CurrentFilePath;
    // Without a current file the helper would be handed an empty name.
    if (!path.empty()) {
        SendHelperCommand(CMD_IES_RECIEVEFILE, HelperFileValue(path, CurrentIes));
    }
}

// Stands in for the 3ds Max helper script in the tests: a dialog of the script's window class with an empty edit box,
// which answers the program's commands as the script does and writes every thing that reaches the box to a log.
//
//   helper_stand_in ID LOG [/ansi] [/react:text|typing|nobackspace|enter]
//
// /ansi makes the edit box an 8-bit window. /react chooses which changes of the box the stand-in sees, as a script
// sees only some of them: text, every change (the default); typing, the changes that typed keys make and the Enter
// key; nobackspace, the same without the backspace key; enter, the Enter key alone.
//
// The test drives it with WM_COPYDATA to its dialog (see THelperAction in helper_actions.h), and reads the log: one
// line for each event, "settext BOX CODE VALUE", "key BOX CODE", "command BOX CODE VALUE" (a change that the stand-in
// saw, read as the script reads it), "shown 0|1" for the dialog; BOX is 1 for the first dialog's box and 2 for the
// box of a dialog made for a reconnection. Control characters of a value are written as \r, \n or \xNN.

#include <windows.h>

#include "../helper_actions.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

enum class TReact { Text, Typing, NoBackspace, Enter };

struct TBox {
    HWND Dialog = nullptr;
    HWND Edit = nullptr;
    WNDPROC EditProc = nullptr;
    int Number = 0;
};

struct TStandIn {
    bool Ansi = false;
    TReact React = TReact::Text;
    HANDLE Log = INVALID_HANDLE_VALUE;
    std::vector<TBox> Boxes;
    HWND Program = nullptr; // the handle of the program, as the first handle command gave it
    // Set while the box's text is being set, while a key is typed into it, and while the stand-in writes it itself.
    bool SettingText = false;
    wchar_t TypedKey = 0;
    bool OwnWrite = false;
    bool ExitWithWindows = false;
} StandIn;

std::string Utf8(const std::wstring& text) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::wstring Escaped(const std::wstring& text) {
    std::wstring escaped;
    for (const wchar_t ch : text) {
        if (ch == L'\r') {
            escaped += L"\\r";
        } else if (ch == L'\n') {
            escaped += L"\\n";
        } else if (ch == L'\\') {
            escaped += L"\\\\";
        } else if (ch < 0x20) {
            wchar_t code[8];
            std::swprintf(code, 8, L"\\x%02X", static_cast<unsigned>(ch));
            escaped += code;
        } else {
            escaped += ch;
        }
    }
    return escaped;
}

void WriteLog(const std::wstring& line) {
    const std::string bytes = Utf8(line + L"\n");
    DWORD written = 0;
    WriteFile(StandIn.Log, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

TBox* BoxOf(HWND window) {
    for (TBox& box : StandIn.Boxes) {
        if (box.Edit == window || box.Dialog == window) {
            return &box;
        }
    }
    return nullptr;
}

// The code of the first character and the rest, as the script splits a command.
void LogText(const wchar_t* kind, const TBox& box, const std::wstring& text) {
    const unsigned code = text.empty() ? 0u : static_cast<unsigned>(text.front());
    WriteLog(std::wstring(kind) + L" " + std::to_wstring(box.Number) + L" " + std::to_wstring(code) + L" " +
             Escaped(text.empty() ? std::wstring() : text.substr(1)));
}

std::wstring BoxText(HWND edit) {
    if (StandIn.Ansi) {
        const int length = GetWindowTextLengthA(edit);
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        text.resize(static_cast<std::size_t>(GetWindowTextA(edit, text.data(), length + 1)));
        const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring converted(static_cast<std::size_t>(wide), L'\0');
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), converted.data(), wide);
        return converted;
    }
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), length + 1)));
    return text;
}

// The script's change event: the command and its value, and the answers to the handle and the echo.
void SeeChange(const TBox& box) {
    const std::wstring text = BoxText(box.Edit);
    LogText(L"command", box, text);
    if (text.empty()) {
        return;
    }
    const std::wstring value = text.substr(1);
    switch (text.front()) {
    case 1:
        StandIn.Program =
            reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::wcstoull(value.c_str(), nullptr, 10)));
        SendMessageW(StandIn.Program, 2002, 1, 0);
        break;
    case 9:
        SendMessageW(StandIn.Program, 2007, static_cast<WPARAM>(std::wcstol(value.c_str(), nullptr, 10)), 0);
        break;
    default:
        break;
    }
}

bool SeesTyped(wchar_t key) {
    switch (StandIn.React) {
    case TReact::Typing:
        return true;
    case TReact::NoBackspace:
        return key != L'\b';
    default:
        return false;
    }
}

LRESULT CallEdit(const TBox& box, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return StandIn.Ansi ? CallWindowProcA(box.EditProc, window, message, wParam, lParam)
                        : CallWindowProcW(box.EditProc, window, message, wParam, lParam);
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TBox* box = BoxOf(window);
    if (box == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_SETTEXT && !StandIn.OwnWrite) {
        std::wstring text;
        if (StandIn.Ansi) {
            const char* bytes = reinterpret_cast<const char*>(lParam);
            const int wide = MultiByteToWideChar(CP_ACP, 0, bytes, -1, nullptr, 0);
            text.resize(static_cast<std::size_t>(wide));
            MultiByteToWideChar(CP_ACP, 0, bytes, -1, text.data(), wide);
            text.resize(text.empty() ? 0 : text.size() - 1);
        } else {
            text = reinterpret_cast<const wchar_t*>(lParam);
        }
        LogText(L"settext", *box, text);
        StandIn.SettingText = true;
        const LRESULT result = CallEdit(*box, window, message, wParam, lParam);
        StandIn.SettingText = false;
        return result;
    }
    if (message == WM_CHAR) {
        const auto key = static_cast<wchar_t>(wParam);
        WriteLog(L"key " + std::to_wstring(box->Number) + L" " + std::to_wstring(static_cast<unsigned>(key)));
        StandIn.TypedKey = key;
        const LRESULT result = CallEdit(*box, window, message, wParam, lParam);
        StandIn.TypedKey = 0;
        // A single-line box does not change for Enter; the script has an event of its own for it.
        if (key == L'\r' && StandIn.React != TReact::Text) {
            SeeChange(*box);
        }
        return result;
    }
    return CallEdit(*box, window, message, wParam, lParam);
}

bool SeesChange() {
    if (StandIn.OwnWrite) {
        return false;
    }
    if (StandIn.React == TReact::Text) {
        return true;
    }
    return !StandIn.SettingText && StandIn.TypedKey != 0 && StandIn.TypedKey != L'\r' && SeesTyped(StandIn.TypedKey);
}

TBox* MakeBox(const std::wstring& title);

// The box that the program reads a file from: the newest one.
void SendFile(const std::wstring& path) {
    TBox& box = StandIn.Boxes.back();
    StandIn.OwnWrite = true;
    if (StandIn.Ansi) {
        const int length = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, bytes.data(), length, nullptr, nullptr);
        SetWindowTextA(box.Edit, bytes.c_str());
    } else {
        SetWindowTextW(box.Edit, path.c_str());
    }
    StandIn.OwnWrite = false;
    SendMessageW(StandIn.Program, 2003, 0, 0);
}

void Act(const COPYDATASTRUCT& data) {
    const std::wstring text(static_cast<const wchar_t*>(data.lpData), data.cbData / sizeof(wchar_t));
    switch (static_cast<THelperAction>(data.dwData)) {
    case THelperAction::SendFile:
        SendFile(text);
        break;
    case THelperAction::Hide:
        SendMessageW(StandIn.Program, 2005, 0, 0);
        break;
    case THelperAction::Show:
        SendMessageW(StandIn.Program, 2006, 0, 0);
        break;
    case THelperAction::Disconnect:
        SendMessageW(StandIn.Program, 2004, 0, 0);
        break;
    case THelperAction::Exit:
        // The windows go with the process, as when 3ds Max crashes.
        StandIn.ExitWithWindows = true;
        PostQuitMessage(0);
        break;
    case THelperAction::Destroy:
        DestroyWindow(StandIn.Boxes.front().Dialog);
        break;
    case THelperAction::ReconnectElsewhere: {
        // The program takes the number of a window as the id of the helper to look for.
        TBox* box = MakeBox(L"");
        const std::wstring title =
            L"Candorix Helper ID:" + std::to_wstring(reinterpret_cast<std::uintptr_t>(box->Dialog));
        SetWindowTextW(box->Dialog, title.c_str());
        SendMessageW(StandIn.Program, 2001, reinterpret_cast<WPARAM>(box->Dialog), 0);
        break;
    }
    case THelperAction::ReconnectToNothing:
        SendMessageW(StandIn.Program, 2001, reinterpret_cast<WPARAM>(StandIn.Boxes.front().Dialog), 0);
        break;
    case THelperAction::Quit:
        for (const TBox& box : StandIn.Boxes) {
            DestroyWindow(box.Dialog);
        }
        PostQuitMessage(0);
        break;
    }
}

LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE) {
            if (TBox* box = BoxOf(reinterpret_cast<HWND>(lParam)); box != nullptr && SeesChange()) {
                SeeChange(*box);
            }
        }
        return 0;
    case WM_SHOWWINDOW:
        if (BoxOf(window) == &StandIn.Boxes.front()) {
            WriteLog(std::wstring(L"shown ") + (wParam != 0 ? L"1" : L"0"));
        }
        break;
    case WM_COPYDATA:
        Act(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return TRUE;
    case WM_DESTROY:
        if (BoxOf(window) == &StandIn.Boxes.front()) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return StandIn.Ansi ? DefWindowProcA(window, message, wParam, lParam)
                        : DefWindowProcW(window, message, wParam, lParam);
}

TBox* MakeBox(const std::wstring& title) {
    StandIn.Boxes.reserve(4);
    TBox& box = StandIn.Boxes.emplace_back();
    box.Number = static_cast<int>(StandIn.Boxes.size());
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    const int x = 40 + 330 * (box.Number - 1);
    if (StandIn.Ansi) {
        const std::string ansiTitle = Utf8(title); // digits and Latin letters only
        box.Dialog = CreateWindowExA(0, "MAXScriptDialog", ansiTitle.c_str(), style, x, 40, 320, 120, nullptr, nullptr,
                                     instance, nullptr);
        box.Edit = CreateWindowExA(0, "Edit", "", editStyle, 10, 10, 280, 22, box.Dialog, nullptr, instance, nullptr);
        box.EditProc =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrA(box.Edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    } else {
        box.Dialog = CreateWindowExW(0, L"MAXScriptDialog", title.c_str(), style, x, 40, 320, 120, nullptr, nullptr,
                                     instance, nullptr);
        box.Edit = CreateWindowExW(0, L"Edit", L"", editStyle, 10, 10, 280, 22, box.Dialog, nullptr, instance, nullptr);
        box.EditProc =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(box.Edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    }
    return &box;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) {
        return 2;
    }
    const std::wstring id = arguments[1];
    StandIn.Log = CreateFileW(arguments[2], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    for (int i = 3; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument == L"/ansi") {
            StandIn.Ansi = true;
        } else if (argument == L"/react:typing") {
            StandIn.React = TReact::Typing;
        } else if (argument == L"/react:nobackspace") {
            StandIn.React = TReact::NoBackspace;
        } else if (argument == L"/react:enter") {
            StandIn.React = TReact::Enter;
        }
    }
    LocalFree(arguments);
    if (StandIn.Log == INVALID_HANDLE_VALUE) {
        return 3;
    }
    if (StandIn.Ansi) {
        WNDCLASSEXA windowClass{sizeof(windowClass)};
        windowClass.lpfnWndProc = DialogProc;
        windowClass.hInstance = instance;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = "MAXScriptDialog";
        RegisterClassExA(&windowClass);
    } else {
        WNDCLASSEXW windowClass{sizeof(windowClass)};
        windowClass.lpfnWndProc = DialogProc;
        windowClass.hInstance = instance;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = L"MAXScriptDialog";
        RegisterClassExW(&windowClass);
    }
    MakeBox(L"Candorix Helper ID:" + id);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (StandIn.ExitWithWindows) {
        ExitProcess(0);
    }
    CloseHandle(StandIn.Log);
    return 0;
}

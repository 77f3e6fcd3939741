#include <windows.h>

#include "batch/console.h"

#include "core/win/processes.h"
#include "core/win/system_messages.h"

#include <algorithm>
#include <system_error>

TConsole Console;

namespace {

constexpr std::wstring_view LineEnd = L"\r\n";

bool IsConsoleHandle(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != FALSE;
}

DWORD FileTypeOf(HANDLE handle) {
    return handle == nullptr || handle == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : GetFileType(handle);
}

void WriteUtf8(HANDLE output, std::wstring_view text) {
    if (text.empty()) {
        return;
    }
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Best effort: a console that went away, or a reader that closed its pipe, loses the text and nothing else.
void WriteOutput(std::wstring_view text) {
    if (!Console.Redirected) {
        DWORD written = 0;
        if (WriteConsoleW(Console.Output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
            return;
        }
    }
    WriteUtf8(Console.Output, text);
}

// The standard handle when it reaches the console, else the console's own device, which we then own.
HANDLE ConsoleHandle(DWORD standard, const wchar_t* device, TKernelHandle& own) {
    const HANDLE handle = GetStdHandle(standard);
    if (IsConsoleHandle(handle)) {
        return handle;
    }
    own = OwnFileHandle(CreateFileW(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    return own ? own.Get() : INVALID_HANDLE_VALUE;
}

void InitConsoleOutput() {
    Console.Output = ConsoleHandle(STD_OUTPUT_HANDLE, L"CONOUT$", Console.OwnOutput);
    Console.Input = ConsoleHandle(STD_INPUT_HANDLE, L"CONIN$", Console.OwnInput);
    Console.Width = 0;
    Console.IndentUnit = 0;
    Console.IndentText.clear();
    if (Console.Output == INVALID_HANDLE_VALUE) {
        return;
    }
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(Console.Output, &info)) {
        Console.Width = info.dwSize.X;
    }
    Console.IndentUnit = 4;
    Console.IndentText.assign(4, L' ');
}

// A blank line before our text, after ending the prompt line that the starter left open.
void PrepareConsole() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(Console.Output, &info) && info.dwCursorPosition.X != 0) {
        WriteOutput(LineEnd);
    }
    WriteOutput(LineEnd);
}

std::wstring ConsoleErrorText(std::wstring_view label, DWORD code) {
    return std::wstring(label) + SystemErrorText(code, true);
}

bool AttachToParent() {
    try {
        return DynAttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    } catch (const std::system_error& error) {
        SetLastError(static_cast<DWORD>(error.code().value()));
        return false;
    }
}

bool AllocateConsole() {
    if (AllocConsole()) {
        return true;
    }
    const DWORD error = GetLastError();
    Console.Error = true;
    if (!Console.ErrorText.empty()) {
        Console.ErrorText += L'\r';
    }
    Console.ErrorText += ConsoleErrorText(L"Console error ALC: ", error);
    return false;
}

// Reads up to a line end or the end of the input.
void ReadOneLine(HANDLE input) {
    if (IsConsoleHandle(input)) {
        wchar_t ch = 0;
        DWORD read = 0;
        while (ReadConsoleW(input, &ch, 1, &read, nullptr) && read == 1 && ch != L'\r' && ch != L'\n') {
        }
        return;
    }
    char ch = 0;
    DWORD read = 0;
    while (ReadFile(input, &ch, 1, &read, nullptr) && read == 1 && ch != '\n') {
    }
}

// A row of a line longer than the console: full rows need no line end, as the console moves on by itself.
void WrapLine(std::wstring& out, std::wstring_view line, int width, int hanging, bool lineEnd) {
    const auto length = static_cast<int>(line.size());
    if (width <= 0 || length < width) {
        out += line;
        if (lineEnd) {
            out += LineEnd;
        }
        return;
    }
    out += line.substr(0, static_cast<std::size_t>(width));
    // A hanging indent as wide as the row would leave no room for text.
    const int indent = std::min(hanging, width - 1);
    const auto piece = static_cast<std::size_t>(width - indent);
    int total = width;
    for (std::size_t at = static_cast<std::size_t>(width); at < line.size(); at += piece) {
        const std::wstring_view part = line.substr(at, piece);
        out.append(static_cast<std::size_t>(indent), L' ');
        out += part;
        total += indent + static_cast<int>(part.size());
    }
    if (lineEnd && total % width != 0) {
        out += LineEnd;
    }
}

} // namespace

bool OpenBatchConsole() {
    Console.Prompt = false;
    Console.Error = false;
    Console.ErrorText.clear();
    Console.Redirected = false;
    Console.FreeOnClose = false;
    Console.Output = INVALID_HANDLE_VALUE;
    if (Console.NoConsole) {
        return false;
    }
    // A console call would replace an output that our starter handed us, so that is looked at first.
    const HANDLE inherited = GetStdHandle(STD_OUTPUT_HANDLE);
    const DWORD type = FileTypeOf(inherited);
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || (type == FILE_TYPE_CHAR && !IsConsoleHandle(inherited))) {
        Console.Redirected = true;
        Console.Attached = true;
        Console.Output = inherited;
        Console.Input = GetStdHandle(STD_INPUT_HANDLE);
        Console.Width = 0;
        Console.IndentUnit = 4;
        Console.IndentText.assign(4, L' ');
        return true;
    }
    bool opened = false;
    if (type == FILE_TYPE_CHAR) {
        Console.Attached = true;
        opened = true;
    } else if (ParentIsCmd()) {
        Console.Attached = AttachToParent();
        if (!Console.Attached) {
            Console.Error = true;
            Console.ErrorText = ConsoleErrorText(L"Console error ATC: ", GetLastError());
        }
        opened = Console.Attached || AllocateConsole();
    } else {
        Console.Attached = false;
        opened = AllocateConsole();
    }
    if (opened) {
        Console.FreeOnClose = type != FILE_TYPE_CHAR;
        InitConsoleOutput();
        PrepareConsole();
    }
    return opened;
}

void CloseBatchConsole() {
    if (Console.Active && Console.Prompt && !Console.Redirected) {
        PromptForExit();
    }
    const bool ours = Console.FreeOnClose;
    const bool noConsole = Console.NoConsole;
    Console = TConsole{};
    Console.NoConsole = noConsole;
    if (ours) {
        FreeConsole();
    }
}

bool ParentIsCmd() {
    const DWORD parent = ParentProcessId(GetCurrentProcessId());
    if (parent == 0) {
        return false;
    }
    const std::wstring name = ProcessImageName(parent);
    return CompareStringOrdinal(name.c_str(), -1, L"cmd.exe", -1, TRUE) == CSTR_EQUAL;
}

void PromptForExit() {
    if (!Console.Active) {
        return;
    }
    WriteOutput(L"\r\nPress Enter to exit\r\n");
    if (Console.Input != INVALID_HANDLE_VALUE && Console.Input != nullptr) {
        ReadOneLine(Console.Input);
    }
}

void WriteConsoleText(std::wstring_view text, int indent, int hanging) {
    if (!Console.Active) {
        return;
    }
    WriteOutput(WrapConsoleText(text, Console.Width, Console.IndentUnit, hanging, indent) + std::wstring(LineEnd));
}

void WriteConsoleRaw(std::wstring_view text) {
    if (!Console.Active) {
        return;
    }
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == L'\r' || text[at] == L'\n') {
            out += LineEnd;
            if (text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n') {
                ++at;
            }
        } else {
            out += text[at];
        }
    }
    WriteOutput(out);
}

std::wstring WrapConsoleText(std::wstring_view text, int width, int unit, int hanging, int indent) {
    const std::wstring first(static_cast<std::size_t>(std::max(indent * unit, 0)), L' ');
    const int hang = std::max(hanging * unit, 0);
    std::wstring out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = text.find(L'\r', at);
        if (end == std::wstring_view::npos) {
            if (at < text.size()) {
                WrapLine(out, first + std::wstring(text.substr(at)), width, hang, false);
            }
            return out;
        }
        if (end == at) {
            out += LineEnd;
        } else {
            WrapLine(out, first + std::wstring(text.substr(at, end - at)), width, hang, true);
        }
        at = end + 1;
        // The LF of a CR LF, and tabs that begin the next line.
        while (at < text.size() && text[at] < L' ' && text[at] != L'\0' && text[at] != L'\r') {
            ++at;
        }
    }
}

std::wstring DateTimeStamp() {
    wchar_t date[128] = {};
    wchar_t time[128] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, 128);
    return L"[" + std::wstring(date) + L" " + time + L"] ";
}

void AddLogLine(std::wstring& dest, std::wstring_view text, int indent, bool echo, bool stamp, int hanging) {
    const std::wstring entry = stamp ? DateTimeStamp() + std::wstring(text) : std::wstring(text);
    const std::wstring tabs(static_cast<std::size_t>(std::max(indent, 0)), L'\t');
    dest += tabs;
    for (const wchar_t ch : entry) {
        dest += ch;
        if (ch == L'\r') {
            dest += tabs;
        }
    }
    dest += L'\r';
    if (echo) {
        WriteConsoleText(entry, indent, hanging);
    }
}

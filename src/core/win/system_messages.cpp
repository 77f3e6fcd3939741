#include <windows.h>

#include "core/win/system_messages.h"

#include "core/program_title.h"
#include "core/win/handle.h"

std::atomic<HWND> ErrorBoxOwner{nullptr};

namespace {

// Allocate the buffer, take the text from the system (0x1100). Inserts such as "%1" stay as they are: without
// arguments the formatter could not fill them.
constexpr DWORD MessageFlags =
    FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

void TrimTrailing(std::wstring& text) {
    while (!text.empty() && static_cast<unsigned>(text.back()) <= 32) {
        text.pop_back();
    }
}

} // namespace

std::wstring SystemErrorText(DWORD code, bool trim) {
    TLocalMemory buffer;
    const DWORD length =
        FormatMessageW(MessageFlags, nullptr, code, 0, reinterpret_cast<wchar_t*>(buffer.Receive()), 0, nullptr);
    if (length == 0 || !buffer) {
        return {};
    }
    std::wstring text(static_cast<const wchar_t*>(buffer.Get()), length);
    if (trim) {
        TrimTrailing(text);
    }
    return text;
}

std::string SystemErrorTextA(DWORD code) {
    TLocalMemory buffer;
    const DWORD length =
        FormatMessageA(MessageFlags, nullptr, code, 0, reinterpret_cast<char*>(buffer.Receive()), 0, nullptr);
    if (length == 0 || !buffer) {
        return {};
    }
    return std::string(static_cast<const char*>(buffer.Get()), length);
}

std::wstring ResultText(const TexportResults& results) {
    if (results.Result.SystemCode != 0) {
        return SystemErrorText(results.Result.SystemCode, true);
    }
    if (results.Result.ErrorCode != 0) {
        return ErrorCodeText(results.Result.ErrorCode);
    }
    return results.Message;
}

std::wstring ResultCodeText(const TResultPair& pair) {
    if (pair.SystemCode == 0 && pair.ErrorCode != 0) {
        return ErrorCodeText(pair.ErrorCode);
    }
    return SystemErrorText(pair.SystemCode, true);
}

std::string ErrorBoxCaption(int programCode) {
    return "Error " + std::to_string(programCode) + " - " + TitleText;
}

std::string ErrorBoxBody(DWORD systemCode, const std::string& text) {
    if (systemCode == 0) {
        return text;
    }
    // The message keeps its own line break.
    return SystemErrorTextA(systemCode) + "\rID" + std::to_string(systemCode);
}

int ShowErrorBox(int programCode, DWORD systemCode, const std::string& text, UINT flags) {
    return MessageBoxA(ErrorBoxOwner.load(), ErrorBoxBody(systemCode, text).c_str(),
                       ErrorBoxCaption(programCode).c_str(), flags);
}

int ShowLastErrorBox(int programCode, std::string_view text) {
    return ShowLastErrorBoxEx(programCode, text, MB_ICONEXCLAMATION | MB_OK);
}

int ShowLastErrorBoxEx(int programCode, std::string_view text, UINT flags) {
    const DWORD systemCode = GetLastError();
    return ShowErrorBox(programCode, systemCode, std::string(text), flags);
}

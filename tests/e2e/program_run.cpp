#include <windows.h>

#include "program_run.h"

#include "core/win/handle.h"

#include <algorithm>
#include <cstdio>

namespace {

// Asks the leak check's box to close, so that a leak fails the test at once instead of at its time limit.
bool CloseLeakBox() {
    const HWND box = FindWindowW(nullptr, L"Unexpected Memory Leak");
    if (box == nullptr) {
        return false;
    }
    PostMessageW(box, WM_CLOSE, 0, 0);
    return true;
}

TKernelHandle InheritableNul(DWORD access) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    return OwnFileHandle(
        CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
}

// A pipe whose write end the child inherits.
bool ChildPipe(TKernelHandle& readEnd, TKernelHandle& writeEnd) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    if (!CreatePipe(readEnd.Receive(), writeEnd.Receive(), &inherit, 0)) {
        return false;
    }
    SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    return true;
}

// Reads what the pipe holds now, without waiting for more. The end of the pipe is not waited for: a process that the
// program started, such as the desktop's, may hold its write end long after the program ended.
void Drain(HANDLE readEnd, std::string& bytes) {
    DWORD available = 0;
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[4096];
        DWORD read = 0;
        if (!ReadFile(readEnd, buffer, std::min<DWORD>(available, sizeof buffer), &read, nullptr) || read == 0) {
            return;
        }
        bytes.append(buffer, read);
    }
}

} // namespace

std::wstring TProgramRun::Text() const {
    const int length = MultiByteToWideChar(CP_UTF8, 0, Output.data(), static_cast<int>(Output.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Output.data(), static_cast<int>(Output.size()), text.data(), length);
    return text;
}

std::wstring CandorixPath() {
    std::wstring path = L"Z:" CANDORIX_BUILD_DIR L"/Candorix.exe";
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

std::wstring Quoted(const std::wstring& path) {
    return L"\"" + path + L"\"";
}

TProgramRun RunCandorix(const std::wstring& arguments, DWORD timeLimitMs, const std::wstring& folder,
                        const std::function<void()>& whileRunning, const std::wstring& program) {
    TProgramRun run;
    // Wine starts the desktop's process for the first window of its session. Started by this process before any
    // pipe exists, it holds none of them.
    GetDesktopWindow();
    TKernelHandle readEnd;
    TKernelHandle writeEnd;
    TKernelHandle errorsReadEnd;
    TKernelHandle errorsWriteEnd;
    if (!ChildPipe(readEnd, writeEnd) || !ChildPipe(errorsReadEnd, errorsWriteEnd)) {
        return run;
    }
    const TKernelHandle input = InheritableNul(GENERIC_READ);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = errorsWriteEnd.Get();
    std::wstring commandLine = Quoted(program.empty() ? CandorixPath() : program) + L" " + arguments;
    PROCESS_INFORMATION started{};
    // Wine now and then refuses a start while the previous program of the test is still going away; a second try
    // then starts it.
    bool startedOk = false;
    for (int attempt = 0; attempt < 3 && !startedOk; ++attempt) {
        startedOk = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   folder.empty() ? nullptr : folder.c_str(), &startup, &started) != FALSE;
    }
    if (!startedOk) {
        std::fprintf(stderr, "the program did not start: error %lu\n", GetLastError());
        return run;
    }
    const TKernelHandle process(started.hProcess);
    const TKernelHandle thread(started.hThread);
    writeEnd.Reset();
    errorsWriteEnd.Reset();

    const ULONGLONG deadline = GetTickCount64() + timeLimitMs;
    for (;;) {
        const bool ended = WaitForSingleObject(process.Get(), 20) == WAIT_OBJECT_0;
        Drain(readEnd.Get(), run.Output);
        Drain(errorsReadEnd.Get(), run.Errors);
        if (ended) {
            run.Finished = true;
            break;
        }
        run.LeakReported = CloseLeakBox() || run.LeakReported;
        if (whileRunning) {
            whileRunning();
        }
        if (GetTickCount64() > deadline) {
            TerminateProcess(process.Get(), 999);
            WaitForSingleObject(process.Get(), 10000);
            break;
        }
    }
    GetExitCodeProcess(process.Get(), &run.ExitCode);
    run.LeakReported = run.LeakReported || run.Errors.find("memory leak") != std::string::npos;
    return run;
}

std::wstring Utf16FileText(const std::string& bytes) {
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

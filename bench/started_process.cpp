/*
 * Launches a program with its standard handles on the NUL device and ties its life to the owning
 * object. The constructor keeps the process handle and id; the destructor ends a process that
 * still runs. The handle stays empty after a failed start, which Started and Ended test.
 */
#include "started_process.h"

#include <algorithm>
#include <cstdio>

namespace {

// How long a process that is still running when its owner goes is given to end.
constexpr DWORD EndPatience = 120000;

} // namespace

std::wstring BuiltProgram(const std::wstring& relative) {
    std::wstring path = L"Z:" CANDORIX_BUILD_DIR L"/" + relative;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

TStartedProcess::TStartedProcess(std::wstring commandLine) {
    // The child can use the NUL handle only if the handle is inheritable and CreateProcessW is
    // told to inherit.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    nul_ = OwnFileHandle(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                     OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul_.Get();
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into the command line, so it gets the constructor's own copy.
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
        process_ = TKernelHandle(started.hProcess);
        CloseHandle(started.hThread);
        id_ = started.dwProcessId;
    } else {
        std::printf("  could not start %ls (%lu)\n", commandLine.c_str(), GetLastError());
    }
}

TStartedProcess::~TStartedProcess() {
    // A wait of 0 ms just asks whether the process still runs.
    if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
        // TerminateProcess returns before the process is gone, hence the wait after it.
        TerminateProcess(process_.Get(), 1);
        WaitForSingleObject(process_.Get(), EndPatience);
    }
}

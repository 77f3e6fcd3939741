#pragma once

#include <windows.h>

#include "core/win/handle.h"

#include <string>

// A program of this build by its path under the build folder, e.g. L"Candorix.exe" or L"bench/picture_floor.exe".
std::wstring BuiltProgram(const std::wstring& relative);

// A process started with its output thrown away, ended at the latest when this goes. A start that fails is said on
// the bench's output.
class TStartedProcess {
public:
    explicit TStartedProcess(std::wstring commandLine);
    ~TStartedProcess();
    TStartedProcess(const TStartedProcess&) = delete;
    TStartedProcess& operator=(const TStartedProcess&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.Get(); }
    bool Ended(DWORD waitMs) const { return !process_ || WaitForSingleObject(process_.Get(), waitMs) != WAIT_TIMEOUT; }

private:
    TKernelHandle nul_;
    TKernelHandle process_;
    DWORD id_ = 0;
};

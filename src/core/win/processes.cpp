#include <windows.h>

#include "core/win/processes.h"

#include "core/paths.h"
#include "core/win/file_system.h"
#include "core/win/handle.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <system_error>

std::wstring ParamStrW(std::wstring_view commandLine, int index) {
    return index == 0 ? GetExePathW() : ParamTextW(commandLine, index);
}

std::wstring CommandLineParamW(int index) {
    return ParamStrW(GetCommandLineW(), index);
}

int CommandLineParamCountW() {
    return ParamCountW(GetCommandLineW());
}

DWORD ParentProcessId(DWORD processId) {
    const TKernelHandle snapshot = OwnFileHandle(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return 0;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == processId) {
            return entry.th32ParentProcessID;
        }
    }
    return 0;
}

std::wstring ProcessImageName(DWORD processId) {
    const TKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process) {
        return {};
    }
    // Both calls cut a path that does not fit, so a full buffer means a larger one is needed.
    for (DWORD size = 4096; size <= 32768; size *= 2) {
        std::wstring path(size, L'\0');
        DWORD length = GetModuleFileNameExW(process.Get(), nullptr, path.data(), size);
        if (length == 0) {
            length = GetProcessImageFileNameW(process.Get(), path.data(), size);
        }
        if (length == 0) {
            return {};
        }
        if (length < size - 1) {
            path.resize(length);
            return ExtractFileNameW(path);
        }
    }
    return {};
}

BOOL DynAttachConsole(DWORD processId) {
    using TAttachConsole = BOOL(WINAPI*)(DWORD);
    // Looked up once; a failure throws and leaves the next call to try again.
    static const TAttachConsole attach = [] {
        // From the system folder only, never from a folder that an opened file may name.
        static const TModuleHandle kernel(LoadLibraryExW(L"kernel32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        if (!kernel) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "LoadLibrary kernel32");
        }
        const FARPROC found = GetProcAddress(kernel.Get(), "AttachConsole");
        if (!found) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "AttachConsole");
        }
        return reinterpret_cast<TAttachConsole>(reinterpret_cast<void*>(found));
    }();
    return attach(processId);
}

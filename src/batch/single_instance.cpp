#include "batch/single_instance.h"

#include "core/paths.h"
#include "core/text_codes.h"
#include "core/win/file_system.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr wchar_t ProgramName[] = L"Candorix";

std::uint32_t WindowToBlock(HWND window) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
}

// Sign-extended, as Windows widens a 32-bit handle.
HWND WindowFromBlock(std::uint32_t value) {
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
}

TMappedView MapBlock(HANDLE mapping, DWORD access) {
    return TMappedView(mapping ? MapViewOfFile(mapping, access, 0, 0, sizeof(TinstanceData)) : nullptr);
}

TinstanceData& Block(const TMappedView& view) {
    return *static_cast<TinstanceData*>(view.Get());
}

// Brings the running instance forward and leaves the line for it; false when it cannot take the line.
bool HandOver(TinstanceData& block, std::wstring_view commandLine) {
    const HWND messageWindow = WindowFromBlock(block.MessageWindow);
    if (!IsWindow(messageWindow)) {
        return false;
    }
    const std::wstring line = ForwardedCommandLine(commandLine);
    if (line.empty() || line.size() > ForwardedLineLimit) {
        return false;
    }
    // An instance that made the block before it had a window of its own is brought forward by its main window.
    const HWND application = WindowFromBlock(block.ApplicationWindow);
    const HWND running = IsWindow(application) ? application : messageWindow;
    if (IsIconic(running)) {
        ShowWindow(running, SW_RESTORE);
    }
    SetForegroundWindow(running);
    // Only the start that the user made may take the front, so it lets the running instance do so when it opens.
    DWORD runningProcess = 0;
    GetWindowThreadProcessId(messageWindow, &runningProcess);
    AllowSetForegroundWindow(runningProcess);
    std::fill(std::begin(block.CommandLine), std::end(block.CommandLine), L'\0');
    std::copy(line.begin(), line.end(), block.CommandLine);
    return PostMessageW(messageWindow, OpenRequestMessage, 0, 0) != FALSE;
}

TSingleInstance& ProcessInstance() {
    static TSingleInstance instance;
    return instance;
}

} // namespace

std::wstring ForwardedCommandLine(std::wstring_view commandLine) {
    std::wstring line = ProgramName;
    const int count = ParamCountW(commandLine);
    for (int index = 1; index <= count; ++index) {
        const std::wstring path = FullPathW(ParamTextW(commandLine, index));
        if (path.empty()) {
            return {};
        }
        line += L" \"" + path + L'"';
    }
    return line;
}

bool TSingleInstance::Forward(HWND applicationWindow, std::string_view name, std::uint32_t limit,
                              std::wstring_view commandLine, TResultPair& result) {
    Release();
    result = {};
    name_ = AnsiToWide(name);
    const HANDLE created =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TinstanceData), name_.c_str());
    const DWORD createdError = GetLastError();
    TKernelHandle mapping(created);
    if (!mapping) {
        result.SystemCode = createdError;
        return false;
    }
    const TMappedView view = MapBlock(mapping.Get(), FILE_MAP_ALL_ACCESS);
    if (!view) {
        result.SystemCode = GetLastError();
        return false;
    }
    TinstanceData& block = Block(view);
    if (createdError != ERROR_ALREADY_EXISTS) {
        // The system fills a new block with zeros, so it has no message window yet.
        block.ApplicationWindow = WindowToBlock(applicationWindow);
        block.InstanceCount = 1;
        mapping_ = std::move(mapping);
        role_ = TRole::Made;
    } else if (block.InstanceCount < limit) {
        block.ApplicationWindow = WindowToBlock(applicationWindow);
        block.MessageWindow = 0;
        ++block.InstanceCount;
        role_ = TRole::Joined;
    } else {
        return WaitForMessageWindow(block) && HandOver(block, commandLine);
    }
    applicationWindow_ = WindowToBlock(applicationWindow);
    return false;
}

bool TSingleInstance::WaitForMessageWindow(const TinstanceData& block) const {
    // Another process writes these words, so each look reads them again.
    const auto shared = [](const std::uint32_t& word) { return *static_cast<const volatile std::uint32_t*>(&word); };
    constexpr DWORD pauseMs = 50;
    const ULONGLONG deadline = GetTickCount64() + WindowWaitMs;
    for (;;) {
        if (shared(block.MessageWindow) != 0) {
            return true;
        }
        if (shared(block.InstanceCount) == 0 || GetTickCount64() >= deadline) {
            return false;
        }
        if (OnWaitingForWindow) {
            OnWaitingForWindow();
        }
        Sleep(pauseMs);
    }
}

bool TSingleInstance::RegisterMessageWindow(HWND window) {
    if (role_ == TRole::None) {
        return false;
    }
    TKernelHandle opened;
    if (!mapping_) {
        opened.Reset(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name_.c_str()));
    }
    const TMappedView view = MapBlock(mapping_ ? mapping_.Get() : opened.Get(), FILE_MAP_ALL_ACCESS);
    if (!view) {
        return false;
    }
    Block(view).MessageWindow = WindowToBlock(window);
    return true;
}

std::wstring TSingleInstance::ReadForwardedCommandLine() const {
    if (name_.empty()) {
        return {};
    }
    const TKernelHandle mapping(OpenFileMappingW(FILE_MAP_READ, FALSE, name_.c_str()));
    const TMappedView view = MapBlock(mapping.Get(), FILE_MAP_READ);
    if (!view) {
        return {};
    }
    // Another process wrote the field, so its terminator is not taken on trust.
    const auto& field = Block(view).CommandLine;
    return std::wstring(std::begin(field), std::find(std::begin(field), std::end(field), L'\0'));
}

void TSingleInstance::Release() {
    if (role_ == TRole::Made) {
        if (const TMappedView view = MapBlock(mapping_.Get(), FILE_MAP_ALL_ACCESS)) {
            TinstanceData& block = Block(view);
            if (block.InstanceCount > 0) {
                --block.InstanceCount;
            }
            // The block lives while any process holds it; a start that finds it then must not post to our windows.
            if (block.ApplicationWindow == applicationWindow_) {
                block.ApplicationWindow = 0;
                block.MessageWindow = 0;
            }
        }
    }
    mapping_.Reset();
    role_ = TRole::None;
    applicationWindow_ = 0;
}

bool ForwardToRunningInstance(HWND applicationWindow, std::string_view name, std::uint32_t limit, TResultPair& result) {
    return ProcessInstance().Forward(applicationWindow, name, limit, GetCommandLineW(), result);
}

bool RegisterMessageWindow(HWND window) {
    return ProcessInstance().RegisterMessageWindow(window);
}

std::wstring ReadForwardedCommandLine() {
    return ProcessInstance().ReadForwardedCommandLine();
}

void ReleaseInstance() {
    ProcessInstance().Release();
}

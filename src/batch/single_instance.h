#pragma once

#include <windows.h>

#include "core/results.h"
#include "core/win/handle.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Posted to the running instance's message window once a later start has left its command line in the block.
constexpr UINT OpenRequestMessage = 1999;

// The longest command line that a start forwards. The field has one unit more, which stays zero.
constexpr std::size_t ForwardedLineLimit = 260;

#pragma pack(push, 2)
// The shared block in which the program's instances meet. Copies of either bitness read it, so every field has a
// fixed width, and window handles are kept as 32-bit values, which Windows guarantees that they fit in.
struct TinstanceData {
    std::uint32_t ApplicationWindow;
    std::uint32_t MessageWindow; // takes OpenRequestMessage; 0 until the main window shows
    std::uint32_t InstanceCount;
    wchar_t CommandLine[ForwardedLineLimit + 1];
};
#pragma pack(pop)
static_assert(sizeof(TinstanceData) == 534);
static_assert(offsetof(TinstanceData, MessageWindow) == 4 && offsetof(TinstanceData, InstanceCount) == 8 &&
              offsetof(TinstanceData, CommandLine) == 12);

// What one process holds of the block: the name it found the block by, and whether it made or joined it. The functions
// below use the process's own; tests make several to play several processes.
class TSingleInstance {
public:
    TSingleInstance() = default;
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;
    ~TSingleInstance() { Release(); }

    // True when a running instance takes this start over: it was brought forward and given the command line, and
    // this start must end. False when the start goes on: as a registered instance when it made or joined the block,
    // else unregistered (the line does not fit, or the running instance has no message window). A block that cannot
    // be made or mapped leaves (0, system code) in `result`.
    bool Forward(HWND applicationWindow, std::string_view name, std::uint32_t limit, std::wstring_view commandLine,
                 TResultPair& result);
    // Only an instance that made or joined the block registers its window there.
    bool RegisterMessageWindow(HWND window);
    // The forwarded line, up to its first zero unit or the field's end; empty when there is no block.
    std::wstring ReadForwardedCommandLine() const;
    // Lowers the count when this instance made the block, and lets go of it.
    void Release();

    // How long a start waits for the running instance's message window, which it registers only once its main
    // window shows: a start made before that would otherwise open a second main window.
    DWORD WindowWaitMs = 10000;
    // Called each time the wait finds no message window yet, before it pauses.
    std::function<void()> OnWaitingForWindow;

private:
    enum class TRole { None, Made, Joined };

    // False when the time ran out or the running instance ended first.
    bool WaitForMessageWindow(const TinstanceData& block) const;

    std::wstring name_;
    TKernelHandle mapping_; // held only by the instance that made the block, until it ends
    TRole role_ = TRole::None;
    std::uint32_t applicationWindow_ = 0;
};

// The short program name and each parameter as an absolute path in quotes, so that the running instance opens the
// same file whatever its own current folder is. Empty when a parameter has no absolute form.
std::wstring ForwardedCommandLine(std::wstring_view commandLine);

// The process's own instance, with its own command line. A false result with a system code in `result` means the
// block could not be made: report it and start normally.
bool ForwardToRunningInstance(HWND applicationWindow, std::string_view name, std::uint32_t limit, TResultPair& result);
bool RegisterMessageWindow(HWND window);
std::wstring ReadForwardedCommandLine();
void ReleaseInstance();

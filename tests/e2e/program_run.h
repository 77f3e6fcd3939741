#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

// What a start of the real program left.
struct TProgramRun {
    bool Finished = false;     // it ended within its time limit
    bool LeakReported = false; // the leak check reported on standard error, or in a box that was closed
    DWORD ExitCode = STILL_ACTIVE;
    std::string Output; // its standard output, a pipe, as it wrote it
    std::string Errors; // its standard error, another pipe

    // The output read as UTF-8.
    std::wstring Text() const;
};

// The program of this build.
std::wstring CandorixPath();

// Starts the program with the arguments (quoted as needed by the caller), its standard output a pipe that is read
// while it runs, and waits for its end. A program still running after the time limit is ended. `whileRunning` is
// called between short waits.
TProgramRun RunCandorix(const std::wstring& arguments, DWORD timeLimitMs = 90000, const std::wstring& folder = {},
                        const std::function<void()>& whileRunning = {}, const std::wstring& program = {});

// A path quoted for a command line.
std::wstring Quoted(const std::wstring& path);

// The bytes of a UTF-16 little-endian file as text.
std::wstring Utf16FileText(const std::string& bytes);

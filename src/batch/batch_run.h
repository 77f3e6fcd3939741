#pragma once

#include "batch/command_line.h"
#include "core/results.h"

#include <cstdint>
#include <string>
#include <string_view>

// The three steps of a command. No worker holds state: the job carries everything.
struct TCustomWorker {
    // Validates and prepares; false when the command cannot run.
    bool (*Check)(Tbatchfile& job, TResultPair& result);
    // Does the work; true when the command did it.
    bool (*Execute)(Tbatchfile& job, TResultPair& result);
    // Runs after every check, also a failed one.
    void (*Finish)(Tbatchfile& job);
};

// The worker of a command row, null for rows that are no commands.
const TCustomWorker* WorkerOf(int commandRow);

// Check, the option dump with -debug, Execute when the check passed, Finish, then the result text on the console.
// True when the command did its work.
bool RunWorker(const TCustomWorker& worker, Tbatchfile& job, TResultPair& result);

// Reports the command line's error or runs its command, then posts -resp, writes -log and shows -debug. Returns the
// process's exit code: 0 when the command did its work (or the line held none), else 1.
int RunBatchJob(TcmdParser& parser);

// The text of the -debug box for a finished job; `logError` is the log file's system error code, `consoleError` what
// opening the console reported.
std::wstring DebugBoxText(const Tbatchfile& job, std::wstring_view commandLine, std::uint32_t logError,
                          std::wstring_view consoleError);

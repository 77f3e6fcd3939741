#pragma once

#include <functional>
#include <string>

// The whole start of the program: the mode is chosen by the command line before any window exists; a start that
// stays runs the desktop. Returns the process's exit code.
int RunProgram(int (*runDesktop)());

// Runs the desktop with OLE initialised on the calling thread for the whole of it (the taskbar's progress, the shell's
// dialogs, drag and drop), and undone at its end.
int RunWithOle(const std::function<int()>& body);

// Who handles the command line, by its count of parameters after the program's name.
enum class TCommandHandler {
    None,           // no argument: the desktop
    SingleArgument, // a path to open, the help, the server mode, or a one-word batch line
    Batch,
};
TCommandHandler ChooseCommandHandler(int parameterCount);

// What a handler leaves for the entry.
struct TCommandOutcome {
    bool BatchDone = false; // the start ends here, without a window
    int ExitCode = 0;
};

TCommandOutcome HandleSingleArgument();
TCommandOutcome RunBatchCommandLine();
TCommandOutcome ShowHelpInConsole();
// The built-in help text on the console; with a console of our own, waits for Enter.
void PrintReadme();
// The built-in help text as the resource holds it.
std::string ReadmeText();

// The single-instance setting of the settings file beside the program: on unless its value is 0 in the low 8 bits.
// A value that is not a number counts as on.
bool ReadSingleInstanceOption();
bool ReadSingleInstanceOption(const std::wstring& settingsPath);

// True when a running instance took over this start, which then ends. A start that finds no instance registers
// itself as the running one.
bool HandOverToRunningInstance();

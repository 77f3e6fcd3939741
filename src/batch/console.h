#pragma once

#include <windows.h>

#include "core/win/handle.h"

#include <cstdint>
#include <string>
#include <string_view>

// Where the command-line modes write. The program is a GUI program: it has a console only when it attaches to its
// starter's or makes one, and it may instead have been handed a file or a pipe as its standard output.
struct TConsole {
    bool Active = false;      // writes happen only while set
    bool Attached = false;    // the console is the starter's, not one of our own
    bool Prompt = false;      // ask for Enter before closing
    bool NoConsole = false;   // -noconsole: open nothing, write nothing
    bool Error = false;       // opening reported an error
    bool Redirected = false;  // the output is a file or a pipe: UTF-8, unwrapped, no prompt
    bool FreeOnClose = false; // we attached to a console or made one
    std::wstring ErrorText;
    std::wstring IndentText;     // one indent unit of blanks
    std::int16_t Width = 0;      // characters per row; 0 when rows are not wrapped
    std::int16_t IndentUnit = 0; // blanks per indent step
    HANDLE Output = INVALID_HANDLE_VALUE;
    HANDLE Input = INVALID_HANDLE_VALUE;
    // The console's own handles when the standard ones did not reach it.
    TKernelHandle OwnOutput;
    TKernelHandle OwnInput;
};

// The one console state of the process.
extern TConsole Console;

// Opens the console, or takes a redirected output; the caller keeps the result in Console.Active.
bool OpenBatchConsole();
// Prompts when asked, then lets the console go and forgets its state.
void CloseBatchConsole();

// The parent process's program is cmd.exe.
bool ParentIsCmd();

// An empty line, "Press Enter to exit", and a wait for one line of input.
void PromptForExit();

// The text laid out for the console, then a line break. Only while a console is active.
void WriteConsoleText(std::wstring_view text, int indent, int hanging);
// Text as it is, with CR and LF line ends made CR LF.
void WriteConsoleRaw(std::wstring_view text);

// The program's texts separate lines with a lone CR. This lays them out with CR LF: each line behind `indent` units
// of blanks, rows longer than `width` cut so that each fills the row exactly, continuation rows behind `hanging`
// units. A width of 0 or less cuts nothing.
std::wstring WrapConsoleText(std::wstring_view text, int width, int unit, int hanging, int indent);

// "[" + the date and time in the user's short date and long time formats + "] ".
std::wstring DateTimeStamp();

// One log entry: appended to `dest` behind `indent` tabs (also after each of its CRs) and ended by a CR, and echoed to
// the console with blanks instead of tabs when asked.
void AddLogLine(std::wstring& dest, std::wstring_view text, int indent, bool echo, bool stamp, int hanging);
inline void AddTextLine(std::wstring& dest, std::wstring_view text, bool stamp, bool echo) {
    AddLogLine(dest, text, 0, echo, stamp, 0);
}

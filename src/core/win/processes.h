#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The index-th parameter of a command line after the program's name, split as NextParamW does; index 0 is the
// program file's full path from the module, of any length.
std::wstring ParamStrW(std::wstring_view commandLine, int index);
// The same on the process's own command line.
std::wstring CommandLineParamW(int index);
int CommandLineParamCountW();

// The parent's id of a process, 0 when the process is not found.
DWORD ParentProcessId(DWORD processId);
// The file name (without folder) of a process's program, empty when it cannot be asked.
std::wstring ProcessImageName(DWORD processId);

// AttachConsole, looked up in kernel32 by name on the first call; a failing look-up throws std::system_error.
BOOL DynAttachConsole(DWORD processId);

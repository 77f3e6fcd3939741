#pragma once

#include <windows.h>

#include "core/results.h"

#include <atomic>
#include <string>
#include <string_view>

// The owner of every error message box: the application window while "Show IO messages" is on, else none.
extern std::atomic<HWND> ErrorBoxOwner;

// The system's message for an error code, empty when it has none. `trim` drops trailing blanks and line breaks.
std::wstring SystemErrorText(DWORD code, bool trim);
// The same in the system code page, untrimmed.
std::string SystemErrorTextA(DWORD code);

// The system's text when there is a system code, else the program code's text, else the message format unfilled.
std::wstring ResultText(const TexportResults& results);
// The same for a bare pair; both codes 0 give the system's own success message.
std::wstring ResultCodeText(const TResultPair& pair);

// The parts of an error box: "Error <code> - " and the title; the system code's message with "\rID" and the code, or
// the given text when the system code is 0.
std::string ErrorBoxCaption(int programCode);
std::string ErrorBoxBody(DWORD systemCode, const std::string& text);

// An 8-bit message box owned by ErrorBoxOwner; returns its answer.
int ShowErrorBox(int programCode, DWORD systemCode, const std::string& text, UINT flags);
// With the calling thread's last error, and an exclamation icon and an OK button unless flags are given.
// The text is a view, so that nothing runs between the caller's failing call and the look at its error.
int ShowLastErrorBox(int programCode, std::string_view text);
int ShowLastErrorBoxEx(int programCode, std::string_view text, UINT flags);

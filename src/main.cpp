#include <windows.h>

#include "batch/program_entry.h"
#include "ui/desktop.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
    return RunProgram(RunDesktop);
}

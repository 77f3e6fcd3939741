#pragma once

#include <cstdint>

// Linking this file replaces the global operator new and delete with ones that count the blocks still allocated.

// Arms the report at the very end of the process, after every other static destructor: a message box, or a line on
// standard error when that is a file or a pipe. The program's entry calls it, which also links the counting in.
void EnableLeakCheck();

// Blocks from operator new not yet given back to operator delete.
std::int64_t LiveAllocations();

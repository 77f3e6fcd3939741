#include <windows.h>

#include "batch/file_association_call.h"

// The registry routines come with the file associations; until then the command fails without touching anything.
void ApplyFileAssociations(int /*iconSet*/, TResultPair& result) {
    result = {ErrorCodes::SetAssociations, ERROR_CALL_NOT_IMPLEMENTED};
}

#include "core/ldt_writer.h"

#include <windows.h>

TCalendarDate LocalToday() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

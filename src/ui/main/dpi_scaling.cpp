#include "ui/main/dpi_scaling.h"

#include "ui/main/main_state.h"

TDpiScaling::TDpiScaling(TMainParts& parts) : parts_(parts) {}

void TDpiScaling::ApplyDpiSetting() {}

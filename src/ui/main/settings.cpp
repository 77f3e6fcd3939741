#include "ui/main/settings.h"

#include "core/win/file_system.h"
#include "ui/main/main_state.h"

TSettings::TSettings(TMainParts& parts) : parts_(parts) {}

std::wstring TSettings::SettingsPath() {
    return ExtractFilePathW(GetExePathW()) + L"ies.ini";
}

void TSettings::Load() {}
void TSettings::Save() {}

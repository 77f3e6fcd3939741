#include "ui/desktop.h"

#include "core/win/processes.h"
#include "toolkit/application.h"
#include "ui/main/main_window.h"
#include "ui/main/settings.h"

int RunDesktop() {
    Application().SetTitle(L"Candorix");
    TMainWindowOptions options;
    options.Desktop = true;
    options.SettingsPath = TSettings::SettingsPath();
    // One parameter is a path to open; the entry has sent every other command line to the batch run.
    if (CommandLineParamCountW() == 1) {
        options.OpenPath = CommandLineParamW(1);
    }
    const TFormPtr<TMainWindow> mainWindow = CreateForm<TMainWindow>(std::move(options));
    Application().Run(*mainWindow);
    return 0;
}

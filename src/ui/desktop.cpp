#include "ui/desktop.h"

#include "toolkit/application.h"
#include "ui/main/main_window.h"

int RunDesktop() {
    Application().SetTitle(L"Candorix");
    const TFormPtr<TMainWindow> mainWindow = CreateForm<TMainWindow>();
    Application().Run(*mainWindow);
    return 0;
}

#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// Scaling of the windows by the "dpi" setting.
class TDpiScaling {
public:
    explicit TDpiScaling(TMainParts& parts);
    void ApplyDpiSetting();

private:
    TMainParts& parts_;
};

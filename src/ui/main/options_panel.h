#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// The sliding options panel and the option handlers that no other part of the window owns.
class TOptionsPanel {
public:
    explicit TOptionsPanel(TMainParts& parts);

private:
    TMainParts& parts_;
};

#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// The file list's keys, mouse and look options, and the options panel's hide and show.
class TListInput {
public:
    explicit TListInput(TMainParts& parts);
    void CopyFileNameClick();
    void ShowOptionsPanelClick();

private:
    TMainParts& parts_;
};

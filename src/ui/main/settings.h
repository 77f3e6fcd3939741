#pragma once

#include <string>

struct TMainParts;

// The main window's part of "ies.ini" beside the executable: the window's geometry and view, the dialog state, the
// favourite folders, and every option box's controls by their names.
class TSettings {
public:
    explicit TSettings(TMainParts& parts);

    static std::wstring SettingsPath();

    // A bad or missing value takes its own default and the rest still loads; a bad value is reported once.
    void Load();
    // Never raises: a refused write sets the state's write-failed flag.
    void Save();

private:
    TMainParts& parts_;
};

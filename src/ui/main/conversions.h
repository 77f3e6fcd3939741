#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// Conversions of the selected files: to EULUMDAT, to IES, and a type B or turned file to type C.
class TConversions {
public:
    explicit TConversions(TMainParts& parts);
    void ConvertToLdtClick();
    void ConvertToIesClick();
    void SaveAsTypeCClick();

private:
    TMainParts& parts_;
};

#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// The lens over the diagram and the intensity read-out under the pointer.
class TMagnifier {
public:
    explicit TMagnifier(TMainParts& parts);

private:
    TMainParts& parts_;
};

#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// The list filter: the rows whose information lines or captions hold the typed text.
class TListFilter {
public:
    explicit TListFilter(TMainParts& parts);
    void ApplyFilter();

private:
    TMainParts& parts_;
};

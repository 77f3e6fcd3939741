#pragma once

#include <windows.h>

#include "support/scratch_folder.h"
#include "toolkit/form.h"
#include "ui/main/main_window.h"

#include <optional>
#include <string>
#include <string_view>

// The COM apartment of a bench that drives the shell; the desktop folder goes before it ends.
class TBenchApartment {
public:
    TBenchApartment();
    ~TBenchApartment();
    TBenchApartment(const TBenchApartment&) = delete;
    TBenchApartment& operator=(const TBenchApartment&) = delete;
};

// A folder of `count` files "lamp N.ies" that hold the same bytes, made with the bare system calls so that the set-up
// costs little. Returned without a trailing backslash.
std::wstring LampFolder(const TScratchFolder& scratch, const std::wstring& name, int count, std::string_view bytes);

// A main window, shown, with its first messages handled; given a size, it is first put at the screen's top left.
TFormPtr<TMainWindow> ShownMainWindow(std::optional<SIZE> size = std::nullopt);

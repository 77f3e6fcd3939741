#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A bitmap as the system decodes it.
struct TBitmapPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Colors; // 0xRRGGBB, rows from the top
};

// A BMP file when `module` is null, else a bitmap resource of that module; no pixels when the system refuses it.
TBitmapPixels ReadBitmapPixels(HMODULE module, const std::wstring& name);

#pragma once

#include "core/photometric_loader.h"
#include "support/light_grid.h"

#include <functional>
#include <string>
#include <string_view>

// A valid record whose intensity at (horizontal, vertical) is given by a function.
inline TiesData MakeRecord(int photType, const TValues& vAngles, const TValues& hAngles,
                           const std::function<double(double h, double v)>& intensity) {
    TiesData data = CreateIesData(L"grid.ies");
    data.Info = {"", "grid.ies", "T-1", "Maker", "Lum", "Cat", "Lamp", "", "*"};
    data.Ies = LightTable(photType, vAngles, hAngles, intensity);
    data.State = TLoadState::Parsed;
    return data;
}

inline TiesData ReadText(const std::wstring& name, std::string_view text) {
    TiesData data = CreateIesData(name);
    LoadPhotometricText(data, "Z:\\fixtures\\" + std::string(name.begin(), name.end()), text, false);
    return data;
}

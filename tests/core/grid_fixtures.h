#pragma once

#include "core/photometric_loader.h"
#include "support/light_grid.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The keyword lines of an IES text before its TILT line, without this program's change line: the six that every
// writer names come as "KEY value" in sorted order (writers put them in an order of their own), then every other
// line as it stands, in file order.
inline std::vector<std::string> KeywordLines(std::string_view text) {
    std::vector<std::string> named;
    std::vector<std::string> others;
    for (const std::string& whole : SplitLines(text)) {
        std::string line = whole;
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
            line.pop_back();
        }
        std::string upper = line;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        if (upper.rfind("TILT", 0) == 0 && upper.size() > 4) {
            break;
        }
        const std::size_t close = line.find(']');
        const bool ownChange = upper.rfind("[_CHANGED]", 0) == 0 && line.find("Brimwald") != std::string::npos;
        if (line.empty() || line.front() != '[' || close == std::string::npos || ownChange) {
            continue;
        }
        const std::string key = upper.substr(1, close - 1);
        if (key == "TEST" || key == "MANUFAC" || key == "LUMCAT" || key == "LUMINAIRE" || key == "LAMPCAT" ||
            key == "LAMP") {
            std::string value = line.substr(close + 1);
            value.erase(0, value.find_first_not_of(' '));
            named.push_back(key + " " + value);
        } else {
            others.push_back(line);
        }
    }
    std::sort(named.begin(), named.end());
    named.insert(named.end(), others.begin(), others.end());
    return named;
}

#pragma once

#include <string>

// UTF-16 text for a failure message, each unit cut to a byte, which leaves ASCII as it is.
inline std::string Narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

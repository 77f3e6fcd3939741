#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The bytes of a picture file, or why there are none.
struct TEncodedPicture {
    std::vector<std::uint8_t> Bytes;
    std::wstring Error; // set exactly when Bytes is empty

    explicit operator bool() const { return !Bytes.empty(); }
};

inline TEncodedPicture EncodingFailed(std::wstring error) {
    return {{}, std::move(error)};
}

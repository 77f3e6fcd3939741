#include "picture_headers.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::int32_t LittleEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return static_cast<std::int32_t>(value);
}

TPictureHeader JpegHeader(const std::string& bytes) {
    // Segments follow the start marker; a start-of-frame segment holds the height and then the width.
    std::size_t at = 2;
    while (at + 9 < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        const std::uint32_t length = BigEndian(bytes, at + 2, 2);
        if (marker >= 0xC0 && marker <= 0xC3) {
            return {"jpg", static_cast<int>(BigEndian(bytes, at + 7, 2)),
                    static_cast<int>(BigEndian(bytes, at + 5, 2))};
        }
        at += 2 + length;
    }
    return {};
}

} // namespace

TPictureHeader ReadPictureHeader(const std::string& bytes) {
    if (bytes.size() >= 24 && bytes.starts_with("\x89PNG\r\n\x1A\n") && bytes.substr(12, 4) == "IHDR") {
        return {"png", static_cast<int>(BigEndian(bytes, 16, 4)), static_cast<int>(BigEndian(bytes, 20, 4))};
    }
    if (bytes.size() >= 26 && bytes.starts_with("BM")) {
        return {"bmp", LittleEndian32(bytes, 18), std::abs(LittleEndian32(bytes, 22))};
    }
    if (bytes.size() >= 4 && bytes.starts_with("\xFF\xD8")) {
        return JpegHeader(bytes);
    }
    // An EMR_HEADER record with " EMF" at offset 40; its bounds are inclusive device pixels.
    if (bytes.size() >= 88 && LittleEndian32(bytes, 0) == 1 && bytes.substr(40, 4) == " EMF") {
        return {"emf", LittleEndian32(bytes, 16) - LittleEndian32(bytes, 8) + 1,
                LittleEndian32(bytes, 20) - LittleEndian32(bytes, 12) + 1};
    }
    return {};
}

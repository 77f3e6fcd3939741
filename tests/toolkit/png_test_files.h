#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reading and building PNG files by their parts, apart from the program's writer and reader.
namespace PngTestFiles {

struct TChunk {
    std::string Type;
    std::vector<std::uint8_t> Data;
    bool CrcMatches = false;
};

std::vector<TChunk> Chunks(const std::vector<std::uint8_t>& file);

// The rows as stored, each led by its filter type: the IDAT data inflated.
std::vector<std::uint8_t> StoredRows(const std::vector<std::uint8_t>& file);

std::vector<std::uint8_t> Chunk(const std::string& type, const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> Header(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colorType,
                                 std::uint8_t interlace = 0);
// The signature, then the chunks as given.
std::vector<std::uint8_t> File(const std::vector<std::vector<std::uint8_t>>& chunks);
std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& data);

} // namespace PngTestFiles

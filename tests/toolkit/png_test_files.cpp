/*
 * Takes PNG files apart and puts them together for the tests, with zlib supplying checksums and
 * compression. Chunks splits a file, and StoredRows builds on it to recover the inflated rows with
 * their filter bytes still in place. In the other direction, Deflated, Header and Chunk make the
 * parts that File joins behind the signature. File does not check the order or the content of the
 * parts, which lets a test build broken files.
 */
#include "png_test_files.h"

#include <zlib.h>

namespace PngTestFiles {

namespace {

std::uint32_t Big32(const std::uint8_t* at) {
    // Each byte is widened first, since shifting a promoted int left by 24 could run into its sign
    // bit.
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

} // namespace

std::vector<TChunk> Chunks(const std::vector<std::uint8_t>& file) {
    std::vector<TChunk> chunks;
    // Starts after the 8-byte signature. A chunk takes at least 12 bytes: length, type and
    // checksum.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Big32(&file[at]);
        // The loop condition keeps this subtraction from going below zero, and a huge length
        // cannot wrap as it could in a sum. The chunks found so far are still returned.
        if (length > file.size() - at - 12) {
            break;
        }
        TChunk chunk;
        chunk.Type.assign(file.begin() + at + 4, file.begin() + at + 8);
        chunk.Data.assign(file.begin() + at + 8, file.begin() + at + 8 + length);
        // The checksum covers the type and the data, but not the length.
        chunk.CrcMatches = crc32(0, &file[at + 4], length + 4) == Big32(&file[at + 8 + length]);
        chunks.push_back(chunk);
        at += length + 12;
    }
    return chunks;
}

std::vector<std::uint8_t> StoredRows(const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> compressed;
    std::uint32_t width = 0, height = 0, bytesPerPixel = 0;
    for (const TChunk& chunk : Chunks(file)) {
        if (chunk.Type == "IHDR") {
            width = Big32(&chunk.Data[0]);
            height = Big32(&chunk.Data[4]);
            // Colour type 6 has four channels, and any other is taken as three: 16-bit RGBA gives
            // 4 * 16 / 8 = 8 bytes.
            bytesPerPixel = (chunk.Data[9] == 6 ? 4 : 3) * chunk.Data[8] / 8;
        } else if (chunk.Type == "IDAT") {
            compressed.insert(compressed.end(), chunk.Data.begin(), chunk.Data.end());
        }
    }
    // Every row has one filter byte in front of its pixels.
    std::vector<std::uint8_t> rows(height * (1 + width * bytesPerPixel));
    uLongf size = static_cast<uLongf>(rows.size());
    // An empty result stands for data that does not inflate or does not fill the rows exactly.
    if (uncompress(rows.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK ||
        size != rows.size()) {
        return {};
    }
    return rows;
}

std::vector<std::uint8_t> Chunk(const std::string& type, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, static_cast<std::uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(out.size() - 4))));
    return out;
}

std::vector<std::uint8_t> Header(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colorType,
                                 std::uint8_t interlace) {
    std::vector<std::uint8_t> data;
    PutBig32(data, width);
    PutBig32(data, height);
    data.insert(data.end(), {depth, colorType, 0, 0, interlace});
    return Chunk("IHDR", data);
}

std::vector<std::uint8_t> File(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& chunk : chunks) {
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(data.size())));
    uLongf size = static_cast<uLongf>(out.size());
    compress(out.data(), &size, data.data(), static_cast<uLong>(data.size()));
    // compressBound gave the worst case, so the unused tail is cut off.
    out.resize(size);
    return out;
}

} // namespace PngTestFiles

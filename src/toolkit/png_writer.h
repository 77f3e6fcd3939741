#pragma once

#include "toolkit/encoded_picture.h"
#include "toolkit/pixel_rows.h"

// What a PNG file holds: red, green and blue with 8 or 16 bits each, with alpha or without.
struct TPngFormat {
    int BitDepth = 8;   // 8 or 16; 16-bit samples are the 8-bit ones times 257
    bool Alpha = false; // alpha comes from the fourth byte of each pixel, so it needs 4-byte pixels
};

// A whole PNG file: the header, the filtered and deflated rows, and the end.
TEncodedPicture EncodePng(const TPixelRows& pixels, const TPngFormat& format);

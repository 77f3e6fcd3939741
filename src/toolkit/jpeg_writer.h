#pragma once

#include "toolkit/encoded_picture.h"
#include "toolkit/pixel_rows.h"

// A baseline JPEG file at quality 90 from the exact integer transform, with optimised Huffman tables and colour kept
// at full resolution: the slowest and best that the library offers. The fourth byte of each pixel is ignored. The
// library's errors come back as text.
TEncodedPicture EncodeJpeg(const TPixelRows& pixels);

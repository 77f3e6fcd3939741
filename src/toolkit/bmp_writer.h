#pragma once

#include "toolkit/encoded_picture.h"
#include "toolkit/pixel_rows.h"

// A 24-bit BMP file: the file header, the information header and the rows from the bottom up, each padded to four
// bytes, as every BMP reader expects. The fourth byte of each pixel is dropped.
TEncodedPicture EncodeBmp(const TPixelRows& pixels);

#pragma once

#include <string>

// What a picture file's own header says: its format ("png", "bmp", "jpg", "emf", or empty when it is none of them)
// and its size in pixels. An EMF's size is its frame in device pixels.
struct TPictureHeader {
    std::string Format;
    int Width = 0;
    int Height = 0;
};

TPictureHeader ReadPictureHeader(const std::string& bytes);

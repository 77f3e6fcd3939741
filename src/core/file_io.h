#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whole files on user paths, which may be longer than 260 characters. Each returns the operating system's error
// code, 0 on success.

// Reads the whole file, shared with other readers only: a file that another program is writing is refused.
// `buffer` holds the bytes and one zero byte after them.
std::uint32_t ReadFileOverlapped(const std::wstring& path, std::vector<char>& buffer);

// The file's bytes up to the first zero byte; empty text when it cannot be read.
std::uint32_t ReadFileToString(const std::wstring& path, std::string& text);
std::string ReadFileText(const std::wstring& path);

// Creates the file anew with the bytes. A write that fails, comes up short or takes longer than 4000 ms leaves no
// file behind and returns a code that is not 0.
std::uint32_t WriteFileOverlapped(const std::wstring& path, const void* data, std::size_t count);

inline std::uint32_t WriteTextFile(const std::wstring& path, std::string_view text) {
    return WriteFileOverlapped(path, text.data(), text.size());
}

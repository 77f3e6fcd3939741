#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A new, empty folder that is removed with everything in it.
class TScratchFolder {
public:
    TScratchFolder();
    // One in another folder than the system's temporary one.
    explicit TScratchFolder(const std::filesystem::path& parent);
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    // The folder with a trailing backslash, or a path below it.
    std::wstring Path(std::wstring_view name = {}) const;

    // These create missing folders on the way, and return the full path.
    std::wstring MakeFolder(std::wstring_view name) const;
    std::wstring Write(std::wstring_view name, std::string_view bytes) const;

    std::string Read(std::wstring_view name) const;
    bool Has(std::wstring_view name) const;

private:
    std::filesystem::path root_;
};

// The bytes of a file, read without the program's own routines; empty when there is none.
std::string FileBytes(const std::wstring& path);

// The full path of a file in samples/.
std::wstring SamplePath(std::wstring_view name);

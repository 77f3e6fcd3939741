/*
 * Gives a test its own folder on disk and plain file access inside it. The constructor claims the
 * folder, the other methods build full paths through Path, and the destructor removes the tree.
 */
#include "support/scratch_folder.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder() : TScratchFolder(fs::temp_directory_path()) {}

TScratchFolder::TScratchFolder(const fs::path& parent) {
    const std::wstring stem = L"candorix-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    int number = 0;
    // create_directory returns false for a folder that already exists, so the number rises until
    // one is new: with 0 and 1 taken, 2 is claimed. Other failures throw, which ends the loop.
    do {
        root_ = (parent / (stem + std::to_wstring(number++))).make_preferred();
    } while (!fs::create_directory(root_));
}

TScratchFolder::~TScratchFolder() {
    // With an error code, a file still held open cannot make the destructor throw.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::wstring TScratchFolder::Path(std::wstring_view name) const {
    return root_.native() + L'\\' + std::wstring(name);
}

std::wstring TScratchFolder::MakeFolder(std::wstring_view name) const {
    fs::create_directories(Path(name));
    return Path(name);
}

std::wstring TScratchFolder::Write(std::wstring_view name, std::string_view bytes) const {
    const fs::path path = Path(name);
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.native();
}

std::string TScratchFolder::Read(std::wstring_view name) const {
    return FileBytes(Path(name));
}

bool TScratchFolder::Has(std::wstring_view name) const {
    return GetFileAttributesW(Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string FileBytes(const std::wstring& path) {
    std::ifstream file(fs::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::wstring SamplePath(std::wstring_view name) {
    // Wine shows the Unix root as drive Z.
    return (fs::path(L"Z:" CANDORIX_SOURCE_DIR) / L"samples" / name).make_preferred().native();
}

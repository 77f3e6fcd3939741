/*
 * Finds photometric files and an output folder for tests, steered by environment variables that
 * are read anew at each call. A caller must check CorpusFolder for empty before walking it,
 * because the walk throws on a path that does not exist.
 */
#include "support/photometric_corpus.h"

#include "support/scratch_folder.h"

#include <cstdlib>
#include <cwctype>

namespace fs = std::filesystem;

fs::path CorpusFolder() {
    const char* corpus = std::getenv("CANDORIX_CORPUS");
    return corpus != nullptr ? fs::path(corpus) : fs::path();
}

std::vector<fs::path> PhotometricFilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::wstring extension = entry.path().extension().native();
        for (wchar_t& ch : extension) {
            ch = static_cast<wchar_t>(std::towlower(ch));
        }
        // The regular file test passes over a folder that happens to be named x.ies.
        if (entry.is_regular_file() && (extension == L".ies" || extension == L".ldt")) {
            files.push_back(entry.path());
        }
    }
    return files;
}

std::wstring PicturesFolder(const TScratchFolder& scratch) {
    const char* keep = std::getenv("CANDORIX_PICTURES_OUT");
    // Nothing here creates the named folder.
    return keep != nullptr ? fs::path(keep).native() + L"\\" : scratch.Path();
}

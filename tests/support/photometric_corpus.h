#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TScratchFolder;

// The folder of photometric files that CANDORIX_CORPUS names; empty when it names none.
std::filesystem::path CorpusFolder();

// The files below a folder whose extension is .ies or .ldt in any case, in the order of the walk.
std::vector<std::filesystem::path> PhotometricFilesBelow(const std::filesystem::path& folder);

// Where a test writes its pictures, with a trailing backslash: the folder that CANDORIX_PICTURES_OUT names, for
// another program to judge them, or else the scratch folder.
std::wstring PicturesFolder(const TScratchFolder& scratch);

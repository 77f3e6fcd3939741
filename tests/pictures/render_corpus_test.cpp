/*
 * Walks a folder of photometric files, loads each one and saves it as an 8-bit PNG, then checks
 * the two result codes. Without a corpus the test is skipped rather than passed.
 */
#include "core/file_io.h"
#include "core/photometric_loader.h"
#include "pictures/render_files.h"
#include "support/photometric_corpus.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every file of the corpus renders as the command line renders it: type A is refused, the others give a picture.
TEST(RenderCorpus, TheCorpusNamedByCandorixCorpusRenders) {
    const std::filesystem::path corpus = CorpusFolder();
    if (corpus.empty()) {
        GTEST_SKIP() << "CANDORIX_CORPUS names no folder";
    }
    const TScratchFolder folder;
    int rendered = 0;
    for (const std::filesystem::path& file : PhotometricFilesBelow(corpus)) {
        TiesData data = CreateIesData(file.filename().native());
        LoadPhotometricText(data, "corpus", ReadFileText(file.native()), false);
        ASSERT_FALSE(data.Ies.Invalid) << file;
        TRenderParams params;
        MakeRenderParams(data.Ies, {0, 0, 200, 200}, nullptr, nullptr, nullptr, nullptr, params);
        // The number goes up for refused files too, so outputs never share a name, even where
        // corpus files do.
        const std::wstring name = std::to_wstring(rendered++) + L"_render.png";
        TResultPair result;
        SaveRenderPng(PicturesFolder(folder) + name, params, 8, result);
        EXPECT_EQ(result.ErrorCode, data.Ies.PhotType == 3 ? 1501 : 0) << file;
        EXPECT_EQ(result.SystemCode, 0u) << file;
    }
    // A folder without photometric files would otherwise pass with nothing checked.
    EXPECT_GT(rendered, 0);
}

} // namespace

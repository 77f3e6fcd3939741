#include "core/file_io.h"
#include "core/photometric_loader.h"
#include "pictures/render_files.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Every file of the corpus renders as the command line renders it: type A is refused, the others give a picture.
TEST(RenderCorpus, TheCorpusNamedByCandorixCorpusRenders) {
    const char* corpus = std::getenv("CANDORIX_CORPUS");
    if (corpus == nullptr || *corpus == '\0') {
        GTEST_SKIP() << "CANDORIX_CORPUS names no folder";
    }
    const TScratchFolder folder;
    const char* keep = std::getenv("CANDORIX_PICTURES_OUT");
    int rendered = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        const std::wstring extension = entry.path().extension().native();
        if (!entry.is_regular_file() || (extension != L".ies" && extension != L".ldt" && extension != L".IES")) {
            continue;
        }
        TiesData data = CreateIesData(entry.path().filename().native());
        LoadPhotometricText(data, "corpus", ReadFileText(entry.path().native()), false);
        ASSERT_FALSE(data.Ies.Invalid) << entry.path();
        TRenderParams params;
        MakeRenderParams(data.Ies, {0, 0, 200, 200}, nullptr, nullptr, nullptr, nullptr, params);
        const std::wstring name = std::to_wstring(rendered++) + L"_render.png";
        TResultPair result;
        SaveRenderPng((keep ? std::wstring(keep, keep + std::strlen(keep)) + L"\\" : folder.Path()) + name, params, 8,
                      result);
        EXPECT_EQ(result.ErrorCode, data.Ies.PhotType == 3 ? 1501 : 0) << entry.path();
        EXPECT_EQ(result.SystemCode, 0u) << entry.path();
    }
    EXPECT_GT(rendered, 0);
}

} // namespace

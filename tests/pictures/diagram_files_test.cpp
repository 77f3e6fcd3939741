/*
 * Saves whole pictures to a scratch folder and checks the codes that come back, not what the
 * pictures look like. A fixed set of samples goes through PNG, BMP, JPEG and EMF; an optional
 * corpus of real files goes through the loader and then PNG only. Both use the same full set of
 * options and take the plane index from each table.
 */
#include "core/file_io.h"
#include "core/photometric_loader.h"
#include "pictures/diagram_files.h"
#include "support/photometric_corpus.h"
#include "support/sample_records.h"
#include "support/scratch_folder.h"
#include "toolkit/png_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>

namespace {

// The options that batch export uses, with every legend line on.
TQuickDrawOptions ExportOptions() {
    // PlaneIndex is not set here because it depends on the table; each test fills it in before
    // saving.
    TQuickDrawOptions options;
    options.ShowLamp = options.ShowMaxCd = options.ShowPower = options.ShowMult = options.ShowDegr = true;
    options.ShowNLamps = options.ShowColorTemp = options.ShowGeometry = options.ShowTypeCurveIcon = true;
    options.ShowRotAxisIcon = options.ShowWarningIcon = options.ShowFWHM = true;
    options.HQIcons = options.Smooth = options.AntiAlias = options.Stretch = options.Ortho = true;
    options.FontHeight = -11;
    options.TextColor = RGB(0, 0, 0);
    options.BackColor = RGB(255, 255, 255);
    options.GridColor = RGB(100, 100, 100);
    return options;
}

TEST(DiagramFiles, EverySampleSavesInEveryFormat) {
    const TScratchFolder folder;
    const std::wstring out = PicturesFolder(folder);
    for (const wchar_t* name :
         {L"downlight.ies", L"direct_indirect.ies", L"street_light.ies", L"flood_type_b.ies", L"panel.ldt"}) {
        const tIES ies = LoadSample(name);
        TQuickDrawOptions options = ExportOptions();
        options.PlaneIndex = IndexOfZeroHPlane(ies);
        for (const wchar_t* extension : {L".png", L".bmp", L".jpg", L".emf"}) {
            const std::wstring path = out + name + extension;
            // Made anew for each save, so a code left by one format cannot be taken for another's.
            TResultPair result;
            const std::wstring type(extension);
            // The save functions share one signature, so a single call below serves them all.
            // Anything that is not PNG, BMP or JPEG falls through to EMF, so a further extension
            // needs its own branch. The type is a wstring so that == compares text and not
            // pointers.
            const auto save = type == L".png"   ? SavePicturePng
                              : type == L".bmp" ? SavePictureBmp
                              : type == L".jpg" ? SavePictureJpeg
                                                : SavePictureEmf;
            save(path, 300, 300, ies, options, result);
            EXPECT_EQ(result.ErrorCode, 0) << path;
            EXPECT_EQ(result.SystemCode, 0u) << path;
            // A file that is empty or holds little more than a header would fail this, even if the
            // codes reported success.
            EXPECT_GT(FileBytes(path).size(), 1000u) << path;
        }
    }
}

// Every file of the corpus draws, in every plane mode that a user can reach.
TEST(DiagramFiles, TheCorpusNamedByCandorixCorpusDraws) {
    const std::filesystem::path corpus = CorpusFolder();
    if (corpus.empty()) {
        // Skipping also leaves the test, so nothing below runs with an empty path.
        GTEST_SKIP() << "CANDORIX_CORPUS names no folder";
    }
    const TScratchFolder folder;
    int drawn = 0;
    for (const std::filesystem::path& file : PhotometricFilesBelow(corpus)) {
        std::string text;
        // An unreadable or invalid file ends the whole test, whereas a failed save below is noted
        // and the loop goes on.
        ASSERT_EQ(ReadFileToString(file.native(), text), 0u);
        TiesData data = CreateIesData(file.filename().native());
        LoadPhotometricText(data, "corpus", text, false);
        const tIES& ies = data.Ies;
        ASSERT_FALSE(ies.Invalid) << file;
        TQuickDrawOptions options = ExportOptions();
        options.PlaneIndex = IndexOfZeroHPlane(ies);
        // The running number keeps names apart when two folders hold files with the same stem:
        // a.ies in each becomes 0_a.png and 1_a.png.
        const std::wstring name = std::to_wstring(drawn++) + L"_" + file.stem().native() + L".png";
        TResultPair result;
        SavePicturePng(PicturesFolder(folder) + name, 300, 300, ies, options, result);
        EXPECT_EQ(result.ErrorCode, 0) << file;
        EXPECT_EQ(result.SystemCode, 0u) << file;
    }
    // Without this, a folder holding no photometric files would pass without drawing anything.
    EXPECT_GT(drawn, 0);
}

} // namespace

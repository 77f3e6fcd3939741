// Every photometric file of a folder reads, converts and travels to the other format; EULUMDAT files also check the
// flux integration against the fractions that they state themselves.
#include "grid_fixtures.h"

#include "core/conversion.h"
#include "core/file_io.h"
#include "core/flux.h"
#include "core/ies_writer.h"
#include "core/ldt_writer.h"
#include "core/tokenizer.h"
#include "support/photometric_corpus.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two values that a EULUMDAT file states about its own light, in percent.
struct TStatedFractions {
    double Downward, OutputRatio;
};

TStatedFractions StatedFractions(const std::string& text) {
    Tparser lines(text, -1);
    lines.SetPos(21);
    const double downward = lines.ReadFloat();
    return {downward, lines.ReadFloat()};
}

double Turned(double angle) {
    const double turned = std::fmod(angle, 360.0);
    return turned < 0 ? turned + 360 : turned;
}

// Every intensity of a converted record lies within 0.2% of the peak of the source's intensity in the same direction,
// in candela; planes of the converted record that the source does not store (its mirror images) are passed over.
void ExpectSameLight(const tIES& source, const tIES& converted) {
    ASSERT_EQ(converted.VAngles, source.VAngles);
    double peak = 0;
    for (const TValues& row : source.Candela) {
        for (const double value : row) {
            peak = std::max(peak, std::fabs(value * source.FluxMult));
        }
    }
    int compared = 0;
    for (std::size_t i = 0; i < converted.HAngles.size(); ++i) {
        for (std::size_t j = 0; j < source.HAngles.size(); ++j) {
            if (std::fabs(Turned(converted.HAngles[i]) - Turned(source.HAngles[j])) > 1e-6) {
                continue;
            }
            for (std::size_t v = 0; v < source.VAngles.size(); ++v) {
                ASSERT_NEAR(converted.Candela[i][v] * converted.FluxMult, source.Candela[j][v] * source.FluxMult,
                            peak * 0.002)
                    << "plane " << source.HAngles[j] << ", angle " << source.VAngles[v];
            }
            ++compared;
            break;
        }
    }
    EXPECT_GT(compared, 0);
}

void CheckFile(const fs::path& path, const TScratchFolder& scratch) {
    SCOPED_TRACE(path.string());
    std::string text;
    ASSERT_EQ(ReadFileToString(path.native(), text), 0u);
    TiesData data = CreateIesData(path.filename().native());
    LoadPhotometricText(data, path.string(), text, false);
    ASSERT_FALSE(data.Ies.Invalid) << data.Info[InfoError];
    const tIES& ies = data.Ies;
    const double total = CalcLuminousFlux(ies, true, false);
    EXPECT_GT(total, 0);

    TexportResults results;
    if (data.Kind == TFileKind::Ldt) {
        const TStatedFractions stated = StatedFractions(text);
        // This file is known to misstate its downward fraction.
        if (path.filename() != "example.ldt") {
            EXPECT_NEAR(CalcLuminousFlux(ies, true, true) * 100 / total, stated.Downward, 0.5);
        }
        EXPECT_NEAR(total * 100 / (ies.Lamps * ies.Lumens), stated.OutputRatio, 5);
        ExportLdtToIesNamed(data, scratch.Path(), false, results);
    } else {
        TexportResults fixed;
        FixAndSaveIes(data, scratch.Path(), false, fixed);
        ASSERT_EQ(fixed.Result.ErrorCode, 0);
        EXPECT_EQ(KeywordLines(scratch.Read(fixed.Target)), KeywordLines(text));
        ExportIesToLdtNamed(data, scratch.Path(), true, results);
    }
    ASSERT_EQ(results.Result.ErrorCode, 0) << std::string(results.Message.begin(), results.Message.end());
    ASSERT_EQ(results.Result.SystemCode, 0u);
    const TiesData converted = ReadText(results.Target, scratch.Read(results.Target));
    ASSERT_FALSE(converted.Ies.Invalid) << converted.Info[InfoError];
    // Type B turns into type C by cross-sections, which keeps the beam but not its flux.
    if (ies.PhotType != 2) {
        EXPECT_NEAR(CalcLuminousFlux(converted.Ies, true, false), total, total * 0.01 + 0.1);
        ExpectSameLight(ies, converted.Ies);
    }
}

int CheckFolder(const fs::path& folder) {
    const TScratchFolder scratch;
    const std::vector<fs::path> files = PhotometricFilesBelow(folder);
    for (const fs::path& file : files) {
        CheckFile(file, scratch);
    }
    return static_cast<int>(files.size());
}

TEST(PhotometryFolders, OurSamples) {
    EXPECT_EQ(CheckFolder(fs::path(SamplePath(L""))), 5);
}

TEST(PhotometryFolders, TheCorpusNamedByCandorixCorpus) {
    const fs::path corpus = CorpusFolder();
    if (corpus.empty()) {
        GTEST_SKIP() << "CANDORIX_CORPUS names no folder";
    }
    EXPECT_GT(CheckFolder(corpus), 0);
}

} // namespace

#include "core/file_io.h"
#include "core/photometric_loader.h"
#include "core/text_codes.h"
#include "pictures/diagram_files.h"
#include "pictures/picture_pipeline.h"
#include "support/sample_records.h"
#include "support/scratch_folder.h"
#include "toolkit/dib_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The pictures of a table of options, kept as hashes of their bytes in a file beside this test. They were taken from
// the drawing as it stood before anything of it was built once per process, so a faster drawing must give them
// unchanged. A change that is meant to alter pictures writes the file anew: CANDORIX_RECORD_PICTURES names where.
std::wstring HashFile() {
    return std::wstring(CANDORIX_SOURCE_DIR) + L"/tests/pictures/picture_hashes.txt";
}

std::string Hash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 0x100000001b3u;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The system fills a metafile's font record with the font's description and leaves the rest of the record, the
// names and style that follow it, as it found the memory: those bytes are no part of the picture.
std::string WithoutFontLeftovers(std::string bytes) {
    constexpr std::uint32_t FontRecord = 82;
    constexpr std::size_t DescriptionEnd = 8 + 4 + sizeof(LOGFONTW);
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        std::memcpy(&type, bytes.data() + at, 4);
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (size < 8 || at + size > bytes.size()) {
            break;
        }
        if (type == FontRecord && size > DescriptionEnd) {
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at + DescriptionEnd),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + size), '\0');
        }
        at += size;
    }
    return bytes;
}

TQuickDrawOptions Batch() {
    TQuickDrawOptions options;
    options.ShowLamp = options.ShowMaxCd = options.ShowPower = true;
    options.HQIcons = options.Smooth = options.AntiAlias = options.Stretch = options.Ortho = true;
    options.FontHeight = -11;
    options.TextColor = RGB(0, 0, 0);
    options.BackColor = RGB(255, 255, 255);
    options.GridColor = RGB(100, 100, 100);
    return options;
}

TQuickDrawOptions Everything() {
    TQuickDrawOptions options = Batch();
    options.ShowMult = options.ShowDegr = options.ShowNLamps = options.ShowColorTemp = options.ShowFWHM = true;
    options.ShowGeometry = options.ShowTypeCurveIcon = options.ShowRotAxisIcon = options.ShowWarningIcon = true;
    options.ShowAbsVovuradIcon = true;
    options.FluxState = 2;
    return options;
}

struct TCase {
    const char* Name;
    TQuickDrawOptions Options;
    int Width, Height;
};

std::vector<TCase> Cases() {
    TQuickDrawOptions strip = Everything();
    strip.HQIcons = false;
    TQuickDrawOptions labels = Everything();
    labels.TextLabels = true;
    TQuickDrawOptions plain = Everything();
    plain.AntiAlias = plain.Smooth = false;
    plain.GroupLines = true;
    TQuickDrawOptions coloured = Everything();
    coloured.TextColor = RGB(20, 40, 200);
    coloured.BackColor = RGB(250, 240, 200);
    coloured.GridColor = RGB(90, 120, 60);
    return {{"batch", Batch(), 300, 300}, {"everything", Everything(), 300, 300},
            {"strip", strip, 240, 180},   {"labels", labels, 300, 300},
            {"plain", plain, 200, 150},   {"coloured", coloured, 160, 160}};
}

std::string ScreenPixels(const tIES& ies, std::int32_t flags, const TQuickDrawOptions& options, int w, int h) {
    TDibSurface surface = TDibSurface::Create(w, h);
    EXPECT_EQ(RenderPicture(surface.Dc(), w, h, ies, flags, options, false), 0);
    const std::uint8_t* bits = surface.Bits();
    return {reinterpret_cast<const char*>(bits), static_cast<std::size_t>(surface.Stride() * h)};
}

constexpr const wchar_t* Samples[] = {L"downlight.ies", L"direct_indirect.ies", L"street_light.ies",
                                      L"flood_type_b.ies", L"panel.ldt"};

// Every picture of the table by its name, for the samples from `first` to `last`: the files of the four savers and
// the drawings on the screen's surfaces.
std::map<std::string, std::string> DrawTable(std::size_t first, std::size_t last) {
    const TScratchFolder folder;
    std::map<std::string, std::string> hashes;
    for (std::size_t at = first; at <= last; ++at) {
        const wchar_t* sample = Samples[at];
        const tIES ies = LoadSample(sample);
        const std::string prefix = WideToAnsi(sample) + " ";
        for (TCase entry : Cases()) {
            entry.Options.PlaneIndex = IndexOfZeroHPlane(ies);
            const struct {
                const char* Extension;
                decltype(&SavePicturePng) Save;
            } savers[] = {
                {"png", SavePicturePng}, {"bmp", SavePictureBmp}, {"jpg", SavePictureJpeg}, {"emf", SavePictureEmf}};
            for (const auto& saver : savers) {
                const std::wstring path = folder.Path(L"picture." + AnsiToWide(saver.Extension));
                TResultPair result;
                saver.Save(path, entry.Width, entry.Height, ies, entry.Options, result);
                EXPECT_EQ(result.ErrorCode, 0);
                const std::string bytes = FileBytes(path);
                hashes[prefix + entry.Name + " " + saver.Extension] =
                    Hash(saver.Save == SavePictureEmf ? WithoutFontLeftovers(bytes) : bytes);
            }
            TQuickDrawOptions thumbnail = entry.Options;
            hashes[prefix + entry.Name + " thumbnail"] =
                Hash(ScreenPixels(ies, dfBackground | dfDiagram | dfThumbnail, thumbnail, 96, 96));
            thumbnail.AAThumbnails = true;
            hashes[prefix + entry.Name + " smooth-thumbnail"] =
                Hash(ScreenPixels(ies, dfBackground | dfDiagram | dfThumbnail, thumbnail, 96, 96));
            hashes[prefix + entry.Name + " screen"] =
                Hash(ScreenPixels(ies, dfBackground | dfDiagram, entry.Options, 420, 380));
        }
    }
    return hashes;
}

TEST(PictureBytes, TheSameOptionsDrawTheSamePicturesAsBefore) {
    const std::map<std::string, std::string> drawn = DrawTable(0, std::size(Samples) - 1);
    if (const char* record = std::getenv("CANDORIX_RECORD_PICTURES")) {
        std::ofstream out(record, std::ios::binary);
        for (const auto& [name, hash] : drawn) {
            out << hash << " " << name << "\n";
        }
        GTEST_SKIP() << "recorded " << drawn.size() << " pictures";
    }
    std::map<std::string, std::string> recorded;
    std::istringstream lines(FileBytes(HashFile()));
    for (std::string hash, name; lines >> hash && std::getline(lines >> std::ws, name);) {
        recorded[name] = hash;
    }
    EXPECT_EQ(drawn.size(), recorded.size());
    for (const auto& [name, hash] : drawn) {
        EXPECT_EQ(hash, recorded[name]) << name;
    }
    // Drawn again in the same process, a sample's pictures are what they were, whatever the first round kept.
    for (const auto& [name, hash] : DrawTable(1, 1)) {
        EXPECT_EQ(hash, drawn.at(name)) << name;
    }
}

} // namespace

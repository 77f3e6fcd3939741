/*
 * Reads EULUMDAT text into the photometric record that the rest of the program uses for IES data.
 * The constructor runs Parse, which takes the header and lamp sets by line position, checks the
 * counts against the limits and the lines left, and then reads the angles and the candela table.
 * Loaded becomes true only at the end of a complete read; otherwise the constructor puts the
 * parser's error into the header's free text. LoadLdtFile passes the object on to FillIesData in
 * either case.
 */
#include "core/ldt_reader.h"

#include "core/number_text.h"

#include <exception>
#include <string>
#include <utility>

namespace {

// "1x(T5 28W 2600lm 3000K)": one lamp set in words.
std::string LampSetText(std::int32_t count, const std::string& type, double watts, double flux,
                        const std::string& colorTemp) {
    const auto whole = [](double value) { return FloatToStr(RoundHalfEven(value)); };
    return std::to_string(count) + "x(" + type + " " + whole(watts) + "W " + whole(flux) + "lm " + colorTemp + "K)";
}

// How many planes a symmetry indicator stores out of `planes`; 0 for an unknown indicator.
std::int32_t StoredPlanes(std::int32_t isym, std::int32_t planes) {
    // Halves and quarters include the planes at both ends, hence the + 1. With 24 planes,
    // indicator 0 stores 24, 1 stores 1, 2 and 3 store 13, and 4 stores 7.
    switch (isym) {
    case 0:
        return planes;
    case 1:
        return 1;
    case 2:
    case 3:
        return planes / 2 + 1;
    case 4:
        return planes / 4 + 1;
    default:
        return 0;
    }
}

// Isym 3 stores the planes from C270 through C0 to C90, which mirror C90 to C270. Row `NumH - 1 - k` holds the k-th
// stored plane, so it is labelled with the mirror of that plane's angle, by the rule that the writer and the render
// unfold a half with. Files with evenly spaced planes give the same labels as "the first angles plus 90".
void LabelMirroredHalf(TValues& hAngles, const TValues& cAngles, std::int32_t stored) {
    const std::size_t planes = cAngles.size();
    // C270 sits three quarters of the way round, which needs a plane count divisible by 4. With 24
    // planes 15 degrees apart, first is 18 (270 degrees) and 13 planes are stored. Index 24 wraps
    // to C0, taken as 360, and index 30 to C90, taken as 450. They fill the labels from the back,
    // so C270 gives the last label and C90 the first.
    const std::size_t first = planes * 3 / 4;
    TValues labels(static_cast<std::size_t>(stored));
    bool ascending = planes % 4 == 0;
    for (std::size_t k = 0; ascending && k < labels.size(); ++k) {
        const std::size_t index = first + k;
        const double angle = index < planes ? cAngles[index] : cAngles[index - planes] + 360;
        labels[labels.size() - 1 - k] = MirroredIntoStored(TStoredPart::Half, 90, angle);
    }
    for (std::size_t r = 1; ascending && r < labels.size(); ++r) {
        ascending = labels[r - 1] < labels[r];
    }
    // The labels are used only if they rise strictly from 90 to 270. A repeated angle or an uneven
    // circle falls through to the plain rule, where 0 to 180 becomes 90 to 270.
    if (ascending && labels.front() == 90 && labels.back() == 270) {
        hAngles = labels;
        return;
    }
    hAngles.assign(cAngles.begin(), cAngles.begin() + stored);
    for (double& angle : hAngles) {
        angle += 90;
    }
}

} // namespace

Tldtfile::Tldtfile(std::string_view text) {
    Tparser parser(text, -1);
    Loaded = false;
    // Called from the constructor, this runs the Parse of this class, even if a derived class
    // overrides it.
    Parse(parser);
    if (!Loaded) {
        Header.Text[HeaderFreeText] =
            parser.ErrorText.empty() ? "Unable to parse. Unexpected end of the file" : parser.ErrorText;
    }
}

void Tldtfile::Parse(Tparser& parser) {
    TVovurad_& data = Data;
    auto& entries = Header.Text;
    Loaded = false;
    try {
        // The order of the calls is the file's line order. Next and Skip step over lines whose
        // values are not kept, such as the two angle steps, so adding or removing a read shifts
        // everything after it up to the next SetPos.
        parser.SetPos(0);
        entries[HeaderManufacturer] = parser.ReadString();
        parser.Next();
        Isym = parser.ReadInt();
        const std::int32_t planes = parser.ReadInt();
        parser.Next();
        const std::int32_t gammas = parser.ReadInt();
        parser.Next();
        entries[HeaderTest] = parser.ReadString();
        entries[HeaderLuminaire] = parser.ReadString();
        entries[HeaderLuminaireCatalog] = parser.ReadString();
        entries[HeaderLdtFileName] = parser.ReadString();
        parser.Skip(4);
        // Millimetres become metres, in line with Units = 2 below: 1200 is stored as 1.2.
        data.Length = parser.ReadFloat() / 1000;
        data.Width = parser.ReadFloat() / 1000;
        data.Height = parser.ReadFloat() / 1000;
        if (data.Width == 0) {
            // A round luminous area: the length is its diameter, marked by the sign.
            data.Length = -data.Length;
        }

        parser.SetPos(25);
        const std::int32_t sets = parser.ReadInt();
        // Without lamp sets, one lamp of 1000 lm is assumed, which suits intensities given per
        // 1000 lm.
        if (sets == 0) {
            data.Lamps = 1;
            data.Lumens = 1000;
            data.Watts = 0;
        }
        // Testing Ok ends the loop when the data run out, however large the stated count. The
        // first set supplies the numbers of the record; later sets add only to the lamp text.
        for (std::int32_t set = 0; set < sets && parser.Ok; ++set) {
            const std::int32_t count = parser.ReadInt();
            const std::string type = parser.ReadString();
            const double flux = parser.ReadFloat();
            const std::string colorTemp = parser.ReadString();
            parser.Next();
            const double watts = parser.ReadFloat();
            if (set == 0) {
                data.Lamps = count;
                data.Lumens = flux;
                data.ColorTemp = colorTemp;
                data.Watts = watts;
                entries[HeaderLamp] = sets == 1 ? type : LampSetText(count, type, watts, flux, colorTemp);
            } else {
                entries[HeaderLamp] += " or " + LampSetText(count, type, watts, flux, colorTemp);
            }
        }
        data.CandelaMult = 1.0;
        parser.Skip(10);
        if (!parser.Ok) {
            return;
        }

        const std::int32_t stored = StoredPlanes(Isym, planes);
        if (Isym < 0 || Isym > 4) {
            parser.Fail("The symmetry indicator " + std::to_string(Isym) + " is not 0 to 4");
            return;
        }
        // At least one plane also means that stored is not above planes, so the copies from the
        // start of cAngles stay within it.
        if (planes < 1 || planes > MaxAngleCount || gammas < 1 || gammas > MaxAngleCount) {
            parser.Fail("The number of C planes or intensities is out of range");
            return;
        }
        if (data.Lamps > MaxLampCount) {
            parser.Fail("The number of lamps is out of range");
            return;
        }
        // Checked before the tables are allocated, so a short file with huge counts reserves no
        // memory for them. Every C angle is listed even where few planes are stored: 24 planes, 19
        // gammas and indicator 4 need 24 + 19 + 7 * 19 = 176 values. The product is taken in 64
        // bits to avoid overflow.
        if (planes + gammas + static_cast<std::int64_t>(stored) * gammas > parser.Remaining()) {
            parser.Fail("Unexpected end of the file");
            return;
        }
        TValues cAngles(static_cast<std::size_t>(planes));
        for (double& angle : cAngles) {
            angle = parser.ReadFloat();
        }
        data.VAngles.resize(static_cast<std::size_t>(gammas));
        for (double& angle : data.VAngles) {
            angle = parser.ReadFloat();
        }
        data.NumV = gammas;
        data.NumH = stored;
        data.PhotType = 1;
        data.Units = 2;
        // All rows exist before the first is filled, because indicator 3 fills them from the last
        // to the first, matching the order of the labels from LabelMirroredHalf.
        data.Candela.assign(static_cast<std::size_t>(stored), TValues(static_cast<std::size_t>(gammas)));
        for (std::int32_t row = 0; row < stored; ++row) {
            // Isym 3 stores its first plane at C270, which becomes the last row.
            TValues& values = data.Candela[static_cast<std::size_t>(Isym == 3 ? stored - 1 - row : row)];
            for (double& value : values) {
                value = parser.ReadFloat();
            }
        }
        if (Isym == 3) {
            LabelMirroredHalf(data.HAngles, cAngles, stored);
        } else {
            data.HAngles.assign(cAngles.begin(), cAngles.begin() + stored);
        }
        // A failure while reading the angles or intensities leaves Ok false, so a partly filled
        // table does not count as loaded.
        Loaded = parser.Ok;
    } catch (const std::exception& error) {
        parser.Fail(error.what());
        Loaded = false;
    }
}

void LoadLdtFile(TiesData& target, std::string_view path, std::string_view text) {
    Tldtfile file(text);
    FillIesData(std::move(file), TFileKind::Ldt, target, path, text);
}

#include "core/ldt_writer.h"

#include "core/conversion.h"
#include "core/file_io.h"
#include "core/flux.h"
#include "core/ies_writer.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "core/text_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

constexpr int MaxLdtPlanes = 65535;

// The step between evenly spaced angles (a leading step of 0 is passed over), 0 when they are not even.
double UniformStep(const TValues& angles) {
    if (angles.size() < 2) {
        return 0;
    }
    std::size_t first = 1;
    while (first + 1 < angles.size() && angles[first] - angles[first - 1] == 0) {
        ++first;
    }
    const double step = angles[first] - angles[first - 1];
    for (std::size_t i = first + 1; i < angles.size(); ++i) {
        if (angles[i] - angles[i - 1] != step) {
            return 0;
        }
    }
    return step;
}

double Normalized(double angle) {
    double turned = std::fmod(angle, 360.0);
    if (turned < 0) {
        turned += 360;
    }
    return turned == 360 ? 0 : turned;
}

// A direction of the full circle and the stored plane that holds its light.
struct TCPlane {
    double Angle;
    int Plane;
};

// Every direction that the stored planes stand for, by the mirror symmetry that their range implies: a half is
// mirrored about the line through its ends, a quarter about both of its edges. Sorted, each angle once.
std::vector<TCPlane> FullCircle(const TValues& h, int mirrors) {
    std::vector<TCPlane> circle;
    const double first = h.front();
    for (int plane = 0; plane < static_cast<int>(h.size()); ++plane) {
        const double angle = h[static_cast<std::size_t>(plane)];
        circle.push_back({Normalized(angle), plane});
        if (mirrors >= 1) {
            circle.push_back({Normalized(2 * first - angle), plane});
        }
        if (mirrors == 2) {
            circle.push_back({Normalized(2 * (first + 90) - angle), plane});
            circle.push_back({Normalized(angle + 180), plane});
        }
    }
    std::stable_sort(circle.begin(), circle.end(),
                     [](const TCPlane& a, const TCPlane& b) { return a.Angle < b.Angle; });
    circle.erase(std::unique(circle.begin(), circle.end(),
                             [](const TCPlane& a, const TCPlane& b) { return a.Angle == b.Angle; }),
                 circle.end());
    return circle;
}

// The planes of the full circle that a symmetry indicator stores, as the reader takes them: 0 all, 2 the first half
// (C0 to C180), 3 from C270 through C0 to C90, 4 the first quarter (C0 to C90). Empty when the circle does not line
// up with the indicator.
std::vector<int> StoredRows(const std::vector<TCPlane>& circle, int isym) {
    const std::size_t count = circle.size();
    std::vector<int> rows;
    const auto take = [&](std::size_t from, std::size_t number) {
        for (std::size_t k = 0; k < number; ++k) {
            rows.push_back(circle[(from + k) % count].Plane);
        }
    };
    switch (isym) {
    case 0:
        take(0, count);
        break;
    case 2:
        if (count % 2 == 0 && circle[0].Angle == 0 && circle[count / 2].Angle == 180) {
            take(0, count / 2 + 1);
        }
        break;
    case 3:
        if (count % 4 == 0 && circle[count * 3 / 4].Angle == 270 && circle[count / 4].Angle == 90) {
            take(count * 3 / 4, count / 2 + 1);
        }
        break;
    case 4:
        if (count % 4 == 0 && circle[0].Angle == 0 && circle[count / 4].Angle == 90) {
            take(0, count / 4 + 1);
        }
        break;
    default:
        break;
    }
    return rows;
}

TplanesLTD SeriesOf(const std::vector<TCPlane>& circle) {
    TplanesLTD series;
    for (const TCPlane& plane : circle) {
        series.Angles.push_back(plane.Angle);
    }
    series.Count = static_cast<int>(series.Angles.size());
    series.Step = UniformStep(series.Angles);
    return series;
}

double Millimetres(double length, int units) {
    return std::fabs(length) * (units == 1 ? 304.8 : 1000);
}

std::string TwoDecimals(double value) {
    return RoundToStr(2, false, value);
}

std::string DateText(const TCalendarDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

} // namespace

std::optional<TLdtLayout> PlanLdtLayout(const tIES& ies) {
    const TValues& h = ies.HAngles;
    if (h.empty() || ies.VAngles.empty() || ies.Candela.size() != h.size()) {
        return std::nullopt;
    }
    TLdtLayout layout;
    layout.Gammas.Angles = ies.VAngles;
    layout.Gammas.Count = static_cast<int>(ies.VAngles.size());
    layout.Gammas.Step = UniformStep(ies.VAngles);
    if (h.size() == 1) {
        // Rotational symmetry: one plane stands for 24.
        layout.Isym = 1;
        layout.CPlanes.Step = 15;
        layout.CPlanes.Count = 24;
        for (int i = 0; i < 24; ++i) {
            layout.CPlanes.Angles.push_back(i * 15.0);
        }
        layout.Rows = {0};
        return layout;
    }
    std::vector<TCPlane> circle;
    const TStoredPart part = StoredPart(h);
    if (part == TStoredPart::Other) {
        // Planes that reach no further than a half stand for nothing beyond themselves: they do not close a circle.
        if (h.back() - h.front() <= 180) {
            return std::nullopt;
        }
        layout.Isym = 0;
        circle = FullCircle(h, 0);
    } else {
        // The indicator names the mirror line: a half whose line is C0-C180 is 2, C90-C270 is 3, a quarter between
        // C0-C180 and C90-C270 is 4. A half or a quarter mirrored about any other line is written whole.
        const bool quarter = part == TStoredPart::Quarter;
        circle = FullCircle(h, quarter ? 2 : 1);
        const double axis = std::fmod(Normalized(h.front()), quarter ? 90.0 : 180.0);
        layout.Isym = quarter ? (axis == 0 ? 4 : 0) : (axis == 0 ? 2 : axis == 90 ? 3 : 0);
    }
    layout.Rows = StoredRows(circle, layout.Isym);
    if (layout.Rows.empty()) {
        // The planes do not line up with the indicator's own: every direction is written out.
        layout.Isym = 0;
        layout.Rows = StoredRows(circle, 0);
    }
    if (circle.size() > MaxLdtPlanes) {
        return std::nullopt;
    }
    layout.CPlanes = SeriesOf(circle);
    return layout;
}

std::string LdtFileText(const TiesData& data, const TLdtLayout& layout, const std::wstring& targetName,
                        double totalFlux, double downwardFlux) {
    return LdtFileText(data, layout, targetName, totalFlux, downwardFlux, LocalToday());
}

std::string LdtFileText(const TiesData& data, const TLdtLayout& layout, const std::wstring& targetName,
                        double totalFlux, double downwardFlux, const TCalendarDate& written) {
    const tIES& ies = data.Ies;
    const auto info = [&](int line) { return line < static_cast<int>(data.Info.size()) ? data.Info[line] : ""; };
    std::string text;
    const auto line = [&](const std::string& value) {
        text += value;
        text += "\r\n";
    };
    // A round opening is given as equal negative width and length: its diameter goes first, and the width is 0.
    const bool round = ies.Width < 0 && ies.Width == ies.Length;
    const bool noLength = ies.Length == 0 || round;
    const double length = Millimetres(ies.Length == 0 ? ies.Width : ies.Length, ies.Units);
    const std::string width = noLength ? "0" : TwoDecimals(Millimetres(ies.Width, ies.Units));
    const std::string height = TwoDecimals(Millimetres(ies.Height, ies.Units));

    line(info(InfoManufacturer));
    line("2");
    line(std::to_string(layout.Isym));
    line(std::to_string(layout.CPlanes.Count));
    line(TwoDecimals(layout.CPlanes.Step));
    line(std::to_string(layout.Gammas.Count));
    line(TwoDecimals(layout.Gammas.Step));
    line(info(InfoTest));
    line(info(InfoLuminaire));
    line(info(InfoLuminaireCatalog));
    line(WideToAnsi(targetName));
    line(DateText(written) + " Candorix 3.6");
    line(TwoDecimals(length));
    line(width);
    line(height);
    line(TwoDecimals(length));
    line(width);
    for (int i = 0; i < 4; ++i) {
        line(height);
    }
    line(totalFlux == 0 ? "0" : TwoDecimals(downwardFlux * 100 / totalFlux));
    line(TwoDecimals(ies.Lumens > 0 ? totalFlux * 100 / ies.Lumens : totalFlux / 10));
    line("1");
    line("0");
    line("1");
    line(std::to_string(ies.Lamps));
    const std::string lamp = info(InfoLamp);
    const std::string lampCatalog = info(InfoLampCatalog);
    line(!lamp.empty() && !lampCatalog.empty() ? lamp + " / " + lampCatalog
         : !lampCatalog.empty()                ? "- / " + lampCatalog
                                               : lamp);
    line(TwoDecimals(ies.Lamps * ies.Lumens));
    line("");
    line("");
    line(std::to_string(ies.Watts));
    for (int i = 0; i < 10; ++i) {
        line("0");
    }
    for (const double angle : layout.CPlanes.Angles) {
        line(TwoDecimals(angle));
    }
    for (const double angle : layout.Gammas.Angles) {
        line(TwoDecimals(angle));
    }
    // cd per 1000 lm of one lamp; a file without a multiplier of its own uses the one that flux is computed with.
    const double multiplier = ies.CandelaMult > 0 ? ies.CandelaMult : ies.FluxMult;
    const double lamps = ies.Lamps == 0 ? 1 : ies.Lamps;
    const double scale = ies.Lumens > 0 ? multiplier * 1000 / ies.Lumens / lamps : multiplier / lamps;
    for (const int row : layout.Rows) {
        for (const double value : ies.Candela[static_cast<std::size_t>(row)]) {
            line(TwoDecimals(scale * value));
        }
    }
    return text;
}

void WriteLdtFile(const TiesData& data, const std::wstring& folder, const std::wstring& name, double totalFlux,
                  double downwardFlux, TexportResults& results) {
    TErrorHelper::SetResultCode(results.Result, ErrorCodes::ExportIesToLdt);
    results.Title = L"IES to LDT";
    results.Message = L"File \"%s\" successfully converted to \"%s\".";
    results.Target = name;
    const std::optional<TLdtLayout> layout = PlanLdtLayout(data.Ies);
    if (!layout) {
        // Without angles of one kind there is no series of them to write; otherwise the planes do not fit a
        // symmetry that the format can name.
        const wchar_t* const what = data.Ies.HAngles.empty()   ? L"H degrees"
                                    : data.Ies.VAngles.empty() ? L"V degrees"
                                                               : L"H-V planes";
        results.Message =
            L"Failed to convert \"%s\". Unable to transform " + std::wstring(what) + L".\r\"%s\" file was not saved";
        return;
    }
    results.Result = {0, WriteTextFile(folder + name, LdtFileText(data, *layout, name, totalFlux, downwardFlux))};
}

void WriteLdtGuarded(const TiesData& data, const std::wstring& folder, const std::wstring& name, double totalFlux,
                     double downwardFlux, TexportResults& results) {
    try {
        WriteLdtFile(data, folder, name, totalFlux, downwardFlux, results);
    } catch (const std::exception&) {
        TErrorHelper::SetResultCode(results.Result, ErrorCodes::LdtWriterException);
    }
}

void ExportIesAbsToLdt(const TiesData& data, const std::wstring& folder, const std::wstring& name,
                       TexportResults& results, bool fixAbs) {
    const double total = CalcLuminousFlux(data.Ies, false, false);
    const double downward = CalcLuminousFlux(data.Ies, false, true);
    if (fixAbs && data.Ies.Lumens <= 0) {
        // The computed flux stands in for the lamp flux that absolute photometry lacks; the record stays as it is.
        TiesData fixed = data;
        fixed.Ies.Lumens = total;
        WriteLdtGuarded(fixed, folder, name, total, downward, results);
        return;
    }
    WriteLdtGuarded(data, folder, name, total, downward, results);
    if (data.Ies.Lumens <= 0 && results.Result.ErrorCode == 0) {
        results.Message =
            L"File \"%s\" converted to \"%s\".\r\rWarning: LDT file format doesn't support absolute photometry (-1 "
            L"lm).\rPlease change lamp flux in the IES file(s) manually or switch On 'Fix abs photometry' in "
            L"Options/Other and try to export again.";
    }
}

void ExportIesBToLdt(const TiesData& data, const std::wstring& folder, const std::wstring& name,
                     TexportResults& results, bool fixAbs) {
    TErrorHelper::SetResultCode(results.Result, ErrorCodes::ExportIesToLdt);
    results.Title = L"IESb_IESc_LDT";
    const std::optional<TiesData> copy = FixIesData(data, name, results);
    if (!copy) {
        return;
    }
    TexportResults written;
    ExportIesAbsToLdt(*copy, folder, results.Target, written, fixAbs);
    results = written;
}

void ExportIesToLdt(const TiesData* data, const std::wstring& folder, const std::wstring& name, TexportResults& results,
                    bool fixAbs) {
    TErrorHelper::SetResultCode(results.Result, ErrorCodes::ExportIesToLdt);
    results.Title = L"IEStoLDT";
    if (data == nullptr || data->Ies.Invalid) {
        return;
    }
    switch (data->Ies.PhotType) {
    case 1:
        ExportIesAbsToLdt(*data, folder, name, results, fixAbs);
        break;
    case 2:
        ExportIesBToLdt(*data, folder, name, results, fixAbs);
        break;
    default:
        TErrorHelper::SetResultCode(results.Result, ErrorCodes::ConvertTypeA);
        break;
    }
}

void ExportIesToLdtNamed(const TiesData& data, const std::wstring& folder, bool fixAbs, TexportResults& results) {
    ExportIesToLdt(&data, folder, ChangeFileExtW(data.FileName, L"_IES.ldt"), results, fixAbs);
}

void ExportLdtToIes(const TiesData& data, const std::wstring& folder, const std::wstring& name,
                    TexportResults& results) {
    TErrorHelper::SetResultCode(results.Result, ErrorCodes::ExportLdtToIes);
    results.Target = name;
    results.Title = L"LDT to IES";
    results.Message = L"File \"%s\" successfully converted to \"%s\".";
    if (data.Ies.Invalid) {
        return;
    }
    WriteIesToResult(data, folder, name, data.Ies.PhotType, L"converted from LDT", results.Result);
}

void ExportLdtToIesNamed(const TiesData& data, const std::wstring& folder, bool /*ignored*/, TexportResults& results) {
    ExportLdtToIes(data, folder, ChangeFileExtW(data.FileName, L"_LDT.ies"), results);
}

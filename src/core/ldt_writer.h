#pragma once

#include "core/photometry.h"
#include "core/results.h"

#include <optional>
#include <string>
#include <vector>

// One angle series of a EULUMDAT file.
struct TplanesLTD {
    double Step = 0; // 0 when the angles are not evenly spaced
    int Count = 0;
    TValues Angles;
};

// How a type C record goes into a EULUMDAT file: the symmetry indicator, the C and gamma series, and for each
// intensity row of the file the record's plane that it holds.
struct TLdtLayout {
    int Isym = 0;
    TplanesLTD CPlanes;
    TplanesLTD Gammas;
    std::vector<int> Rows;
};
// Empty when the planes cannot be expressed in a EULUMDAT file.
std::optional<TLdtLayout> PlanLdtLayout(const tIES& ies);

// A day of the calendar, as the user's clock shows it.
struct TCalendarDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};
// Today by the local clock that the user sees, not by UTC.
TCalendarDate LocalToday();

// The text of the EULUMDAT file, dated on the given day (today's local date without one).
std::string LdtFileText(const TiesData& data, const TLdtLayout& layout, const std::wstring& targetName,
                        double totalFlux, double downwardFlux, const TCalendarDate& written);
std::string LdtFileText(const TiesData& data, const TLdtLayout& layout, const std::wstring& targetName,
                        double totalFlux, double downwardFlux);

// The export operations share one shape with the file list's conversion callbacks.
using TConversion = void (*)(const TiesData& data, const std::wstring& folder, bool option, TexportResults& results);

void WriteLdtFile(const TiesData& data, const std::wstring& folder, const std::wstring& name, double totalFlux,
                  double downwardFlux, TexportResults& results);
void WriteLdtGuarded(const TiesData& data, const std::wstring& folder, const std::wstring& name, double totalFlux,
                     double downwardFlux, TexportResults& results);
void ExportIesAbsToLdt(const TiesData& data, const std::wstring& folder, const std::wstring& name,
                       TexportResults& results, bool fixAbs);
void ExportIesBToLdt(const TiesData& data, const std::wstring& folder, const std::wstring& name,
                     TexportResults& results, bool fixAbs);
void ExportIesToLdt(const TiesData* data, const std::wstring& folder, const std::wstring& name, TexportResults& results,
                    bool fixAbs);
void ExportIesToLdtNamed(const TiesData& data, const std::wstring& folder, bool fixAbs, TexportResults& results);
void ExportLdtToIes(const TiesData& data, const std::wstring& folder, const std::wstring& name,
                    TexportResults& results);
void ExportLdtToIesNamed(const TiesData& data, const std::wstring& folder, bool ignored, TexportResults& results);

#pragma once

#include <windows.h>

#include "core/ldt_writer.h"
#include "core/photometry.h"
#include "core/results.h"
#include "ui/file_list_model.h"

#include <cstdint>
#include <functional>
#include <string>

struct TMainParts;

// The counts of a run over the selected files; each selected file row lands in exactly one of the three.
struct TConversionCounts {
    int Selected = 0;
    int Processed = 0;
    int Failed = 0;
    int Skipped = 0;
    bool AbsoluteMet = false;
};

// The text that sums up a run over the selected files. `single` is the one conversion's own message when exactly one
// file was selected and converted.
std::wstring ConversionSummary(const TConversionCounts& counts, bool fixAbsChecked, const std::wstring& single);

// Conversions of the selected files: to EULUMDAT, to IES, and a type B or turned file to type C. The new files go
// beside their sources, in the folder that the list shows, and appear in the list at once.
class TConversions {
public:
    explicit TConversions(TMainParts& parts);
    // "Convert to LDT" and "Convert to IES": the selected files of the other kind into `target`'s.
    void miConvertToClick(TFileKind target);
    void miSaveAsTypeCClick();

    // Shows a run's outcome (caption, text), and a failed single conversion (program code, system code, text);
    // message boxes unless replaced.
    std::function<void(const std::wstring& caption, const std::wstring& text)> ShowReport;
    std::function<void(int code, DWORD systemCode, const std::string& text)> ShowError;

private:
    void ConvertSelectedFiles(TConversion conversion, TFileKind kind);
    // Writes one file and adds its row; true when the conversion succeeded.
    bool ConvertOneListFile(const TiesData& data, TConversion conversion, bool showBox, TexportResults& results);
    void AddOutputRow(const std::wstring& target);
    void RemoveListRowByName(const std::wstring& name);
    void FinishListChange();
    int FixAbsState() const;

    TMainParts& parts_;
};

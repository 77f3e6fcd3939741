#include "support/file_printer.h"

#include "core/win/handle.h"

#include <winspool.h>

#include <string_view>

namespace {

constexpr const wchar_t* PrinterName = L"Candorix Test Printer";
constexpr const wchar_t* DriverName = L"Candorix Test PS";

struct TGlyphName {
    std::string_view Name;
    char Text;
};

// A space may come as the no-break space and a hyphen as the soft hyphen, whose glyphs the fonts share with them.
constexpr TGlyphName GlyphNames[] = {
    {"space", ' '},   {"uni00A0", ' '}, {"colon", ':'}, {"comma", ','}, {"period", '.'}, {"hyphen", '-'},
    {"uni00AD", '-'}, {"zero", '0'},    {"one", '1'},   {"two", '2'},   {"three", '3'},  {"four", '4'},
    {"five", '5'},    {"six", '6'},     {"seven", '7'}, {"eight", '8'}, {"nine", '9'},
};

char GlyphText(std::string_view name) {
    if (name.size() == 1) {
        return name.front();
    }
    for (const TGlyphName& glyph : GlyphNames) {
        if (glyph.Name == name) {
            return glyph.Text;
        }
    }
    return '?';
}

BOOL CALLBACK FindPrintWindow(HWND window, LPARAM result) {
    // Read without a message: the dialog's thread may already wait for the caller, and would never answer one.
    wchar_t title[16]{};
    InternalGetWindowText(window, title, 16);
    if (std::wstring_view(title) == L"Print" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

TFilePrinter::TFilePrinter(const std::string& ppd, const std::wstring& outputPath) {
    Remove();
    // The driver reads its PPD from the drivers' folder, where a data file given elsewhere is not always copied.
    wchar_t folder[MAX_PATH]{};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof(folder), &needed)) {
        return;
    }
    const std::wstring ppdPath = std::wstring(folder) + L"\\candorix_test.ppd";
    {
        const TKernelHandle file =
            OwnFileHandle(CreateFileW(ppdPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        if (!file || !WriteFile(file.Get(), ppd.data(), static_cast<DWORD>(ppd.size()), &written, nullptr)) {
            return;
        }
    }
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(DriverName);
    driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    driver.pDataFile = const_cast<wchar_t*>(ppdPath.c_str());
    driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    Ok = AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES) != FALSE ||
         GetLastError() == ERROR_PRINTER_DRIVER_ALREADY_INSTALLED;
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = const_cast<wchar_t*>(PrinterName);
    printer.pPortName = const_cast<wchar_t*>(outputPath.c_str());
    printer.pDriverName = const_cast<wchar_t*>(DriverName);
    printer.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    printer.pDatatype = const_cast<wchar_t*>(L"RAW");
    const HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    Ok = Ok && added != nullptr && SetDefaultPrinterW(PrinterName) != FALSE;
    if (added != nullptr) {
        ClosePrinter(added);
    }
}

TFilePrinter::~TFilePrinter() {
    Remove();
}

void TFilePrinter::Remove() {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterW(const_cast<wchar_t*>(PrinterName), &printer, &access)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
    DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(DriverName));
}

std::string PrintedText(const std::string& job) {
    std::string text;
    const std::string_view marker = " glyphshow";
    for (std::size_t at = job.find(marker); at != std::string::npos; at = job.find(marker, at + 1)) {
        const std::size_t slash = job.rfind('/', at);
        text += GlyphText(std::string_view(job).substr(slash + 1, at - slash - 1));
    }
    return text;
}

HWND FindPrintDialog(DWORD thread) {
    HWND found = nullptr;
    if (thread != 0) {
        EnumThreadWindows(thread, FindPrintWindow, reinterpret_cast<LPARAM>(&found));
    } else {
        EnumWindows(FindPrintWindow, reinterpret_cast<LPARAM>(&found));
    }
    return found;
}

bool AcceptPrintDialog(DWORD thread) {
    const HWND dialog = FindPrintDialog(thread);
    const HWND ok = dialog != nullptr ? GetDlgItem(dialog, IDOK) : nullptr;
    if (ok == nullptr) {
        return false;
    }
    // Told to the dialog as the button itself tells it: a BM_CLICK goes through the mouse, which a dialog that is
    // not the active window may not take.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    return true;
}

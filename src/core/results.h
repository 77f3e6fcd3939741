#pragma once

#include <cstdint>
#include <string>

// A program error code from the table of ErrorCodeText and the operating system's last-error value; 0 and 0 is
// success.
struct TResultPair {
    std::int32_t ErrorCode = 0;
    std::uint32_t SystemCode = 0;
};

// The outcome of one convert, export or save operation.
struct TexportResults {
    std::wstring Title;
    std::wstring Message; // two %s: the source and the target file
    std::wstring Verb;
    std::wstring Target;
    TResultPair Result;
};

namespace ErrorCodes {
constexpr std::int32_t BitmapResources = 1001;
constexpr std::int32_t AntiAliasResources = 1002;
constexpr std::int32_t DrawGrid = 1003;
constexpr std::int32_t DrawPhotometric = 1004;
constexpr std::int32_t HelperUnexpected = 1101;
constexpr std::int32_t HelperIniFile = 1102;
constexpr std::int32_t HelperResourceFiles = 1103;
constexpr std::int32_t SetAssociations = 1201;
constexpr std::int32_t DeleteAssociations = 1202;
constexpr std::int32_t OpenRegistryKey = 1203;
constexpr std::int32_t DeleteRegistryKey = 1204;
constexpr std::int32_t SetRegistryValue = 1205;
constexpr std::int32_t BadRegistryName = 1206;
constexpr std::int32_t SettingsNotWritten = 1300;
constexpr std::int32_t HelperInstall = 1301;
constexpr std::int32_t SettingsNotRead = 1401;
constexpr std::int32_t RenderUnsupported = 1501;
constexpr std::int32_t RenderDeviceContext = 1502;
constexpr std::int32_t RenderBitmap = 1503;
constexpr std::int32_t ConvertTypeA = 1601;
constexpr std::int32_t FixIes = 1602;
constexpr std::int32_t BatchFixIes = 1603;
constexpr std::int32_t ExportIesToLdt = 1604;
constexpr std::int32_t ExportLdtToIes = 1605;
constexpr std::int32_t NothingToDo = 1606;
constexpr std::int32_t ListConversion = 1607;
constexpr std::int32_t LdtWriterException = 1608;
constexpr std::int32_t IesWriterException = 1609;
constexpr std::int32_t TypeCOnlyForRender = 1610;
constexpr std::int32_t OverwriteDeclined = 1611;
constexpr std::int32_t ExportCancelled = 1701;
} // namespace ErrorCodes

namespace TErrorHelper {
// The pair becomes (code, 0).
int SetResultCode(TResultPair& pair, std::int32_t code);
// Mode 0 tests the program code, 1 the system code, 2 both; any other mode is false.
bool ResultOk(const TResultPair& pair, int mode);
} // namespace TErrorHelper

std::wstring ErrorCodeText(std::int32_t code);

// One line that sums up a run over several files.
std::wstring BatchSummaryText(int total, int succeeded, int failed, int skipped, const std::wstring& suffix);

// printf-style %s and %d filling for the program's UTF-16 message formats.
std::wstring FormatMessageText(const std::wstring& format, const std::wstring& first, const std::wstring& second);

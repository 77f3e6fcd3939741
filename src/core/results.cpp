#include "core/results.h"

#include <array>
#include <string_view>

namespace {

struct TErrorText {
    std::int32_t Code;
    std::wstring_view Text;
};

constexpr std::array<TErrorText, 23> errorTexts{{
    {0, L""},
    {ErrorCodes::BitmapResources, L"Insufficient resources to create bitmap"},
    {ErrorCodes::AntiAliasResources, L"Insufficient resources to create AA bitmap"},
    {ErrorCodes::DrawGrid, L"Unable to draw grid, unexpected error"},
    {ErrorCodes::DrawPhotometric, L"Unable to draw photometric, unexpected error"},
    {ErrorCodes::HelperIniFile, L"Unable to create initialization file"},
    {ErrorCodes::HelperResourceFiles, L"Unable to create resource files"},
    {ErrorCodes::SetAssociations, L"Unable to set file associations."},
    {ErrorCodes::DeleteAssociations, L"Unable to delete file associations."},
    {ErrorCodes::OpenRegistryKey, L"Open registry key."},
    {ErrorCodes::DeleteRegistryKey, L"Delete registry key."},
    {ErrorCodes::SetRegistryValue, L"Set registry value."},
    {ErrorCodes::BadRegistryName, L"Bad registry name."},
    {ErrorCodes::RenderUnsupported, L"Unable to render. Unsupported photometric file"},
    {ErrorCodes::RenderDeviceContext, L"Unable to create device context"},
    {ErrorCodes::RenderBitmap, L"Unable to create bitmap"},
    {ErrorCodes::ConvertTypeA, L"Unable to convert IES TypeA"},
    {ErrorCodes::FixIes, L"Unable to fix IES (a)"},
    {ErrorCodes::BatchFixIes, L"Unable to fix IES (b)"},
    {ErrorCodes::ExportIesToLdt, L"Unable to export IES to LDT"},
    {ErrorCodes::ExportLdtToIes, L"Unable to export LDT to IES"},
    {ErrorCodes::NothingToDo, L"Nothing to do (LDT to LDT)"},
    {ErrorCodes::TypeCOnlyForRender, L"TypeC is supported only for rendering"},
}};

using std::to_wstring;

} // namespace

int TErrorHelper::SetResultCode(TResultPair& pair, std::int32_t code) {
    pair = {code, 0};
    return 0;
}

bool TErrorHelper::ResultOk(const TResultPair& pair, int mode) {
    switch (mode) {
    case 0:
        return pair.ErrorCode == 0;
    case 1:
        return pair.SystemCode == 0;
    case 2:
        return pair.ErrorCode == 0 && pair.SystemCode == 0;
    default:
        return false;
    }
}

std::wstring ErrorCodeText(std::int32_t code) {
    for (const TErrorText& entry : errorTexts) {
        if (entry.Code == code) {
            return std::wstring(entry.Text);
        }
    }
    if (code == ErrorCodes::LdtWriterException || code == ErrorCodes::IesWriterException) {
        return L"Unexpected error ID" + to_wstring(code);
    }
    return L"Error " + to_wstring(code);
}

std::wstring BatchSummaryText(int total, int succeeded, int failed, int skipped, const std::wstring& suffix) {
    const std::wstring processed = to_wstring(succeeded) + L" of " + to_wstring(total) + L" file(s) processed (";
    if (failed >= 1) {
        return processed + to_wstring(failed) + L" failed, " + to_wstring(skipped) + L" skipped)." + suffix;
    }
    if (skipped >= 1) {
        return processed + to_wstring(skipped) + L" skipped)." + suffix;
    }
    if (succeeded >= 1) {
        return to_wstring(succeeded) + L" file(s) processed successfully." + suffix;
    }
    return L"Nothing was done.";
}

// Only the first two "%s" are filled; any other "%" stays as it is.
std::wstring FormatMessageText(const std::wstring& format, const std::wstring& first, const std::wstring& second) {
    std::wstring result;
    const std::wstring* texts[] = {&first, &second};
    std::size_t filled = 0;
    std::size_t from = 0;
    for (std::size_t found; filled < 2 && (found = format.find(L"%s", from)) != std::wstring::npos; from = found + 2) {
        result.append(format, from, found - from).append(*texts[filled++]);
    }
    return result.append(format, from);
}

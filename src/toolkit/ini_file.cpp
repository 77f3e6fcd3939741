#include "toolkit/ini_file.h"

#include <windows.h>

#include "core/text_codes.h"

#include <charconv>
#include <stdexcept>

namespace {

constexpr DWORD ValueBuffer = 2048;

std::string Narrow(std::wstring_view text) {
    return WideToAnsi(text);
}

void Write(const std::wstring& path, const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    // A file marked read-only is refused as Windows refuses it, also where the file system would let the write pass.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly || !WritePrivateProfileStringW(section, key, value, path.c_str())) {
        throw std::runtime_error("Unable to write to " + Narrow(path));
    }
}

} // namespace

int TextToInteger(std::wstring_view text) {
    const std::string narrow = Narrow(text);
    std::string_view digits = narrow;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) {
        digits.remove_suffix(1);
    }
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument("'" + narrow + "' is not a valid integer value");
    }
    return value;
}

std::wstring TIniFile::ReadString(const std::wstring& section, const std::wstring& key,
                                  const std::wstring& fallback) const {
    std::wstring value(ValueBuffer, L'\0');
    const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), value.data(),
                                                  ValueBuffer, path_.c_str());
    value.resize(length);
    return value;
}

std::wstring TIniFile::ReadLongString(const std::wstring& section, const std::wstring& key,
                                      const std::wstring& fallback) const {
    // A value that fills the buffer comes back one short of it; such a value is read again larger.
    for (DWORD size = ValueBuffer;; size *= 4) {
        std::wstring value(size, L'\0');
        const DWORD length =
            GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), value.data(), size, path_.c_str());
        if (length + 1 < size || size > (1u << 24)) {
            value.resize(length);
            return value;
        }
    }
}

int TIniFile::ReadInteger(const std::wstring& section, const std::wstring& key, int fallback) const {
    try {
        return TextToInteger(ReadString(section, key, std::to_wstring(fallback)));
    } catch (const std::invalid_argument&) {
        return fallback;
    }
}

bool TIniFile::ReadBool(const std::wstring& section, const std::wstring& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    Write(path_, section.c_str(), key.c_str(), value.c_str());
}

void TIniFile::WriteInteger(const std::wstring& section, const std::wstring& key, int value) {
    WriteString(section, key, std::to_wstring(value));
}

void TIniFile::WriteBool(const std::wstring& section, const std::wstring& key, bool value) {
    WriteString(section, key, value ? L"1" : L"0");
}

std::vector<std::wstring> TIniFile::ReadSection(const std::wstring& section) const {
    // The keys come as one block of zero-ended names; a block that filled the buffer is read again larger.
    for (DWORD size = 16384;; size *= 4) {
        std::wstring block(size, L'\0');
        const DWORD length = GetPrivateProfileStringW(section.c_str(), nullptr, L"", block.data(), size, path_.c_str());
        if (length + 2 < size || size > (1u << 24)) {
            std::vector<std::wstring> keys;
            for (std::size_t at = 0; at < length && block[at] != L'\0';) {
                const std::size_t end = block.find(L'\0', at);
                keys.push_back(block.substr(at, end - at));
                at = end + 1;
            }
            return keys;
        }
    }
}

bool TIniFile::SectionExists(const std::wstring& section) const {
    return !ReadSection(section).empty();
}

bool TIniFile::ValueExists(const std::wstring& section, const std::wstring& key) const {
    // A default that no value can have tells a missing key from an empty one.
    return ReadString(section, key, L"\x01missing") != L"\x01missing";
}

void TIniFile::DeleteKey(const std::wstring& section, const std::wstring& key) {
    Write(path_, section.c_str(), key.c_str(), nullptr);
}

void TIniFile::EraseSection(const std::wstring& section) {
    Write(path_, section.c_str(), nullptr, nullptr);
}

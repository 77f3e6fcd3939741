#pragma once

#include <string>
#include <string_view>
#include <vector>

// Settings in the profile format, 8-bit text in the system code page on disk and UTF-16 here. Every write goes to
// the file at once; a refused write, also to a file marked read-only, raises.
class TIniFile {
public:
    explicit TIniFile(std::wstring path) : path_(std::move(path)) {}

    const std::wstring& FileName() const { return path_; }
    // Values longer than 2047 characters are cut.
    std::wstring ReadString(const std::wstring& section, const std::wstring& key, const std::wstring& fallback) const;
    // The whole value however long, for paths kept as hex text.
    std::wstring ReadLongString(const std::wstring& section, const std::wstring& key,
                                const std::wstring& fallback) const;
    // A value that is not a whole number gives the fallback.
    int ReadInteger(const std::wstring& section, const std::wstring& key, int fallback) const;
    bool ReadBool(const std::wstring& section, const std::wstring& key, bool fallback) const;
    void WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    void WriteInteger(const std::wstring& section, const std::wstring& key, int value);
    void WriteBool(const std::wstring& section, const std::wstring& key, bool value);
    std::vector<std::wstring> ReadSection(const std::wstring& section) const;
    bool SectionExists(const std::wstring& section) const;
    bool ValueExists(const std::wstring& section, const std::wstring& key) const;
    void DeleteKey(const std::wstring& section, const std::wstring& key);
    void EraseSection(const std::wstring& section);

private:
    std::wstring path_;
};

// A whole decimal number with an optional sign and surrounding blanks; anything else raises std::invalid_argument
// with the text in its message, as a settings value that must be a number does.
int TextToInteger(std::wstring_view text);

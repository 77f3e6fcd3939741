#pragma once

#include "core/photometry.h"
#include "core/results.h"

#include <cstdint>
#include <string>

// The line that marks a file as written by this program, which the reader recognises.
std::string ChangeLine(const std::wstring& verb);

// The text of an IES file that holds the record unchanged, with the given photometric type.
std::string IesFileText(const TiesData& data, int photType, const std::wstring& verb);

// Writes that text to folder + name (the folder ends with a backslash); the system error code.
std::uint32_t WriteIesFile(const TiesData& data, const std::wstring& folder, const std::wstring& name, int photType,
                           const std::wstring& verb);
void WriteIesToResult(const TiesData& data, const std::wstring& folder, const std::wstring& name, int photType,
                      const std::wstring& verb, TResultPair& result);
// A missing or invalid record fails with 1609 and the message "Null or erroneous IES".
void SaveAsIes(const TiesData* data, const std::wstring& folder, const std::wstring& name, const std::wstring& verb,
               TexportResults& results);

// The file list's rotate and type B to C command: writes <name>_R.ies or <name>_C.ies into the folder.
void FixAndSaveIes(const TiesData& data, const std::wstring& folder, bool option, TexportResults& results);

// The command line's rotate-or-convert writer; empty text when the record cannot be converted.
std::string BatchIesText(const TiesData& data);
void BatchFixIes(const TiesData& data, const std::wstring& folder, const std::wstring& name, TexportResults& results);

// Lines of at most 78 characters, broken after a blank, with points for decimal commas.
void WrapIesLine(std::string& line);
void WrapBatchLine(std::string& line, char decimalSeparator);

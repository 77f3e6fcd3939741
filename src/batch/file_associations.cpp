/*
 * Ties the .ies and .ldt extensions to the running program in the registry, or takes those ties
 * out again. SetFileAssociations turns an icon set into two icon numbers, and an icon number below
 * 1 means removal all the way down. Writing and removing each walk a table of keys, so what is
 * written and what is cleaned up must be kept in step there. One result is passed along the steps,
 * and the first failure in it stops the rest. The shell is told only after both extensions went
 * through.
 */
#include "batch/file_associations.h"

#include <windows.h>

#include <shlobj.h>

#include "core/win/file_system.h"
#include "core/win/handle.h"

#include <optional>
#include <string>

namespace {

// Explorer's own notes on each extension, cleaned under the current user alone. Both prefixes end
// in a backslash because KeyPath appends the extension or ProgID directly.
constexpr std::wstring_view FileExtsKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";
// Relative to its root: the user's classes under HKEY_CURRENT_USER, the machine's under
// HKEY_LOCAL_MACHINE.
constexpr std::wstring_view ClassesKey = L"Software\\Classes\\";
constexpr std::wstring_view TypeDescription = L"Photometric Data File";
// Stored as the default value of the Open key, which Explorer shows as the menu text.
constexpr std::wstring_view OpenVerb = L"Browse with Candorix";

struct TFileType {
    std::wstring_view Extension;
    std::wstring_view ProgId;
};

// The order must match the icons array in AssociateExtensions, which is read with the same index.
constexpr TFileType FileTypes[] = {{L".ies", L"Candorix.IES"}, {L".ldt", L"Candorix.LDT"}};

// The icon group of ".ies" for icon sets 1 to 5; ".ldt" takes the one after it.
constexpr int IesIconOfSet[] = {9, 11, 3, 5, 7};

// These keys are shared between the registry's 32-bit and 64-bit views. Naming the 64-bit one makes both builds
// reach the same keys, the machine's classes included.
constexpr REGSAM View = KEY_WOW64_64KEY;

enum class TBase { FileExts, Classes };
enum class TKeyOf { Extension, ProgId };

// One key in three parts: FileExts, Extension and \OpenWithProgIds give, for .ldt,
// Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\.ldt\OpenWithProgIds.
struct TKeyRow {
    TBase Base;
    TKeyOf Of;
    std::wstring_view Below;
};

// Which text a row writes; DataText turns it into the actual string.
enum class TData { Empty, ProgId, Description, Icon, Verb, Command };

struct TWriteRow {
    TKeyRow Key;
    bool NamedByProgId; // else the key's default value
    TData Data;
};

// Written from top to bottom until one fails; the rows before a failure stay written. A key added
// here needs a row in Removals too, or it outlives the removal.
constexpr TWriteRow Writes[] = {
    {{TBase::FileExts, TKeyOf::Extension, L"\\OpenWithProgIds"}, true, TData::Empty},
    {{TBase::Classes, TKeyOf::Extension, L""}, false, TData::ProgId},
    {{TBase::Classes, TKeyOf::Extension, L"\\OpenWithProgIds"}, true, TData::Empty},
    {{TBase::Classes, TKeyOf::ProgId, L""}, false, TData::Description},
    {{TBase::Classes, TKeyOf::ProgId, L"\\DefaultIcon"}, false, TData::Icon},
    {{TBase::Classes, TKeyOf::ProgId, L"\\shell\\Open"}, false, TData::Verb},
    {{TBase::Classes, TKeyOf::ProgId, L"\\shell\\Open\\command"}, false, TData::Command},
};

// What removal takes out of a key before it deletes the key, if the key is empty then.
enum class TRemoved { Nothing, Default, DefaultIfOurs, ProgIdValue };

// Removals also names keys that no write mentions, such as \shell: creating a key creates its
// missing parents, and those have to go as well.
struct TRemoveRow {
    TKeyRow Key;
    TRemoved Value;
    bool Machine; // also cleaned in the machine's classes
};

// Innermost keys first, so that their parents can be empty when their turn comes.
constexpr TRemoveRow Removals[] = {
    {{TBase::Classes, TKeyOf::ProgId, L"\\shell\\Open\\command"}, TRemoved::Default, true},
    {{TBase::Classes, TKeyOf::ProgId, L"\\shell\\Open"}, TRemoved::Default, true},
    {{TBase::Classes, TKeyOf::ProgId, L"\\shell"}, TRemoved::Nothing, true},
    {{TBase::Classes, TKeyOf::ProgId, L"\\DefaultIcon"}, TRemoved::Default, true},
    {{TBase::Classes, TKeyOf::ProgId, L""}, TRemoved::Default, true},
    {{TBase::Classes, TKeyOf::Extension, L"\\OpenWithProgIds"}, TRemoved::ProgIdValue, true},
    {{TBase::Classes, TKeyOf::Extension, L""}, TRemoved::DefaultIfOurs, true},
    {{TBase::FileExts, TKeyOf::Extension, L"\\OpenWithProgIds"}, TRemoved::ProgIdValue, false},
    {{TBase::FileExts, TKeyOf::Extension, L""}, TRemoved::Nothing, false},
};

bool Clean(const TResultPair& result) {
    return result.ErrorCode == 0 && result.SystemCode == 0;
}

// Overwrites whatever the result held, so callers stop at the first failure to keep its codes.
void Fail(TResultPair& result, std::int32_t code, LSTATUS status) {
    result.ErrorCode = code;
    result.SystemCode = static_cast<std::uint32_t>(status);
}

std::wstring KeyPath(const TKeyRow& key, std::wstring_view extension, std::wstring_view progId) {
    std::wstring path(key.Base == TBase::FileExts ? FileExtsKey : ClassesKey);
    path += key.Of == TKeyOf::Extension ? extension : progId;
    path += key.Below;
    return path;
}

std::wstring DataText(TData data, const TAssociation& association) {
    const std::wstring program(association.ProgramPath);
    switch (data) {
    case TData::Empty:
        return {};
    case TData::ProgId:
        return std::wstring(association.ProgId);
    case TData::Description:
        return std::wstring(association.Description);
    case TData::Icon:
        // The path is quoted because it may hold spaces. Icon 9 gives the quoted path followed by
        // ,9.
        return L'"' + program + L"\"," + std::to_wstring(association.IconIndex);
    case TData::Verb:
        return std::wstring(association.Verb);
    case TData::Command:
        // The shell puts the file's path in place of %1. The quotes around it keep a path with
        // spaces together as one argument.
        return L'"' + program + L"\" \"%1\"";
    }
    return {};
}

void SetRegString(const std::wstring& path, const std::wstring& name, const std::wstring& text, TResultPair& result) {
    TRegistryKey key;
    // Opens the key, or creates it together with missing parents. It always works under the
    // current user, so writing needs no administrator rights.
    const LSTATUS opened = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_SET_VALUE | View, nullptr, key.Receive(), nullptr);
    if (opened != ERROR_SUCCESS) {
        Fail(result, ErrorCodes::OpenRegistryKey, opened);
        return;
    }
    const auto* data = reinterpret_cast<const BYTE*>(text.c_str());
    // The registry counts bytes and wants the closing null included: the 21 characters of the type
    // description make (21 + 1) * 2 = 44 bytes.
    const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    if (const LSTATUS set = RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ, data, size); set != ERROR_SUCCESS) {
        Fail(result, ErrorCodes::SetRegistryValue, set);
    }
}

void DeleteKey(HKEY root, const std::wstring& path, TResultPair& result) {
    // Refuses a key that still has subkeys, hence the checks before the calls. It must name the
    // same view as the opening did, or it could look at another key.
    const LSTATUS deleted = RegDeleteKeyExW(root, path.c_str(), View, 0);
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) {
        Fail(result, ErrorCodes::DeleteRegistryKey, deleted);
    }
}

// Another program may have made itself the handler since; its name stays.
bool DefaultNames(HKEY key, std::wstring_view progId) {
    wchar_t text[64];
    // In bytes, not characters. A default value too long for the buffer makes the call fail and so
    // counts as another program's.
    DWORD size = sizeof(text);
    if (RegGetValueW(key, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
        return false;
    }
    // Registry names ignore case, and so does this. The length is passed because a string view
    // need not end in a null.
    return CompareStringOrdinal(text, -1, progId.data(), static_cast<int>(progId.size()), TRUE) == CSTR_EQUAL;
}

// No value and an empty name differ here: nullopt leaves the key's values alone, while an empty
// name means the key's default value.
std::optional<std::wstring> ValueToRemove(HKEY key, TRemoved removed, std::wstring_view progId) {
    switch (removed) {
    case TRemoved::Nothing:
        return std::nullopt;
    case TRemoved::Default:
        return std::wstring();
    case TRemoved::DefaultIfOurs:
        return DefaultNames(key, progId) ? std::optional<std::wstring>(std::wstring()) : std::nullopt;
    case TRemoved::ProgIdValue:
        return std::wstring(progId);
    }
    return std::nullopt;
}

// Takes our value out of a key, then deletes the key when nothing at all is left in it. A missing key is no error.
void CleanKey(HKEY root, const std::wstring& path, TRemoved removed, std::wstring_view progId, TResultPair& result) {
    TRegistryKey key;
    // Opens without creating, so that a removal never leaves new keys behind.
    const LSTATUS opened = RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE | View, key.Receive());
    if (opened == ERROR_FILE_NOT_FOUND) {
        return;
    }
    if (opened != ERROR_SUCCESS) {
        Fail(result, ErrorCodes::OpenRegistryKey, opened);
        return;
    }
    if (const auto name = ValueToRemove(key.Get(), removed, progId)) {
        const LSTATUS deleted = RegDeleteValueW(key.Get(), name->c_str());
        // A value that is already gone is fine, which lets a removal be repeated or finish one
        // that stopped halfway.
        if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) {
            Fail(result, ErrorCodes::SetRegistryValue, deleted);
            return;
        }
    }
    DWORD subkeys = 0;
    DWORD values = 0;
    // Counted after our value is out, so a key that held nothing else now shows zero values.
    const LSTATUS queried = RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                             nullptr, nullptr, nullptr, nullptr);
    if (queried != ERROR_SUCCESS) {
        Fail(result, ErrorCodes::OpenRegistryKey, queried);
        return;
    }
    // Closed before the deletion, since a deleted key stays around until its last open handle is
    // closed.
    key.Reset();
    // Values or subkeys of other programs keep the key alive, and with it its parents, which then
    // still have a subkey.
    if (subkeys == 0 && values == 0) {
        DeleteKey(root, path, result);
    }
}

// A key that cannot be opened counts as having none.
bool KeyHasSubkeys(HKEY root, const std::wstring& path) {
    TRegistryKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | View, key.Receive()) != ERROR_SUCCESS) {
        return false;
    }
    DWORD subkeys = 0;
    if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    return subkeys > 0;
}

// The user's explicit choice of a program would win over ours. When the system keeps keys of its own below it, it
// stays; a missing key is no error.
void DropUserChoice(std::wstring_view extension, TResultPair& result) {
    const std::wstring path = std::wstring(FileExtsKey) + std::wstring(extension) + L"\\UserChoice";
    // Deleting a key with subkeys would fail, and that failure would stop WriteAssociation before
    // its first row.
    if (!KeyHasSubkeys(HKEY_CURRENT_USER, path)) {
        DeleteKey(HKEY_CURRENT_USER, path, result);
    }
}

void RemoveFrom(HKEY root, std::wstring_view extension, std::wstring_view progId, TResultPair& result) {
    const bool machine = root == HKEY_LOCAL_MACHINE;
    for (const TRemoveRow& row : Removals) {
        // Stops at the first failure, so the parents of a key that could not be cleaned are not
        // tried.
        if (!Clean(result)) {
            return;
        }
        // For the machine the two FileExts rows are passed over; for the user the whole table
        // applies.
        if (row.Machine || !machine) {
            CleanKey(root, KeyPath(row.Key, extension, progId), row.Value, progId, result);
        }
    }
}

} // namespace

void SetFileAssociations(int iconSet, TResultPair& result) {
    result = {};
    if (iconSet <= 0) {
        AssociateExtensions(0, 0, result);
    } else if (iconSet <= static_cast<int>(std::size(IesIconOfSet))) {
        // Set 2 gives icon 11 for .ies and 12 for .ldt. Set 0 or below removes, and set 6 or above
        // fails without touching the registry.
        const int iesIcon = IesIconOfSet[iconSet - 1];
        AssociateExtensions(iesIcon, iesIcon + 1, result);
    } else {
        result.ErrorCode = ErrorCodes::SetAssociations;
    }
}

void AssociateExtensions(int iesIcon, int ldtIcon, TResultPair& result) {
    result = {};
    const int icons[] = {iesIcon, ldtIcon};
    // A failure with .ies leaves .ldt untouched, and its codes are the ones returned.
    for (std::size_t index = 0; index < std::size(FileTypes) && Clean(result); ++index) {
        AssociateExtension(FileTypes[index].Extension, FileTypes[index].ProgId, icons[index], result);
    }
    if (Clean(result)) {
        // Makes Explorer reread types and icons, after a removal too. Without it the old icons
        // could stay on screen.
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    }
}

void AssociateExtension(std::wstring_view extension, std::wstring_view progId, int iconIndex, TResultPair& result) {
    result = {};
    // Icon numbers start at 1 here, which leaves 0 free to mean removal.
    if (iconIndex < 1) {
        RemoveAssociationUser(extension, progId, result);
        return;
    }
    const std::wstring program = GetExePathW();
    if (program.empty()) {
        // The system's error is read at once, before another call can replace it.
        result = {ErrorCodes::SetAssociations, GetLastError()};
        return;
    }
    WriteAssociation({extension, progId, TypeDescription, iconIndex, program, OpenVerb}, result);
}

void WriteAssociation(const TAssociation& association, TResultPair& result) {
    result = {};
    // Done first: if the user's choice cannot be dropped, not one row is written.
    DropUserChoice(association.Extension, result);
    for (const TWriteRow& row : Writes) {
        if (!Clean(result)) {
            return;
        }
        // An OpenWithProgIds key lists handlers by value name, so there the ProgID is the name.
        // Elsewhere the empty name selects the default value.
        const std::wstring name = row.NamedByProgId ? std::wstring(association.ProgId) : std::wstring();
        SetRegString(KeyPath(row.Key, association.Extension, association.ProgId), name, DataText(row.Data, association),
                     result);
    }
}

void RemoveAssociationUser(std::wstring_view extension, std::wstring_view progId, TResultPair& result) {
    result = {};
    RemoveFrom(HKEY_CURRENT_USER, extension, progId, result);
    // Without administrator rights the machine's classes refuse, which is no failure of ours.
    TResultPair machine;
    // Runs even when the user's part failed. Its codes go into a result of its own, so the caller
    // sees those of the user's part alone.
    RemoveAssociationMachine(extension, progId, machine);
}

// Called directly, it does report a refusal, for instance when administrator rights are lacking.
void RemoveAssociationMachine(std::wstring_view extension, std::wstring_view progId, TResultPair& result) {
    result = {};
    RemoveFrom(HKEY_LOCAL_MACHINE, extension, progId, result);
}

#pragma once

#include "core/results.h"

#include <string_view>

// The registry steps below fill a result pair: the program code names the step that failed, the system code is the
// registry's error. Each runs only while the pair is still (0, 0), so the first failure stops the rest.

// Icon set 1 to 5 makes the program the current user's handler of ".ies" and ".ldt" files, with that set's icons;
// 0 or less removes the registration. A larger set is refused with SetAssociations.
void SetFileAssociations(int iconSet, TResultPair& result);

// ".ies" with the first icon, then ".ldt" with the second, then the shell is told. Indexes below 1 remove.
void AssociateExtensions(int iesIcon, int ldtIcon, TResultPair& result);
void AssociateExtension(std::wstring_view extension, std::wstring_view progId, int iconIndex, TResultPair& result);

struct TAssociation {
    std::wstring_view Extension; // ".ies"
    std::wstring_view ProgId;
    std::wstring_view Description;
    int IconIndex; // an icon group of the program file, by its position
    std::wstring_view ProgramPath;
    std::wstring_view Verb;
};

// Writes the association under HKEY_CURRENT_USER, after removing the user's explicit choice of a program.
void WriteAssociation(const TAssociation& association, TResultPair& result);

// Removes what WriteAssociation wrote and nothing of other programs: our values go, a default only when it names our
// ProgID, and a key only when it is empty then.
void RemoveAssociationUser(std::wstring_view extension, std::wstring_view progId, TResultPair& result);
// The same for the machine's classes, which a user without the rights cannot change.
void RemoveAssociationMachine(std::wstring_view extension, std::wstring_view progId, TResultPair& result);

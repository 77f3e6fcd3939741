/*
 * Strips a byte-order mark, cuts the information list to an emptied error line and passes the text
 * to the reader for the record's kind.
 */
#include "core/photometric_loader.h"

#include "core/ies_reader.h"
#include "core/ldt_reader.h"

void LoadPhotometricText(TiesData& target, std::string_view path, std::string_view text, bool raise) {
    // Editors that save UTF-8 put a byte-order mark before the first line.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        text.remove_prefix(ByteOrderMark.size());
    }
    // FillIesData appends its lines, so their indexes are right only when the list starts with
    // exactly one.
    target.Info.resize(1);
    target.Info[InfoError].clear();
    switch (target.Kind) {
    case TFileKind::Ies:
        LoadIesFile(target, path, text, raise);
        break;
    case TFileKind::Ldt:
        LoadLdtFile(target, path, text);
        break;
    case TFileKind::Other:
        ResetIES(target.Ies);
        target.Info[InfoError] = "Not a photometric file";
        break;
    }
    // Set after a failed read too; Ies.Invalid tells whether the data can be used.
    target.State = TLoadState::Parsed;
}

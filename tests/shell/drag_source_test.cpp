/*
 * Checks the data object and drop source that a file drag hands to OLE. Paths added to the object
 * must come back as a CF_HDROP block, which is read both as raw bytes and through DragQueryFileW,
 * the way a drop target reads it. The remaining tests cover which formats are offered, a failed
 * allocation, the format enumerator, and the answers given while the mouse is dragging.
 */
#include <windows.h>

#include <shlobj.h>

#include "shell/com_ptr.h"
#include "shell/drag_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TComPtr<THDropDataObject> DataObject(const std::vector<std::wstring>& names) {
    auto object = TComPtr<THDropDataObject>::Adopt(new THDropDataObject(POINT{0, 0}, true));
    for (const std::wstring& name : names) {
        object->Add(name);
    }
    return object;
}

// An lindex of -1 asks for the whole content, and a null target device means that none is
// preferred.
FORMATETC Format(CLIPFORMAT format, DWORD aspect, DWORD tymed) {
    return FORMATETC{format, nullptr, aspect, -1, tymed};
}

// The block's bytes, and the names as DragQueryFileW reads them.
struct TDropped {
    std::vector<std::byte> Bytes;
    std::vector<std::wstring> Names;
};

// The block stays the caller's to free; the bytes are copied while it is locked.
TDropped ReadBlock(HGLOBAL block) {
    TDropped dropped;
    const SIZE_T size = GlobalSize(block);
    const void* bytes = GlobalLock(block);
    dropped.Bytes.resize(size);
    std::memcpy(dropped.Bytes.data(), bytes, size);
    GlobalUnlock(block);
    const auto drop = static_cast<HDROP>(block);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        // Without a buffer the call returns the length excluding the NUL, so the second call
        // passes one more to make room for it.
        std::wstring name(DragQueryFileW(drop, index, nullptr, 0), L'\0');
        DragQueryFileW(drop, index, name.data(), static_cast<UINT>(name.size() + 1));
        dropped.Names.push_back(name);
    }
    return dropped;
}

} // namespace

TEST(DragSource, GetDataGivesTheListedPathsAsAFileDrop) {
    const std::vector<std::wstring> paths = {L"C:\\lights\\a.ies", L"C:\\lights\\\u00e9t\u00e9 b.ldt"};
    const auto object = DataObject(paths);
    // Askers name several media at once; global memory among them is enough.
    FORMATETC format = Format(CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_ISTREAM);
    ASSERT_EQ(object->QueryGetData(&format), S_OK);
    STGMEDIUM medium{};
    ASSERT_EQ(object->GetData(&format, &medium), S_OK);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    // With no releasing object set, ReleaseStgMedium frees the global memory itself.
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    const TDropped dropped = ReadBlock(medium.hGlobal);
    EXPECT_EQ(dropped.Names, paths);
    DROPFILES header{};
    std::memcpy(&header, dropped.Bytes.data(), sizeof header);
    // DROPFILES takes 20 bytes: offset 4, point 8, two flags of 4 each. The names therefore start
    // straight after it.
    EXPECT_EQ(header.pFiles, 20u);
    // The flag is compared with -1 exactly, not just as nonzero; it reflects the true passed in
    // DataObject, and false gives 0 in the next test.
    EXPECT_EQ(header.fNC, -1);
    EXPECT_EQ(header.fWide, -1);
    ReleaseStgMedium(&medium);
}

TEST(DragSource, TheBlockHoldsTheHeaderTheNamesAndOneMoreNul) {
    struct TCase {
        std::vector<std::wstring> Names;
        SIZE_T Size;
        BOOL Wide;
    };
    // In UTF-16 with their NULs, "a" takes 4 bytes and "bc" 6, and the closing NUL 2, which makes
    // 32 with the header. An empty list has just the header and the closing NUL, and its wide flag
    // stays 0.
    const TCase cases[] = {
        {{L"a", L"bc"}, 20 + 4 + 6 + 2, -1},
        {{}, 22, 0},
    };
    for (const TCase& test : cases) {
        TDragDropInfo info(POINT{3, 4}, false);
        for (const std::wstring& name : test.Names) {
            info.AddFileW(name);
        }
        HGLOBAL block = info.CreateHDrop();
        ASSERT_NE(block, nullptr);
        const TDropped dropped = ReadBlock(block);
        GlobalFree(block);
        ASSERT_EQ(dropped.Bytes.size(), test.Size);
        DROPFILES header{};
        std::memcpy(&header, dropped.Bytes.data(), sizeof header);
        EXPECT_EQ(header.pt.x, 3);
        EXPECT_EQ(header.pt.y, 4);
        EXPECT_EQ(header.fNC, 0);
        EXPECT_EQ(header.fWide, test.Wide);
        if (!test.Names.empty()) {
            EXPECT_EQ(dropped.Names, test.Names);
        }
        // For the two names these four bytes are the last name's NUL and the list's. In the
        // 22-byte block they are the upper half of fWide, 0 here, and the single NUL.
        for (SIZE_T at = test.Size - 4; at < test.Size; ++at) {
            EXPECT_EQ(dropped.Bytes[at], std::byte{0}) << "the list ends with NUL characters";
        }
    }
}

TEST(DragSource, OnlyAFileDropInGlobalMemoryIsOffered) {
    const auto object = DataObject({L"C:\\a.ies"});
    struct TCase {
        FORMATETC Format;
        HRESULT Answer;
    };
    // Each refused row departs from the accepted one in a single field: the medium, the aspect or
    // the format.
    const TCase cases[] = {
        {Format(CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL), S_OK},
        {Format(CF_HDROP, DVASPECT_CONTENT, TYMED_ISTREAM), DV_E_FORMATETC},
        {Format(CF_HDROP, DVASPECT_CONTENT, TYMED_ISTREAM | TYMED_FILE), DV_E_FORMATETC},
        {Format(CF_HDROP, DVASPECT_THUMBNAIL, TYMED_HGLOBAL), DV_E_FORMATETC},
        {Format(CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_HGLOBAL), DV_E_FORMATETC},
    };
    for (const TCase& test : cases) {
        FORMATETC format = test.Format;
        EXPECT_EQ(object->QueryGetData(&format), test.Answer) << format.cfFormat << " " << format.tymed;
        STGMEDIUM medium{};
        // Set to something other than TYMED_NULL beforehand, so a refusal passes only if GetData
        // resets the medium.
        medium.tymed = TYMED_FILE;
        const HRESULT got = object->GetData(&format, &medium);
        EXPECT_EQ(got, test.Answer);
        if (got == S_OK) {
            ReleaseStgMedium(&medium);
        } else {
            EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL)) << "a refused medium is left empty";
        }
    }
}

TEST(DragSource, AFailedAllocationIsOutOfMemory) {
    const auto object = DataObject({L"C:\\a.ies"});
    // The replaced allocator makes the block's creation fail; the error must reach the caller with
    // no handle in the medium.
    object->Info().SetAllocator([](UINT, SIZE_T) -> HGLOBAL { return nullptr; });
    FORMATETC format = HDropFormat();
    STGMEDIUM medium{};
    EXPECT_EQ(object->GetData(&format, &medium), E_OUTOFMEMORY);
    EXPECT_EQ(medium.hGlobal, nullptr);
}

TEST(DragSource, TheEnumeratorWalksTheOneFormat) {
    const auto object = DataObject({});
    TComPtr<IEnumFORMATETC> formats;
    // Only the formats that can be read are listed; for DATADIR_SET the pointer stays empty as
    // well.
    EXPECT_EQ(object->EnumFormatEtc(DATADIR_SET, formats.Receive()), E_NOTIMPL);
    EXPECT_FALSE(formats);
    ASSERT_EQ(object->EnumFormatEtc(DATADIR_GET, formats.Receive()), S_OK);
    FORMATETC got[5]{};
    // Starts at 9 so that the count seen below must have been written by Next.
    ULONG fetched = 9;
    // Fewer than the five requested are available, so the answer is S_FALSE although one format
    // was delivered.
    EXPECT_EQ(formats->Next(5, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, CF_HDROP);
    EXPECT_EQ(got[0].tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(formats->Next(5, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(formats->Reset(), S_OK);
    // COM allows a null count only when a single element is requested.
    EXPECT_EQ(formats->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(formats->Reset(), S_OK);
    // Skipping two of one fails but still moves to the end, which is why the clone made next has
    // nothing to give until its Reset.
    EXPECT_EQ(formats->Skip(2), S_FALSE);
    TComPtr<IEnumFORMATETC> clone;
    ASSERT_EQ(formats->Clone(clone.Receive()), S_OK);
    EXPECT_EQ(clone->Next(1, got, &fetched), S_FALSE) << "the clone starts where its original stands";
    EXPECT_EQ(clone->Reset(), S_OK);
    EXPECT_EQ(clone->Skip(1), S_OK);
}

TEST(DragSource, EscCancelsReleasingTheButtonDropsAndTheSystemDrawsTheCursors) {
    const auto source = TComPtr<TFileDropSource>::Adopt(new TFileDropSource);
    // Esc wins even while the button is held down.
    EXPECT_EQ(source->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
    EXPECT_EQ(source->QueryContinueDrag(FALSE, MK_LBUTTON | MK_SHIFT), S_OK);
    for (const DWORD effect :
         std::initializer_list<DWORD>{DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK, DROPEFFECT_SCROLL}) {
        EXPECT_EQ(source->GiveFeedback(effect), DRAGDROP_S_USEDEFAULTCURSORS);
    }
    // No effect, or two at once, is answered with S_OK, so the default cursors are requested only
    // for the single effects above.
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_NONE), S_OK);
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY | DROPEFFECT_LINK), S_OK);
}

/*
 * Implements the COM side of dragging files out of the program. The data object collects names in
 * a TDragDropInfo and builds a fresh CF_HDROP block for each successful GetData; its enumerator
 * announces that single format, and the drop source decides when the drag ends. Each object starts
 * with one reference, owned by its creator, and deletes itself when the last is released, so it
 * must live on the heap.
 */
#include "shell/drag_source.h"

#include <shlobj.h>

#include <cstring>
#include <new>

namespace {

// GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE: the zero fill ends the name list.
constexpr UINT HDropAllocFlags = 0x2042;
// Static, because enumerators keep a pointer to it and may outlive the data object. An lindex of
// -1 means the whole content.
constexpr const FORMATETC OfferedFormat{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

// Counts bytes, not characters, with a NUL for each name: the wide name a.txt takes (5 + 1) * 2 =
// 12.
template <typename TName>
std::size_t NamesBytes(const std::vector<TName>& names) {
    std::size_t bytes = 0;
    for (const TName& name : names) {
        bytes += (name.size() + 1) * sizeof(typename TName::value_type);
    }
    return bytes;
}

// Must write exactly what NamesBytes counted, as the target has no bound of its own; c_str
// supplies each closing NUL.
template <typename TName>
void CopyNames(const std::vector<TName>& names, std::byte* target) {
    for (const TName& name : names) {
        const std::size_t bytes = (name.size() + 1) * sizeof(typename TName::value_type);
        std::memcpy(target, name.c_str(), bytes);
        target += bytes;
    }
}

// Each class here derives from a single COM interface, so its IUnknown pointer also serves as the
// TInterface pointer. The caller receives a reference of its own, or null for an unknown
// interface.
template <typename TInterface>
HRESULT QueryOne(IUnknown* self, REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == __uuidof(TInterface)) {
        *object = self;
        self->AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

} // namespace

const FORMATETC& HDropFormat() {
    return OfferedFormat;
}

TDragDropInfo::TDragDropInfo(POINT dropPoint, bool nonClient)
    : nonClient_(nonClient), dropPoint_(dropPoint), allocator_(GlobalAlloc) {}

// The first name added here switches the whole block to wide characters; CreateHDrop then reads
// wideNames_ alone.
void TDragDropInfo::AddFileW(const std::wstring& name) {
    wideNames_.push_back(name);
    wide_ = true;
}

HGLOBAL TDragDropInfo::CreateHDrop() const {
    const std::size_t names = wide_ ? NamesBytes(wideNames_) : NamesBytes(ansiNames_);
    // The last 2 bytes hold the NUL that ends the list, one wide character. With the 20-byte
    // header, the single wide name a.txt needs 20 + 12 + 2 = 34 bytes.
    const std::size_t bytes = sizeof(DROPFILES) + names + 2;
    HGLOBAL block = allocator_(HDropAllocFlags, bytes);
    if (block == nullptr) {
        return nullptr;
    }
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    // Nobody else knows the block yet, so it is freed here.
    if (header == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    // The offset from the start of the header to the first name.
    header->pFiles = sizeof(DROPFILES);
    header->pt = dropPoint_;
    header->fNC = nonClient_ ? -1 : 0;
    header->fWide = wide_ ? -1 : 0;
    auto* target = reinterpret_cast<std::byte*>(header) + sizeof(DROPFILES);
    if (wide_) {
        CopyNames(wideNames_, target);
    } else {
        CopyNames(ansiNames_, target);
    }
    // Unlocked before it is handed over; the receiver locks the handle itself to read it.
    GlobalUnlock(block);
    return block;
}

THDropDataObject::THDropDataObject(POINT dropPoint, bool nonClient) : info_(dropPoint, nonClient) {}

HRESULT THDropDataObject::QueryInterface(REFIID iid, void** object) {
    return QueryOne<IDataObject>(this, iid, object);
}

ULONG THDropDataObject::AddRef() {
    return ++references_;
}

ULONG THDropDataObject::Release() {
    // The count is kept in a local because the member is gone after the delete. The atomic
    // decrement lets just one caller see zero.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// The medium is cleared before the format is checked, so a refusal leaves it empty. Every success
// allocates a new block, which lets a target ask repeatedly and free each one.
HRESULT THDropDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (medium == nullptr) {
        return E_POINTER;
    }
    *medium = STGMEDIUM{};
    if (QueryGetData(format) != S_OK) {
        return DV_E_FORMATETC;
    }
    HGLOBAL block = info_.CreateHDrop();
    if (block == nullptr) {
        return E_OUTOFMEMORY;
    }
    // No release object: the receiver owns the block.
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return S_OK;
}

HRESULT THDropDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) {
    return DV_E_FORMATETC;
}

// A request for TYMED_HGLOBAL | TYMED_ISTREAM passes, since one shared bit is enough. The ptd and
// lindex fields are not looked at, and a null format is refused.
HRESULT THDropDataObject::QueryGetData(FORMATETC* format) {
    // tymed is a set of media; the block is offered to any asker that takes global memory among them.
    if (format != nullptr && format->dwAspect == DVASPECT_CONTENT && format->cfFormat == CF_HDROP &&
        (format->tymed & TYMED_HGLOBAL) != 0) {
        return S_OK;
    }
    return DV_E_FORMATETC;
}

HRESULT THDropDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
    if (out != nullptr) {
        out->ptd = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT THDropDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) {
    return E_NOTIMPL;
}

HRESULT THDropDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) {
    if (enumerator == nullptr) {
        return E_POINTER;
    }
    *enumerator = nullptr;
    if (direction != DATADIR_GET) {
        return E_NOTIMPL;
    }
    *enumerator = new (std::nothrow) TEnumFormatEtc(&OfferedFormat, 1);
    // The nothrow new turns a failed allocation into a result code, as exceptions must not cross a
    // COM call. The caller owns the enumerator's first reference.
    return *enumerator != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT THDropDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT THDropDataObject::DUnadvise(DWORD) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT THDropDataObject::EnumDAdvise(IEnumSTATDATA** enumerator) {
    if (enumerator != nullptr) {
        *enumerator = nullptr;
    }
    return OLE_E_ADVISENOTSUPPORTED;
}

// The array is not copied and must outlive the enumerator and its clones. The position must not
// exceed the count, or the subtraction in Skip wraps.
TEnumFormatEtc::TEnumFormatEtc(const FORMATETC* formats, ULONG count, ULONG position)
    : formats_(formats), count_(count), position_(position) {}

HRESULT TEnumFormatEtc::QueryInterface(REFIID iid, void** object) {
    return QueryOne<IEnumFORMATETC>(this, iid, object);
}

ULONG TEnumFormatEtc::AddRef() {
    return ++references_;
}

ULONG TEnumFormatEtc::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Hands out what is left and reports S_FALSE when that is less than asked: 2 wanted from a list of
// 1 copies 1.
HRESULT TEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
    ULONG copied = 0;
    while (position_ < count_ && copied < count) {
        formats[copied++] = formats_[position_++];
    }
    if (fetched != nullptr) {
        *fetched = copied;
    }
    return copied == count ? S_OK : S_FALSE;
}

HRESULT TEnumFormatEtc::Skip(ULONG count) {
    // Compared with the remainder rather than added to the position, so a huge count cannot
    // overflow.
    if (count > count_ - position_) {
        position_ = count_;
        return S_FALSE;
    }
    position_ += count;
    return S_OK;
}

HRESULT TEnumFormatEtc::Reset() {
    position_ = 0;
    return S_OK;
}

// The clone continues from the current position, not from the start.
HRESULT TEnumFormatEtc::Clone(IEnumFORMATETC** enumerator) {
    if (enumerator == nullptr) {
        return E_POINTER;
    }
    *enumerator = new (std::nothrow) TEnumFormatEtc(formats_, count_, position_);
    return *enumerator != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TFileDropSource::QueryInterface(REFIID iid, void** object) {
    return QueryOne<IDropSource>(this, iid, object);
}

ULONG TFileDropSource::AddRef() {
    return ++references_;
}

ULONG TFileDropSource::Release() {
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Esc is tested first, so it cancels even if the button is released at the same moment.
HRESULT TFileDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    if (escapePressed) {
        return DRAGDROP_S_CANCEL;
    }
    if ((keyState & MK_LBUTTON) == 0) {
        return DRAGDROP_S_DROP;
    }
    return S_OK;
}

HRESULT TFileDropSource::GiveFeedback(DWORD effect) {
    switch (effect) {
    case DROPEFFECT_COPY:
    case DROPEFFECT_MOVE:
    case DROPEFFECT_LINK:
    case DROPEFFECT_SCROLL:
        return DRAGDROP_S_USEDEFAULTCURSORS;
    default:
        return S_OK;
    }
}

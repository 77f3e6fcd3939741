#pragma once

#include <windows.h>

#include <objidl.h>
#include <oleidl.h>

#include "shell/com_ptr.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// The files of one drag, and the CF_HDROP block that every drop target reads them from.
class TDragDropInfo {
public:
    // Allocates global memory as GlobalAlloc does; replaced where a failing allocation is to be seen.
    using TAllocator = std::function<HGLOBAL(UINT flags, SIZE_T bytes)>;

    TDragDropInfo(POINT dropPoint, bool nonClient);
    void AddFileW(const std::wstring& name);
    void SetAllocator(TAllocator allocator) { allocator_ = std::move(allocator); }
    // The DROPFILES header, the names each ended by a NUL, and one more NUL; null when the allocation fails.
    HGLOBAL CreateHDrop() const;

private:
    bool wide_ = false;
    bool nonClient_ = false;
    POINT dropPoint_{};
    std::vector<std::string> ansiNames_;
    std::vector<std::wstring> wideNames_;
    TAllocator allocator_;
};

// The data object of a file drag: it offers one format, CF_HDROP in global memory.
class THDropDataObject final : public IDataObject {
public:
    THDropDataObject(POINT dropPoint, bool nonClient);
    void Add(const std::wstring& name) { info_.AddFileW(name); }
    TDragDropInfo& Info() { return info_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** enumerator) override;

private:
    ~THDropDataObject() = default;
    std::atomic<ULONG> references_ = 1;
    TDragDropInfo info_;
};

// Walks a borrowed array of formats.
class TEnumFormatEtc final : public IEnumFORMATETC {
public:
    TEnumFormatEtc(const FORMATETC* formats, ULONG count, ULONG position = 0);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** enumerator) override;

private:
    ~TEnumFormatEtc() = default;
    std::atomic<ULONG> references_ = 1;
    const FORMATETC* formats_;
    ULONG count_;
    ULONG position_;
};

// The drop source of a file drag: Esc cancels, releasing the left button drops, and the system draws the cursors.
class TFileDropSource final : public IDropSource {
public:
    TFileDropSource() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

private:
    ~TFileDropSource() = default;
    std::atomic<ULONG> references_ = 1;
};

// The one format that a file drag offers.
const FORMATETC& HDropFormat();

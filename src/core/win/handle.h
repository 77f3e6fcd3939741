#pragma once

#include <windows.h>

#include <utility>

// Sole owner of a system resource, which `Close` gives back. Null means none.
template <typename T, auto Close>
class THandle {
public:
    THandle() = default;
    explicit THandle(T value) : value_(value) {}
    THandle(THandle&& other) noexcept : value_(other.Release()) {}
    THandle& operator=(THandle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~THandle() { Reset(); }

    T Get() const { return value_; }
    explicit operator bool() const { return value_ != T{}; }

    // For calls that hand the resource back through a pointer.
    T* Receive() {
        Reset();
        return &value_;
    }

    // Gives up ownership without closing.
    T Release() { return std::exchange(value_, T{}); }

    void Reset(T value = {}) {
        if (const T earlier = std::exchange(value_, value)) {
            Close(earlier);
        }
    }

private:
    T value_{};
};

// The address of an imported function is no constant, so each kind of handle names a small function of our own.
inline void CloseKernelHandle(HANDLE handle) {
    CloseHandle(handle);
}

using TKernelHandle = THandle<HANDLE, CloseKernelHandle>;

// Files and snapshots report failure with INVALID_HANDLE_VALUE instead of null.
inline TKernelHandle OwnFileHandle(HANDLE handle) {
    return TKernelHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

inline void CloseFindHandle(HANDLE handle) {
    FindClose(handle);
}

// A search of FindFirstFileW, which also reports failure with INVALID_HANDLE_VALUE.
using TFindHandle = THandle<HANDLE, CloseFindHandle>;

inline TFindHandle OwnFindHandle(HANDLE handle) {
    return TFindHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

inline void CloseModule(HMODULE module) {
    FreeLibrary(module);
}

// A library loaded with LoadLibraryW.
using TModuleHandle = THandle<HMODULE, CloseModule>;

inline void FreeLocalMemory(HLOCAL memory) {
    LocalFree(memory);
}

// A block that a call allocated with LocalAlloc for us, such as FormatMessage's text.
using TLocalMemory = THandle<HLOCAL, FreeLocalMemory>;

inline void CloseRegistryKey(HKEY key) {
    RegCloseKey(key);
}

// A key opened or created with RegOpenKeyExW or RegCreateKeyExW.
using TRegistryKey = THandle<HKEY, CloseRegistryKey>;

inline void UnmapView(void* view) {
    UnmapViewOfFile(view);
}

// A view of a file mapping, from MapViewOfFile.
using TMappedView = THandle<void*, UnmapView>;

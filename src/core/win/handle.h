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

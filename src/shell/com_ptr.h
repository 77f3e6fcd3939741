#pragma once

#include <windows.h>

#include <unknwn.h>

#include <utility>

// One counted reference to a COM object. Copies add a reference; the last owner's end releases it.
template <typename T>
class TComPtr {
public:
    TComPtr() = default;
    // Takes over a reference that the caller already holds, as a call hands one out.
    static TComPtr Adopt(T* object) {
        TComPtr result;
        result.object_ = object;
        return result;
    }
    // Adds a reference of its own.
    static TComPtr Share(T* object) {
        if (object != nullptr) {
            object->AddRef();
        }
        return Adopt(object);
    }
    TComPtr(const TComPtr& other) : object_(other.object_) {
        if (object_ != nullptr) {
            object_->AddRef();
        }
    }
    TComPtr(TComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    TComPtr& operator=(TComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~TComPtr() { Reset(); }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // For calls that hand out an interface through a void** (QueryInterface, BindToObject).
    void** ReceiveVoid() {
        Reset();
        return reinterpret_cast<void**>(&object_);
    }
    T** Receive() {
        Reset();
        return &object_;
    }

    void Reset() {
        if (T* earlier = std::exchange(object_, nullptr)) {
            earlier->Release();
        }
    }

private:
    T* object_ = nullptr;
};

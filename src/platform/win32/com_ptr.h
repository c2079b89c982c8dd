// Ownership of a COM interface pointer: Release exactly once, AddRef on copy.
#pragma once

#include <objbase.h>

#include <utility>

namespace nudge::win32 {

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already owns (as an out parameter filled it).
    explicit ComPtr(T* owned) : pointer_(owned) {}
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr& other) : pointer_(other.pointer_) {
        if (pointer_ != nullptr) pointer_->AddRef();
    }
    ComPtr& operator=(const ComPtr& other) {
        ComPtr copy(other);
        std::swap(pointer_, copy.pointer_);
        return *this;
    }
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) reset(std::exchange(other.pointer_, nullptr));
        return *this;
    }

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    void reset(T* owned = nullptr) {
        if (pointer_ != nullptr) pointer_->Release();
        pointer_ = owned;
    }
    // For functions that hand out a new reference through a T** parameter.
    T** put() {
        reset();
        return &pointer_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

private:
    T* pointer_ = nullptr;
};

} // namespace nudge::win32

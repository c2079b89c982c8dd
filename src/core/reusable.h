// A buffer kept with something that runs again and again (a prepared statement), so that each
// run reuses the memory of the last one instead of allocating afresh. A run that starts while
// another is still using the buffer (a handler run let in by window messages that executes the
// same statement) gets a buffer of its own.
#pragma once

#include <optional>

namespace nudge {

template <class T>
class Reusable {
public:
    class Lease {
    public:
        explicit Lease(const Reusable& owner) : owner_(owner.busy_ ? nullptr : &owner) {
            if (owner_ != nullptr) {
                owner_->busy_ = true;
            } else {
                own_.emplace();
            }
        }
        ~Lease() {
            if (owner_ != nullptr) owner_->busy_ = false;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        T& operator*() { return owner_ != nullptr ? owner_->value_ : *own_; }
        T* operator->() { return &**this; }

    private:
        const Reusable* owner_;
        std::optional<T> own_;
    };

    Reusable() = default;
    // A copy starts with a buffer of its own.
    Reusable(const Reusable&) {}
    Reusable& operator=(const Reusable&) { return *this; }

private:
    mutable T value_{};
    mutable bool busy_ = false;
};

} // namespace nudge

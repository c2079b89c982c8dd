// One script line as the loader stores it, and the table the execution loop walks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nudge {

using CommandCode = int32_t;

// What a layer above the engine derives from a statement's text when the statement runs again,
// so that later runs skip the work. Kept with the statement; whoever uses it checks that it was
// made from the statement's present code and text, so a statement that is edited or replaced
// never runs on a stale one.
class PreparedForm {
public:
    PreparedForm() = default;
    PreparedForm(const PreparedForm&) = delete;
    PreparedForm& operator=(const PreparedForm&) = delete;
    virtual ~PreparedForm() = default;

private:
    friend class PreparedFormRef;
    // Counted without locked instructions: statements only run on the interpreter's thread.
    mutable long references_ = 0;
};

// Shared ownership of a prepared form: by its statement (and the statement's copies), and by a
// handler for as long as it uses the form.
class PreparedFormRef {
public:
    PreparedFormRef() = default;
    explicit PreparedFormRef(PreparedForm* form) : form_(form) { Acquire(); }
    PreparedFormRef(const PreparedFormRef& other) : form_(other.form_) { Acquire(); }
    PreparedFormRef(PreparedFormRef&& other) noexcept : form_(other.form_) { other.form_ = nullptr; }
    PreparedFormRef& operator=(PreparedFormRef other) noexcept {
        std::swap(form_, other.form_);
        return *this;
    }
    ~PreparedFormRef() {
        if (form_ != nullptr && --form_->references_ == 0) delete form_;
    }

    PreparedForm* get() const { return form_; }
    explicit operator bool() const { return form_ != nullptr; }

private:
    void Acquire() {
        if (form_ != nullptr) ++form_->references_;
    }
    PreparedForm* form_ = nullptr;
};

struct Statement {
    Statement() = default;
    Statement(CommandCode c, std::string t, uint16_t f = 0) : code(c), text(std::move(t)), flags(f) {}

    CommandCode code = 0;
    std::string text;    // parameter text as written in the script, before any substitution
    uint16_t flags = 0;  // bit 0: disabled ("-- " in front of the line)
    mutable PreparedFormRef prepared;
    // Set when the statement first runs: only a statement that runs a second time (in a loop, a
    // subroutine, a handler) is worth preparing, so the many lines of a script that run once
    // cost no memory for it.
    mutable bool ranBefore = false;

    static constexpr uint16_t kDisabled = 1;
    bool Disabled() const { return (flags & kDisabled) != 0; }
};

// Statement numbers are indices into this table. A script holds at most 32001 statements
// (numbers 0 to 32000), so every statement number fits the 16-bit values the call stack,
// labels and events keep.
using StatementTable = std::vector<Statement>;

inline constexpr int kMaxStatementNumber = 32000;

} // namespace nudge

// A system name with a fixed value, for tests that add names to the chain (a name that a
// variable also has, to see which one answers).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/name_chain.h"

namespace nudge::test {

class FixedName final : public NameProvider {
public:
    FixedName(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    bool Owns(std::string_view name) const override { return name == name_; }
    std::optional<std::string> Lookup(Runtime&, const NameQuery& q) override {
        if (q.name != name_) return std::nullopt;
        return value_;
    }

private:
    std::string name_;
    std::string value_;
};

} // namespace nudge::test

/*
 * Keeps name providers sorted by rank and asks them in that order. The first lookup that yields a
 * value wins, and the first provider that claims a name is its owner. Setting a name goes only to
 * the separate settable provider.
 */
#include "core/name_chain.h"

#include <algorithm>

namespace nudge {

void NameChain::Add(NameRank rank, std::unique_ptr<NameProvider> provider) {
    // Stable: providers of the same rank are asked in the order they were added.
    auto at = std::upper_bound(providers_.begin(), providers_.end(), rank,
                               [](NameRank r, const Entry& e) { return r < e.rank; });
    providers_.insert(at, Entry{rank, std::move(provider)});
    ++version_;
}

std::optional<std::string> NameChain::LookupSystemName(Runtime& rt, const NameQuery& query) const {
    for (const Entry& e : providers_) {
        if (auto value = e.provider->Lookup(rt, query)) return value;
    }
    return std::nullopt;
}

NameProvider* NameChain::OwnerOf(std::string_view name) const {
    for (const Entry& e : providers_) {
        if (e.provider->Owns(name)) return e.provider.get();
    }
    return nullptr;
}

bool NameChain::OfferToSettable(Runtime& rt, std::string_view upperName, const std::string& value) const {
    // With no settable provider, every set reports false.
    return settable_ != nullptr && settable_->Set(rt, upperName, value);
}

} // namespace nudge

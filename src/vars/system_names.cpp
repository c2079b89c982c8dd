#include "vars/system_names.h"

#include <unordered_map>

#include "core/runtime.h"
#include "vars/name_chain.h"

namespace nudge {
namespace {

using NameFunction = std::string (*)(Runtime&, const NameQuery&);

// The command-line parameters the script was started with.
std::string CommandLine(Runtime& rt, const NameQuery&) { return rt.header.parameters; }

class SystemNames final : public NameProvider {
public:
    SystemNames() {
        // Each read-only system name and what computes it.
        names_ = {
            {"CMDLINE", &CommandLine},
        };
    }

    std::optional<std::string> Lookup(Runtime& rt, const NameQuery& query) override {
        auto it = names_.find(query.name);
        if (it == names_.end()) return std::nullopt;
        return it->second(rt, query);
    }

private:
    std::unordered_map<std::string_view, NameFunction> names_;
};

} // namespace

void RegisterSystemNames(NameChain& chain) { chain.Add(NameRank::SystemNames, std::make_unique<SystemNames>()); }

} // namespace nudge

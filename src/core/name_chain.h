// The ordered chain that answers references: system-name providers in their order (name groups
// first, then the read-only system names), then environment variables ("%NAME%"), then the
// variables. Subsystems add providers; the last two links are built in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nudge {

class Runtime;

// One reference as the expansion cut it up.
struct NameQuery {
    std::string_view name;             // upper case, up to the first space
    std::string_view upperArgument;    // behind the first space, trimmed, upper case
    std::string_view writtenArgument;  // the same in the case it was written
    std::string_view fullName;         // upper case, argument included
    bool formatted = false;            // the reference carries a "§" format
};

class NameProvider {
public:
    virtual ~NameProvider() = default;
    // The value when this provider owns the name (a failing computation gives the provider's
    // failure value, as a rule the name itself); nullopt passes the name on down the chain.
    virtual std::optional<std::string> Lookup(Runtime& rt, const NameQuery& query) = 0;
    // Whether the provider owns the name (upper case, up to the first space). Ownership depends
    // on the name alone, so the expansion asks once per name and remembers the answer; Lookup
    // answers nullopt exactly when this is false. A provider that cannot tell says true and is
    // then always asked.
    virtual bool Owns(std::string_view name) const {
        (void)name;
        return true;
    }
};

// Names that a script can also write: offered every SetVariable before the variable table.
// There is one such provider, the variables layer's table of settable names, to which the
// subsystems add their rows.
class SettableNameProvider {
public:
    virtual ~SettableNameProvider() = default;
    // True when the provider took the name (whatever the outcome); the variable table is then
    // left alone. A failing step throws ScriptError.
    virtual bool Set(Runtime& rt, std::string_view upperName, const std::string& value) = 0;
};

// Position of a provider in the chain; lower ranks are asked first.
enum class NameRank {
    Groups = 100,         // "DATEI.", "DRUCKER.", "BILDSCHIRM."
    DialogGroup = 200,    // "ANZEIGE."
    JoystickGroup = 250,  // "JOYSTICK."
    SystemNames = 300,    // the read-only system names, in their table order
};

class NameChain {
public:
    void Add(NameRank rank, std::unique_ptr<NameProvider> provider);
    // Installs the settable names; they replace any installed before.
    void SetSettable(std::unique_ptr<SettableNameProvider> provider) { settable_ = std::move(provider); }
    SettableNameProvider* Settable() const { return settable_.get(); }

    std::optional<std::string> LookupSystemName(Runtime& rt, const NameQuery& query) const;
    // The first provider that owns the name, or null when none does (the name then goes to the
    // environment variables and the variables).
    NameProvider* OwnerOf(std::string_view name) const;
    // Changes whenever a provider is added, so that remembered owners can be checked; never 0.
    uint64_t Version() const { return version_; }
    bool OfferToSettable(Runtime& rt, std::string_view upperName, const std::string& value) const;

private:
    struct Entry {
        NameRank rank;
        std::unique_ptr<NameProvider> provider;
    };
    std::vector<Entry> providers_;
    std::unique_ptr<SettableNameProvider> settable_;
    uint64_t version_ = 1;
};

} // namespace nudge

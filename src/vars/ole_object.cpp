// The script's OLE object: set OLEOBJEKT to a class name to create it (empty releases it),
// set OLEOBJEKT.member to put a property, read [OLEOBJEKT.member] to call a method or read a
// property. The object itself lives behind the host's Automation().
#include "core/automation_access.h"
#include "core/host.h"
#include "core/name_chain.h"
#include "core/runtime.h"
#include "vars/settable_names.h"
#include "vars/system_name_functions.h"

namespace nudge {
namespace {

constexpr std::string_view kMemberPrefix = "OLEOBJEKT.";

[[noreturn]] void Fail() { throw ScriptError{}; }

// A new object replaces the earlier one only once it exists: a class that cannot be created
// leaves the script with the object it had.
void SetOleObject(Runtime& rt, const SettableWrite& write) {
    AutomationAccess& automation = rt.host.Automation();
    if (write.value.empty()) {
        automation.ReleaseObject();
        return;
    }
    if (!automation.CreateObject(write.value)) Fail();
}

void SetOleMember(Runtime& rt, const SettableWrite& write) {
    const std::string_view member = write.name.substr(kMemberPrefix.size());
    if (member.empty() || !rt.host.Automation().PutProperty(std::string(member), write.value)) Fail();
}

} // namespace

// With an argument the member is a method taking that one text; without, a method without
// arguments or else a property. No object, no member or a failing call gives the name.
NameValue OleMember(Runtime& rt, const NameQuery& q) {
    const std::string_view member = q.name.substr(kMemberPrefix.size());
    if (member.empty()) return std::nullopt;
    std::optional<std::string> argument;
    if (!q.upperArgument.empty()) argument = std::string(q.upperArgument);
    return rt.host.Automation().CallMember(std::string(member), argument);
}

void RegisterOleSettables(SettableNameTable& table) {
    table.Add("OLEOBJEKT", &SetOleObject);
    table.AddFamily(std::string(kMemberPrefix), &SetOleMember);
}

void InstallOleObjectRelease(Runtime& rt) {
    // An object served by another process would otherwise outlive the run.
    rt.endHooks.releaseOleObject = [&rt] { rt.host.Automation().ReleaseObject(); };
}

} // namespace nudge

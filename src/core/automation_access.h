// The script's OLE object: one automation object, created from a programmatic identifier and
// driven by member names at run time. Texts are Windows-1252.
#pragma once

#include <optional>
#include <string>

namespace nudge {

class AutomationAccess {
public:
    virtual ~AutomationAccess() = default;
    // A new object of the class becomes the held one, replacing any earlier object. False when
    // the class cannot be created; the earlier object is then kept.
    virtual bool CreateObject(const std::string& progId) = 0;
    // Lets the held object go (nothing when none is held).
    virtual void ReleaseObject() = 0;
    // The member called as a method with one text argument; without an argument, as a method
    // without arguments and, when that fails, read as a property. The result as text in the
    // user's number and date format; nullopt without an object or when the call fails.
    virtual std::optional<std::string> CallMember(const std::string& member,
                                                  const std::optional<std::string>& argument) = 0;
    // Sets the member as a property to the text; false without an object or when refused.
    virtual bool PutProperty(const std::string& member, const std::string& value) = 0;
};

} // namespace nudge

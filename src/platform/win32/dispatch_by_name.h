// Calls on an automation object by member name, decided at run time: texts in, the result as
// text out. Used for the script's OLE object; any IDispatch will do.
#pragma once

#include <oaidl.h>

#include <optional>
#include <string>

#include "core/locale.h"

namespace nudge::win32 {

// The value as the runtime writes it: numbers and dates under the user's locale, truth values
// as the locale's words, empty and null as the empty text. nullopt when the value has no text
// form (an array, an object without a default value).
std::optional<std::string> VariantText(const VARIANT& value, const Locale& locale);

// The member called as a method with the argument as its one text; without an argument, as a
// method without arguments and, when the object has no such method, read as a property.
// nullopt when the member is unknown or the call fails (a member that raises an error
// included); a failing method is not tried again as a property.
std::optional<std::string> CallByName(IDispatch* object, const std::string& member,
                                      const std::optional<std::string>& argument, const Locale& locale);

// Sets the member, a property, to the text; false when the object refuses.
bool PutByName(IDispatch* object, const std::string& member, const std::string& value);

} // namespace nudge::win32

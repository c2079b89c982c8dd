// The user's number, date and currency conventions as the interpreter needs them, read from the
// system's locale settings.
#pragma once

#include "core/locale.h"

namespace nudge::win32 {

Locale ReadUserLocale();

} // namespace nudge::win32

// <windows.h> for the files that also see the host interfaces. windows.h defines CreateWindow
// as a macro (CreateWindowW with eleven arguments), which would rewrite the name of
// DialogAccess::CreateWindow; the runtime calls CreateWindowExW explicitly, so the macro goes.
#pragma once

#include <windows.h>

#undef CreateWindow

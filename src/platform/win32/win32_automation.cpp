#include "platform/win32/win32_automation.h"

#include <windows.h>

#include "platform/win32/dispatch_by_name.h"
#include "platform/win32/user_locale.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {

bool Win32Automation::CreateObject(const std::string& progId) {
    const std::wstring name = Widen(progId);
    if (name.find(L'\0') != std::wstring::npos) return false;
    CLSID clsid;
    if (FAILED(::CLSIDFromProgID(name.c_str(), &clsid))) return false;
    // In-process servers and programs of their own (an office application) alike.
    ComPtr<IDispatch> created;
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                  created.put_void())) ||
        !created) {
        return false;
    }
    locale_ = ReadUserLocale();
    object_ = std::move(created);  // the earlier object goes only now
    return true;
}

void Win32Automation::ReleaseObject() {
    // Taken out first: a server that calls back into us while it shuts down finds no object.
    ComPtr<IDispatch> leaving = std::move(object_);
}

// Each call works on its own reference: a call into another process lets our messages run,
// and a script handler that replaces the object meanwhile must not free it under the call.
std::optional<std::string> Win32Automation::CallMember(const std::string& member,
                                                       const std::optional<std::string>& argument) {
    const ComPtr<IDispatch> object = object_;
    const Locale locale = locale_;
    return CallByName(object.get(), member, argument, locale);
}

bool Win32Automation::PutProperty(const std::string& member, const std::string& value) {
    const ComPtr<IDispatch> object = object_;
    return PutByName(object.get(), member, value);
}

} // namespace nudge::win32

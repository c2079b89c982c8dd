#include "platform/win32/dispatch_by_name.h"

#include <windows.h>

#include "platform/win32/com_values.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// The user's locale for the call: the server reads our number and date texts with it.
LCID CallLocale() { return ::GetUserDefaultLCID(); }

std::optional<DISPID> MemberId(IDispatch* object, const std::string& member) {
    const std::wstring name = Widen(member);
    // A NUL would cut the name short and reach a member the script did not name.
    if (name.empty() || name.find(L'\0') != std::wstring::npos) return std::nullopt;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, CallLocale(), &id))) return std::nullopt;
    return id;
}

// One Invoke; the exception details a failing member leaves are freed unread.
HRESULT Invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result) {
    OwnedExcepInfo exception;
    UINT wrongArgument = 0;
    return object->Invoke(id, IID_NULL, CallLocale(), flags, &params, result, exception.put(), &wrongArgument);
}

// A text argument as a BSTR the VARIANT owns; false on lack of memory.
bool SetTextArgument(UniqueVariant& argument, const std::string& text) {
    UniqueBstr bstr(Widen(text));
    if (!bstr) return false;
    argument.put()->vt = VT_BSTR;
    argument.get().bstrVal = bstr.release();
    return true;
}

} // namespace

std::optional<std::string> VariantText(const VARIANT& value, const Locale& locale) {
    // Values handed back by reference are read through the reference.
    // (The call only reads its source; its declaration lacks the const.)
    UniqueVariant plain;
    if (FAILED(::VariantCopyInd(plain.put(), const_cast<VARIANT*>(&value)))) return std::nullopt;
    VARIANT& v = plain.get();
    switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL: return std::string();
    case VT_BOOL: return v.boolVal != VARIANT_FALSE ? locale.trueWord : locale.falseWord;
    case VT_BSTR: return Narrow(BstrText(v.bstrVal));
    default: break;
    }
    UniqueVariant text;
    if (FAILED(::VariantChangeTypeEx(text.put(), &v, CallLocale(), 0, VT_BSTR))) return std::nullopt;
    return Narrow(BstrText(text.get().bstrVal));
}

std::optional<std::string> CallByName(IDispatch* object, const std::string& member,
                                      const std::optional<std::string>& argument, const Locale& locale) {
    if (object == nullptr) return std::nullopt;
    const std::optional<DISPID> id = MemberId(object, member);
    if (!id) return std::nullopt;
    UniqueVariant result;
    if (argument) {
        UniqueVariant text;
        if (!SetTextArgument(text, *argument)) return std::nullopt;
        DISPPARAMS params = {&text.get(), nullptr, 1, 0};
        if (FAILED(Invoke(object, *id, DISPATCH_METHOD, params, result.put()))) return std::nullopt;
        return VariantText(result.get(), locale);
    }
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    HRESULT hr = Invoke(object, *id, DISPATCH_METHOD, none, result.put());
    // A member that ran and raised an error is not run a second time as a property: some
    // objects answer every call of a name alike, whatever kind of call it is.
    if (FAILED(hr) && hr != DISP_E_EXCEPTION) hr = Invoke(object, *id, DISPATCH_PROPERTYGET, none, result.put());
    if (FAILED(hr)) return std::nullopt;
    return VariantText(result.get(), locale);
}

bool PutByName(IDispatch* object, const std::string& member, const std::string& value) {
    if (object == nullptr) return false;
    const std::optional<DISPID> id = MemberId(object, member);
    if (!id) return false;
    UniqueVariant text;
    if (!SetTextArgument(text, value)) return false;
    // A property put names its one argument as the new value.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&text.get(), &putId, 1, 1};
    return SUCCEEDED(Invoke(object, *id, DISPATCH_PROPERTYPUT, params, nullptr));
}

} // namespace nudge::win32

/*
 * Implements late-bound IDispatch by hand, without type information. GetIDsOfNames maps one of
 * four fixed names to a DISPID, ignoring case. Invoke first converts every argument to text, then
 * checks the call flags and argument count for each member and forwards the call to the
 * ScriptingObject. Results go back as a BSTR or a VARIANT_BOOL. The reference count starts at one
 * and the object deletes itself at zero; once Detach has cleared rules_, every Invoke returns
 * E_UNEXPECTED.
 */
#include "platform/win32/script/nudge_object.h"

#include <string>

#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// The ids start at 1, so none of them equals DISPID_VALUE (0) or DISPID_UNKNOWN (-1).
enum Member : DISPID { kVersion = 1, kAufruf = 2, kGeheZu = 3, kVar = 4 };

struct MemberName {
    const wchar_t* name;
    DISPID id;
};
constexpr MemberName kMembers[] = {{L"Version", kVersion}, {L"Aufruf", kAufruf}, {L"GeheZu", kGeheZu}, {L"Var", kVar}};

// An argument as text: converted as the user's locale writes it (True as "Wahr", 2.5 as
// "2,5"), Empty and Null as the empty text. False when it has no text (an array, an object
// without a value).
bool ArgumentText(const VARIANT& argument, std::string& text) {
    VARIANT value;
    ::VariantInit(&value);
    // VariantCopyInd follows a VT_BYREF argument to its value, so a variable passed by reference
    // converts like a plain value.
    if (FAILED(::VariantCopyInd(&value, const_cast<VARIANT*>(&argument)))) return false;
    if (value.vt == VT_EMPTY || value.vt == VT_NULL) {
        text.clear();
        return true;
    }
    VARIANT converted;
    ::VariantInit(&converted);
    // VARIANT_LOCALBOOL writes booleans in the locale's words; the conversion uses the user's
    // default LCID, not the one the caller passed.
    const HRESULT hr = ::VariantChangeTypeEx(&converted, &value, ::GetUserDefaultLCID(), VARIANT_LOCALBOOL, VT_BSTR);
    ::VariantClear(&value);
    if (FAILED(hr)) return false;
    // SysStringLen takes the BSTR's own length, so embedded nulls are kept.
    text = Narrow(std::wstring_view(converted.bstrVal, ::SysStringLen(converted.bstrVal)));
    ::VariantClear(&converted);
    return true;
}

void SetText(VARIANT* result, const std::string& text) {
    if (result == nullptr) return;
    const std::wstring wide = Widen(text);
    result->vt = VT_BSTR;
    // Invoke has already initialised result, so nothing is overwritten; the caller owns and frees
    // the BSTR.
    result->bstrVal = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

void SetBool(VARIANT* result, bool value) {
    if (result == nullptr) return;
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

HRESULT NudgeObject::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    // Only IUnknown and IDispatch are answered; any other interface gets E_NOINTERFACE with *out
    // cleared.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG NudgeObject::Release() {
    // The destructor is private, so reaching zero here is the only way the object is freed.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT NudgeObject::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT NudgeObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT NudgeObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (names == nullptr || ids == nullptr) return E_POINTER;
    HRESULT hr = S_OK;
    // Only names[0], the member name, can resolve. Further entries would be argument names, which
    // no member has, so they stay DISPID_UNKNOWN and the call returns DISP_E_UNKNOWNNAME even
    // though ids[0] is still filled.
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (i > 0) {
            hr = DISP_E_UNKNOWNNAME;  // no member has named arguments
            continue;
        }
        for (const MemberName& member : kMembers) {
            if (names[0] != nullptr && ::_wcsicmp(names[0], member.name) == 0) ids[0] = member.id;
        }
        if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT NudgeObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                            UINT* argError) {
    // The rules are gone after Detach, and E_UNEXPECTED is returned before any argument is read.
    if (rules_ == nullptr) return E_UNEXPECTED;
    if (params == nullptr) return E_INVALIDARG;
    if (result != nullptr) ::VariantInit(result);
    const UINT count = params->cArgs;
    // Engines may set the method and property-get bits together for one call, so each kind is
    // tested by mask.
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    const bool get = (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) != 0;
    // Named arguments: only the value of a property put.
    if (params->cNamedArgs > (put ? 1u : 0u)) return DISP_E_NONAMEDARGS;
    // Arguments come last first.
    std::string texts[2];
    // No member takes more than two arguments, so longer calls fail before any conversion.
    if (count > 2) return DISP_E_BADPARAMCOUNT;
    // rgvarg holds the arguments in reverse order. For Var("a", "b"), rgvarg[1] ("a") goes to
    // texts[0] and rgvarg[0] ("b") goes to texts[1].
    for (UINT i = 0; i < count; ++i) {
        const UINT position = count - 1 - i;
        if (!ArgumentText(params->rgvarg[position], texts[i])) {
            // argError reports the rgvarg index, not the left-to-right position.
            if (argError != nullptr) *argError = position;
            return DISP_E_TYPEMISMATCH;
        }
    }
    switch (id) {
    case kVersion:
        // Version is read-only; a put, or a call with neither the get nor the method bit, is
        // refused as no such member.
        if (!get || put) return DISP_E_MEMBERNOTFOUND;
        if (count != 0) return DISP_E_BADPARAMCOUNT;
        SetText(result, rules_->Version());
        return S_OK;
    case kAufruf:
    case kGeheZu: {
        if (!get || put) return DISP_E_MEMBERNOTFOUND;
        if (count != 1) return DISP_E_BADPARAMCOUNT;
        // Both members take one label and return the rules' answer to the script as a boolean.
        const bool answer = id == kAufruf ? rules_->Call(texts[0]) : rules_->GoTo(texts[0]);
        SetBool(result, answer);
        return S_OK;
    }
    case kVar:
        // Var(name) = value arrives as a put with the value last, in rgvarg[0]. Var(name, value)
        // as a method call has the same order, so both land with the name in texts[0] and the
        // value in texts[1].
        if (put || count == 2) {
            if (count != 2) return DISP_E_BADPARAMCOUNT;
            rules_->SetVariable(texts[0], texts[1]);
            return S_OK;
        }
        // With neither a put nor two arguments, the call is a read and needs exactly the name.
        if (count != 1) return DISP_E_BADPARAMCOUNT;
        SetText(result, rules_->Variable(texts[0]));
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace nudge::win32

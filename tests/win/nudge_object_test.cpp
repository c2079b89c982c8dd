// The scripting object's IDispatch as engines call it: arguments of every kind turned into text
// (Null, Booleans and numbers the user's way, arrays refused), a megabyte each way, wrong calls
// answered with the dispatch error codes, and an object kept beyond its call.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "platform/win32/script/nudge_object.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// The object behind the NudgeObject: Call, GoTo and SetVariable each add a line to `seen`, so a
// test can prove which calls got through. Call answers false and GoTo true; Variable gives `big`
// for "GROSS" and "Wert von " plus the name otherwise.
class RecordingObject final : public ScriptingObject {
public:
    std::string Version() override { return "2.0.12"; }
    bool Call(const std::string& label) override {
        seen.push_back("Aufruf " + label);
        return false;
    }
    bool GoTo(const std::string& label) override {
        seen.push_back("GeheZu " + label);
        return true;
    }
    std::string Variable(const std::string& name) override { return name == "GROSS" ? big : "Wert von " + name; }
    void SetVariable(const std::string& name, const std::string& value) override {
        // A value longer than 40 characters is recorded by its length instead, so the megabyte
        // shows up as "1048576 Zeichen".
        seen.push_back(name + "=" + (value.size() > 40 ? std::to_string(value.size()) + " Zeichen" : value));
    }
    std::vector<std::string> seen;
    std::string big;
};

// A VARIANT that frees what it holds.
struct Value {
    // Owned: the destructor clears it, which frees a BSTR it holds.
    VARIANT v;
    Value() { ::VariantInit(&v); }
    ~Value() { ::VariantClear(&v); }
    static Value Text(const std::wstring& text) {
        Value value;
        value.v.vt = VT_BSTR;
        value.v.bstrVal = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return value;
    }
    // The moved-from VARIANT is set to VT_EMPTY, so only one of the two clears it. Declaring this
    // move constructor deletes the implicit copy, so a Value can never be freed twice.
    Value(Value&& other) noexcept : v(other.v) { other.v.vt = VT_EMPTY; }
};

// GetIDsOfNames wants writable names, hence the copy. For an unknown name the id stays
// DISPID_UNKNOWN and is still handed on to Invoke, which is how the "Fehlt" case gets its error
// code.
DISPID IdOf(IDispatch* object, const wchar_t* name) {
    std::wstring copy = name;
    LPOLESTR names[] = {copy.data()};
    DISPID id = DISPID_UNKNOWN;
    object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

// Invokes with the arguments in written order (the interface wants them last first).
HRESULT Invoke(IDispatch* object, const wchar_t* member, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
    // The written order {name, value} becomes rgvarg {value, name}. The VARIANTs are plain struct
    // copies, so what they point to stays owned by the caller's Values.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property put needs the one named argument DISPID_PROPERTYPUT; `put` lives until Invoke
    // returns.
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    UINT argError = 0;
    return object->Invoke(IdOf(object, member), IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr,
                          &argError);
}

// Only the type is set; the caller fills in the payload, and nothing returned here is cleared.
VARIANT Of(VARTYPE type) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = type;
    return v;
}

TEST(NudgeObject, ArgumentsBecomeTextOrAreRefused) {
    RecordingObject rules;
    NudgeObject* object = new NudgeObject(rules);
    const Value name = Value::Text(L"X");

    VARIANT truth = Of(VT_BOOL);
    truth.boolVal = VARIANT_TRUE;
    VARIANT number = Of(VT_R8);
    number.dblVal = 2.5;
    SAFEARRAY* array = ::SafeArrayCreateVector(VT_VARIANT, 0, 2);
    VARIANT list = Of(VT_ARRAY | VT_VARIANT);
    list.parray = array;
    const Value megabyte = Value::Text(std::wstring(1 << 20, L'x'));
    const Value umlaut = Value::Text(L"Gr\u00FC\u00DFe");

    struct Case {
        const char* what;
        VARIANT value;
        HRESULT expected;
    };
    // The copies in Case do not own anything: the megabyte and the umlauts stay owned by their
    // Values, and the array is destroyed by hand after the loop.
    const Case cases[] = {
        {"Null", Of(VT_NULL), S_OK},         {"Empty", Of(VT_EMPTY), S_OK},   {"True", truth, S_OK},
        {"2.5", number, S_OK},                {"array", list, DISP_E_TYPEMISMATCH},
        {"1 MB", megabyte.v, S_OK},           {"umlauts", umlaut.v, S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the variable X: the name goes first, then the value. Going by the list
        // checked afterwards, Null and Empty both give empty text, True gives "Wahr", 2.5 gives
        // "2,5", and the refused array adds no line.
        EXPECT_EQ(Invoke(object, L"Var", DISPATCH_PROPERTYPUT, {name.v, c.value}, nullptr), c.expected);
    }
    // The array was refused before anything was set.
    EXPECT_EQ(rules.seen, (std::vector<std::string>{"X=", "X=", "X=Wahr", "X=2,5", "X=1048576 Zeichen",
                                                    "X=Gr\xFC\xDF" "e"}));
    ::SafeArrayDestroy(array);
    object->Release();
}

TEST(NudgeObject, MembersAndWrongCalls) {
    RecordingObject rules;
    rules.big.assign(1 << 20, 'y');
    NudgeObject* object = new NudgeObject(rules);
    const Value label = Value::Text(L"Start");
    const Value big = Value::Text(L"GROSS");

    Value result;
    // The lower-case "var" is accepted for "Var" and fetches all 1048576 characters of `big`.
    ASSERT_EQ(Invoke(object, L"var", DISPATCH_PROPERTYGET, {big.v}, &result.v), S_OK);
    ASSERT_EQ(result.v.vt, VT_BSTR);
    EXPECT_EQ(::SysStringLen(result.v.bstrVal), 1u << 20);

    Value answer;
    // GeheZu hands back GoTo's true as a VT_BOOL holding VARIANT_TRUE.
    ASSERT_EQ(Invoke(object, L"GeheZu", DISPATCH_METHOD, {label.v}, &answer.v), S_OK);
    EXPECT_EQ(answer.v.vt, VT_BOOL);
    EXPECT_EQ(answer.v.boolVal, VARIANT_TRUE);

    struct Case {
        const wchar_t* member;
        WORD flags;
        int arguments;
        HRESULT expected;
    };
    // Wrong argument counts, a put on a read-only member and an unknown name. The check after the
    // loop shows none of them reached the object.
    const Case cases[] = {
        {L"Version", DISPATCH_METHOD, 1, DISP_E_BADPARAMCOUNT},
        {L"Version", DISPATCH_PROPERTYPUT, 1, DISP_E_MEMBERNOTFOUND},
        {L"Aufruf", DISPATCH_METHOD, 0, DISP_E_BADPARAMCOUNT},
        {L"Aufruf", DISPATCH_METHOD, 2, DISP_E_BADPARAMCOUNT},
        {L"Var", DISPATCH_METHOD, 3, DISP_E_BADPARAMCOUNT},
        {L"Var", DISPATCH_PROPERTYGET, 0, DISP_E_BADPARAMCOUNT},
        {L"Fehlt", DISPATCH_METHOD, 0, DISP_E_MEMBERNOTFOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.member) + " with " + std::to_string(c.arguments));
        // Each argument is a plain copy of label.v, which stays its owner.
        std::vector<VARIANT> args(static_cast<size_t>(c.arguments), label.v);
        Value ignored;
        EXPECT_EQ(Invoke(object, c.member, c.flags, args, &ignored.v), c.expected);
    }
    EXPECT_EQ(rules.seen, (std::vector<std::string>{"GeheZu Start"}));

    // An engine that keeps the object after the call reaches nothing.
    object->Detach();
    Value late;
    EXPECT_EQ(Invoke(object, L"Version", DISPATCH_METHOD, {}, &late.v), E_UNEXPECTED);
    object->Release();
}

} // namespace
} // namespace nudge::win32

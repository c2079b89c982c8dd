/*
 * Runs VBScript or JScript through a Windows Active Scripting engine, with the scripting object
 * visible under the global name nudgeEXE. Run creates the engine from its ProgID, attaches a
 * ScriptSite, adds the named item and connects the engine. It then parses the code and, when a
 * function name is given, calls that function through the script's dispatch. The site keeps only
 * the first error the engine reports, and after Close that error takes precedence over the failing
 * call's HRESULT and EXCEPINFO. ObjectHolder detaches the object on every return, so an engine
 * that still holds it cannot reach rules that no longer live.
 */
#include "platform/win32/script/win32_script_languages.h"

#include <activscp.h>

#include <cstdio>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/script/nudge_object.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// The engine asks GetItemInfo for this name, which is compared ignoring case.
constexpr const wchar_t* kItemName = L"nudgeEXE";

// The engine's host: hands out the scripting object, keeps the first error the engine reports,
// and names an owner window (without one VBScript's MsgBox fails).
class ScriptSite final : public IActiveScriptSite, public IActiveScriptSiteWindow {
public:
    // The site borrows the object: ObjectHolder in Run keeps the reference for the run, and the
    // site adds a reference only for each pointer it hands out.
    ScriptSite(IDispatch* object, HWND owner) : object_(object), owner_(owner) {}

    // Both interfaces are one object with one reference count, so either cast returns the same
    // lifetime.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IActiveScriptSite)) {
            *out = static_cast<IActiveScriptSite*>(this);
        } else if (IsEqualIID(iid, IID_IActiveScriptSiteWindow)) {
            *out = static_cast<IActiveScriptSiteWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetLCID(LCID*) override { return E_NOTIMPL; }
    // The engine asks about the named item here. Only its IUnknown is supplied, since no type info
    // exists; any other name is reported as not found.
    HRESULT STDMETHODCALLTYPE GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** unknown, ITypeInfo** info) override {
        if (unknown != nullptr) *unknown = nullptr;
        if (info != nullptr) *info = nullptr;
        if (name == nullptr || ::_wcsicmp(name, kItemName) != 0) return TYPE_E_ELEMENTNOTFOUND;
        if ((mask & SCRIPTINFO_IUNKNOWN) != 0 && unknown != nullptr) {
            // The engine receives its own reference to the returned pointer, hence the AddRef.
            object_->AddRef();
            *unknown = object_;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStateChange(SCRIPTSTATE) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnScriptError(IActiveScriptError* error) override {
        // Later errors are ignored, so the first report of a run is the one Run returns.
        if (error == nullptr || failed) return S_OK;
        failed = true;
        EXCEPINFO info{};
        if (SUCCEEDED(error->GetExceptionInfo(&info))) {
            // The engine can leave EXCEPINFO to be filled on demand; the fill-in routine has to
            // run before the fields are read.
            if (info.pfnDeferredFillIn != nullptr) info.pfnDeferredFillIn(&info);
            // scode is preferred, and wCode is used only when scode is zero.
            code = info.scode != 0 ? static_cast<uint32_t>(info.scode) : info.wCode;
            if (info.bstrDescription != nullptr) {
                description = Narrow(std::wstring_view(info.bstrDescription, ::SysStringLen(info.bstrDescription)));
            }
            ::SysFreeString(info.bstrSource);
            ::SysFreeString(info.bstrDescription);
            ::SysFreeString(info.bstrHelpFile);
        }
        DWORD context = 0;
        ULONG lineNumber = 0;
        LONG columnNumber = 0;
        // Zero-based under Wine as on Windows.
        if (SUCCEEDED(error->GetSourcePosition(&context, &lineNumber, &columnNumber))) {
            line = static_cast<int>(lineNumber) + 1;
            column = static_cast<int>(columnNumber) + 1;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnEnterScript() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnLeaveScript() override { return S_OK; }

    // This may be nullptr when Run has no owner callback; VBScript's MsgBox needs this window.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = owner_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    bool failed = false;
    uint32_t code = 0;
    std::string description;
    int line = 0;
    int column = 0;

private:
    ~ScriptSite() = default;
    IDispatch* object_;
    HWND owner_;
    ULONG references_ = 1;
};

// The system's text of an error code, else "Fehler 0x...".
std::string ErrorText(uint32_t code) {
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, which is why it is
    // released with LocalFree.
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
    if (buffer != nullptr) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    // System texts end in CR LF, which are trimmed off above; a code without a system text leaves
    // the text empty.
    if (!text.empty()) return Narrow(text);
    char hex[32];
    // For example, code 0x80004005 without a system text gives "Fehler 0x80004005".
    std::snprintf(hex, sizeof hex, "Fehler 0x%08X", static_cast<unsigned>(code));
    return hex;
}

// Detaches the object from the rules when the call ends, whichever way.
class ObjectHolder {
public:
    // The new object's single initial reference belongs to the holder.
    explicit ObjectHolder(ScriptingObject& rules) : object_(new NudgeObject(rules)) {}
    ~ObjectHolder() {
        // Detach comes before Release: if the engine still holds a reference, the object outlives
        // this scope but answers E_UNEXPECTED.
        object_->Detach();
        object_->Release();
    }
    ObjectHolder(const ObjectHolder&) = delete;
    ObjectHolder& operator=(const ObjectHolder&) = delete;
    NudgeObject* get() const { return object_; }

private:
    NudgeObject* object_;
};

} // namespace

ScriptOutcome Win32ScriptLanguages::Run(ScriptLanguage language, const std::string& code,
                                        const std::optional<std::string>& function, ScriptingObject& object) {
    ScriptOutcome outcome;
    CLSID engineClass{};
    ComPtr<IActiveScript> engine;
    // Any language but VBScript selects JScript. An engine that cannot be found or created gives
    // NoEngine rather than a script error.
    if (FAILED(::CLSIDFromProgID(language == ScriptLanguage::VBScript ? L"VBScript" : L"JScript", &engineClass)) ||
        FAILED(::CoCreateInstance(engineClass, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript,
                                  engine.put_void()))) {
        outcome.kind = ScriptOutcome::Kind::NoEngine;
        return outcome;
    }
    ComPtr<IActiveScriptParse> parse;
    // Without IActiveScriptParse the code cannot be loaded, so this also counts as having no
    // engine.
    if (FAILED(engine->QueryInterface(__uuidof(IActiveScriptParse), parse.put_void()))) {
        outcome.kind = ScriptOutcome::Kind::NoEngine;
        return outcome;
    }
    ObjectHolder nudge(object);
    // The owner callback is asked once here, so one window serves the whole run.
    ComPtr<ScriptSite> site(new ScriptSite(nudge.get(), owner_ ? owner_() : nullptr));

    // Each step runs only if every step before it succeeded, so hr keeps the first failure.
    HRESULT hr = engine->SetScriptSite(site.get());
    if (SUCCEEDED(hr)) hr = parse->InitNew();
    // SCRIPTITEM_GLOBALMEMBERS lets the script call Var, Aufruf and the other members without the
    // nudgeEXE prefix.
    if (SUCCEEDED(hr)) hr = engine->AddNamedItem(kItemName, SCRIPTITEM_ISVISIBLE | SCRIPTITEM_GLOBALMEMBERS);
    // In the connected state, top-level statements run as soon as ParseScriptText has parsed them.
    if (SUCCEEDED(hr)) hr = engine->SetScriptState(SCRIPTSTATE_CONNECTED);
    EXCEPINFO info{};
    if (SUCCEEDED(hr)) {
        const std::wstring text = Widen(code);
        // info receives the text of a parse or runtime exception raised by the top-level code.
        hr = parse->ParseScriptText(text.c_str(), nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISVISIBLE, nullptr,
                                    &info);
    }
    // With no function name, only the top-level code runs.
    if (SUCCEEDED(hr) && function) {
        ComPtr<IDispatch> script;
        // A null item name gives the global namespace, where the script's functions live.
        hr = engine->GetScriptDispatch(nullptr, script.put());
        DISPID id = DISPID_UNKNOWN;
        std::wstring name = Widen(*function);
        LPOLESTR names[] = {name.data()};
        // An unknown function name fails here, and that HRESULT becomes the outcome.
        if (SUCCEEDED(hr)) hr = script->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (SUCCEEDED(hr)) {
            DISPPARAMS none{};
            VARIANT result;
            ::VariantInit(&result);
            UINT argError = 0;
            ::SysFreeString(info.bstrSource);
            ::SysFreeString(info.bstrDescription);
            ::SysFreeString(info.bstrHelpFile);
            // Any strings from ParseScriptText's EXCEPINFO were freed just above and the struct
            // cleared, so Invoke fills a fresh one and nothing leaks.
            info = EXCEPINFO{};
            // The function is called without arguments, and its return value is discarded.
            hr = script->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result, &info, &argError);
            ::VariantClear(&result);
        }
    }
    // The engine is closed whatever happened before, so it releases the site and the named item
    // before Run returns.
    engine->Close();

    if (site->failed) {
        outcome.kind = ScriptOutcome::Kind::Failed;
        // The code comes from the site first, then from the failing HRESULT, and finally E_FAIL
        // when the engine reported an error although every call succeeded.
        outcome.code = site->code != 0 ? site->code : static_cast<uint32_t>(FAILED(hr) ? hr : E_FAIL);
        // When the engine gave no description, the system's text for the code is used.
        outcome.description = site->description.empty() ? ErrorText(outcome.code) : site->description;
        outcome.line = site->line;
        outcome.column = site->column;
    } else if (FAILED(hr)) {
        outcome.kind = ScriptOutcome::Kind::Failed;
        // Errors that did not reach the site use the EXCEPINFO from ParseScriptText or Invoke,
        // falling back on the HRESULT.
        outcome.code = info.scode != 0 ? static_cast<uint32_t>(info.scode) : static_cast<uint32_t>(hr);
        outcome.description = info.bstrDescription != nullptr
                                  ? Narrow(std::wstring_view(info.bstrDescription, ::SysStringLen(info.bstrDescription)))
                                  : std::string();
        if (outcome.description.empty()) outcome.description = ErrorText(outcome.code);
    }
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrDescription);
    ::SysFreeString(info.bstrHelpFile);
    // A run without errors returns the outcome with its default kind.
    return outcome;
}

} // namespace nudge::win32

// One line of VBScript and of JScript run the way command 53 runs it (a fresh engine with the
// scripting object and the site that gives message boxes an owner) against the bare engine:
// created, given a site that offers nothing, the line parsed, closed. Alternating rounds, so a
// busy moment of the machine hits both alike; prints the mean of each and the ratio.
//   script_engine_bench.exe [ROUNDS]
#include <activscp.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/script/win32_script_languages.h"

namespace {

using nudge::win32::ComPtr;

// The least a site must be: it knows no named items and ignores every notification.
class BareSite final : public IActiveScriptSite {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IActiveScriptSite)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of main for the whole program.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetLCID(LCID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetItemInfo(LPCOLESTR, DWORD, IUnknown**, ITypeInfo**) override {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStateChange(SCRIPTSTATE) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnScriptError(IActiveScriptError*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnEnterScript() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnLeaveScript() override { return S_OK; }
};

bool RunBare(const wchar_t* progId, const wchar_t* line, BareSite& site) {
    CLSID engineClass{};
    ComPtr<IActiveScript> engine;
    ComPtr<IActiveScriptParse> parse;
    if (FAILED(::CLSIDFromProgID(progId, &engineClass)) ||
        FAILED(::CoCreateInstance(engineClass, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript,
                                  engine.put_void())) ||
        FAILED(engine->QueryInterface(__uuidof(IActiveScriptParse), parse.put_void()))) {
        return false;
    }
    HRESULT hr = engine->SetScriptSite(&site);
    if (SUCCEEDED(hr)) hr = parse->InitNew();
    if (SUCCEEDED(hr)) hr = engine->SetScriptState(SCRIPTSTATE_CONNECTED);
    if (SUCCEEDED(hr)) hr = parse->ParseScriptText(line, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
    engine->Close();
    return SUCCEEDED(hr);
}

// The scripting object with nothing behind it: the line below does not reach it.
class NoRun final : public nudge::ScriptingObject {
public:
    std::string Version() override { return {}; }
    bool Call(const std::string&) override { return false; }
    bool GoTo(const std::string&) override { return false; }
    std::string Variable(const std::string&) override { return {}; }
    void SetVariable(const std::string&, const std::string&) override {}
};

double Microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 500;
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BareSite site;
    NoRun object;
    nudge::win32::Win32ScriptLanguages languages([] { return static_cast<HWND>(nullptr); });
    struct Language {
        const wchar_t* progId;
        nudge::ScriptLanguage language;
        const char* name;
    };
    const Language languageList[] = {{L"VBScript", nudge::ScriptLanguage::VBScript, "VBScript"},
                                     {L"JScript", nudge::ScriptLanguage::JScript, "JScript"}};
    int failures = 0;
    for (const Language& l : languageList) {
        std::chrono::steady_clock::duration bare{}, ours{};
        for (int i = 0; i < rounds; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            if (!RunBare(l.progId, L"x = 1", site)) ++failures;
            auto t1 = std::chrono::steady_clock::now();
            const nudge::ScriptOutcome outcome = languages.Run(l.language, "x = 1", std::nullopt, object);
            auto t2 = std::chrono::steady_clock::now();
            if (outcome.kind != nudge::ScriptOutcome::Kind::Done) ++failures;
            bare += t1 - t0;
            ours += t2 - t1;
        }
        const double bareUs = Microseconds(bare) / rounds, oursUs = Microseconds(ours) / rounds;
        std::printf("%s one line: bare engine %.0f us, command 53's call %.0f us (mean of %d); ratio %.2f\n", l.name,
                    bareUs, oursUs, rounds, oursUs / bareUs);
    }
    if (failures > 0) std::printf("%d runs failed\n", failures);
    ::CoUninitialize();
    return failures > 0 ? 1 : 0;
}

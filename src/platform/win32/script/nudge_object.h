// The scripting object "clNudgeEXE" as script engines see it: our own IDispatch without a type
// library over the portable ScriptingObject. Members: Version, Aufruf(Label), GeheZu(Label),
// Var(VarName) to read, Var(VarName) = value to write, and Var(VarName, Value) as a method call,
// because JScript cannot assign to a call.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "core/script_languages.h"

namespace nudge::win32 {

class NudgeObject final : public IDispatch {
public:
    explicit NudgeObject(ScriptingObject& rules) : rules_(&rules) {}
    // The rules live only for one call; an engine that still holds the object afterwards gets
    // E_UNEXPECTED from every member.
    void Detach() { rules_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT* argError) override;

private:
    ~NudgeObject() = default;
    ScriptingObject* rules_;
    ULONG references_ = 1;
};

} // namespace nudge::win32

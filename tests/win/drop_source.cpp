// A small drag-and-drop source for the end-to-end tests of dropped files: drags data onto the
// screen point it is given and drops it there after about two seconds, the way a user drags a
// file from the Explorer.
//
//   drop_source X Y file PATH      one file name (CF_HDROP)
//   drop_source X Y long N         one file name of N characters
//   drop_source X Y foreign        "c:\中.txt", a name outside Windows-1252
//   drop_source X Y empty          CF_HDROP with no file names
//   drop_source X Y text           text only, no CF_HDROP
//
// Exit code: 0 the target took a copy, 1 it took nothing, 2 the drag did not run.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>

namespace {

// Global memory that goes back to the system unless handed over.
struct Global {
    HGLOBAL handle = nullptr;
    ~Global() {
        if (handle != nullptr) ::GlobalFree(handle);
    }
};

// A DROPFILES block with the names (each ending in a zero) and a closing zero, wide characters.
HGLOBAL MakeDropFiles(const std::wstring& names, bool any) {
    const size_t chars = any ? names.size() + 2 : 2;
    const size_t bytes = sizeof(DROPFILES) + chars * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (memory == nullptr) return nullptr;
    auto* block = static_cast<DROPFILES*>(::GlobalLock(memory));
    block->pFiles = sizeof(DROPFILES);
    block->fWide = TRUE;
    if (any) std::memcpy(reinterpret_cast<char*>(block) + sizeof(DROPFILES), names.data(), names.size() * 2);
    ::GlobalUnlock(memory);
    return memory;
}

HGLOBAL MakeText(const std::wstring& text) {
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (text.size() + 1) * sizeof(wchar_t));
    if (memory == nullptr) return nullptr;
    std::memcpy(::GlobalLock(memory), text.c_str(), text.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    return memory;
}

HGLOBAL Duplicate(HGLOBAL source) {
    const SIZE_T size = ::GlobalSize(source);
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (copy == nullptr) return nullptr;
    std::memcpy(::GlobalLock(copy), ::GlobalLock(source), size);
    ::GlobalUnlock(source);
    ::GlobalUnlock(copy);
    return copy;
}

class DataObject final : public IDataObject {
public:
    DataObject(CLIPFORMAT format, HGLOBAL data) : format_(format) { data_.handle = data; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* wanted, STGMEDIUM* medium) override {
        if (QueryGetData(wanted) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = Duplicate(data_.handle);
        medium->pUnkForRelease = nullptr;
        return medium->hGlobal != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* wanted) override {
        if (wanted == nullptr || wanted->cfFormat != format_ || (wanted->tymed & TYMED_HGLOBAL) == 0) {
            return DV_E_FORMATETC;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC format{format_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return ::SHCreateStdEnumFmtEtc(1, &format, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    ULONG references_ = 1;
    CLIPFORMAT format_;
    Global data_;
};

// Drops after about two seconds of dragging, whatever the mouse buttons do.
class DropSource final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
            *out = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
        if (escape) return DRAGDROP_S_CANCEL;
        return ::GetTickCount64() >= dropAt_ ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    ULONG references_ = 1;
    ULONGLONG dropAt_ = ::GetTickCount64() + 2000;
};

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr || count < 4) return 2;
    const int x = _wtoi(arguments[1]);
    const int y = _wtoi(arguments[2]);
    const std::wstring mode = arguments[3];
    const std::wstring value = count > 4 ? arguments[4] : L"";
    ::LocalFree(arguments);
    if (FAILED(::OleInitialize(nullptr))) return 2;

    DataObject* data = nullptr;
    if (mode == L"file") {
        data = new DataObject(CF_HDROP, MakeDropFiles(value + L'\0', true));
    } else if (mode == L"long") {
        std::wstring name = L"c:\\";
        name.append(static_cast<size_t>(_wtoi(value.c_str())), L'a');
        data = new DataObject(CF_HDROP, MakeDropFiles(name + L'\0', true));
    } else if (mode == L"foreign") {
        data = new DataObject(CF_HDROP, MakeDropFiles(std::wstring(L"c:\\\u4E2D.txt") + L'\0', true));
    } else if (mode == L"empty") {
        data = new DataObject(CF_HDROP, MakeDropFiles(L"", false));
    } else {
        data = new DataObject(CF_UNICODETEXT, MakeText(L"kein Dateiname"));
    }
    auto* source = new DropSource;
    // The drag starts where the cursor is: on the target.
    ::SetCursorPos(x, y);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = ::DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    source->Release();
    data->Release();
    ::OleUninitialize();
    if (result != DRAGDROP_S_DROP && result != DRAGDROP_S_CANCEL) return 2;
    return result == DRAGDROP_S_DROP && (effect & DROPEFFECT_COPY) != 0 ? 0 : 1;
}

/*
 * Wraps the spooler and common-dialog calls that print setup needs: finding the default printer,
 * reading a printer's port and driver, and building DEVMODE and DEVNAMES blocks in movable global
 * memory. Every function that opens a printer does so through a scope that closes it on every
 * return. Failures are not reported as errors; the functions give back an empty string, an empty
 * place or an empty handle instead.
 */
#include "platform/win32/printer_device.h"

#include <commdlg.h>
#include <winspool.h>

#include <cstring>
#include <vector>

namespace nudge::win32 {
namespace {

// A printer opened for reading its settings, closed at the end of the scope.
class OpenPrinterScope {
public:
    // On failure the handle is set back to nullptr, so the destructor skips ClosePrinter and
    // callers can test get().
    explicit OpenPrinterScope(const std::wstring& name) {
        if (!::OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &handle_, nullptr)) handle_ = nullptr;
    }
    ~OpenPrinterScope() {
        if (handle_ != nullptr) ::ClosePrinter(handle_);
    }
    OpenPrinterScope(const OpenPrinterScope&) = delete;
    OpenPrinterScope& operator=(const OpenPrinterScope&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

} // namespace

std::wstring DefaultPrinterName() {
    // The first call only asks for the length in characters, terminator included; zero means there
    // is no default printer.
    DWORD size = 0;
    ::GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return {};
    std::wstring name(size, L'\0');
    if (!::GetDefaultPrinterW(name.data(), &size)) return {};
    // The buffer was sized from the reported length, so the name is cut at its first terminator.
    const size_t end = name.find(L'\0');
    if (end != std::wstring::npos) name.resize(end);
    return name;
}

PrinterPlace ReadPrinterPlace(const std::wstring& printer) {
    OpenPrinterScope handle(printer);
    if (handle.get() == nullptr) return {};
    DWORD needed = 0;
    ::GetPrinterW(handle.get(), 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !::GetPrinterW(handle.get(), 2, buffer.data(), needed, &needed)) return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    PrinterPlace place;
    // The pointers point into buffer, so the strings are copied out before buffer goes out of
    // scope.
    if (info->pPortName != nullptr) place.port = info->pPortName;
    if (info->pDriverName != nullptr) place.driver = info->pDriverName;
    return place;
}

bool PrintsToFile(const PrinterPlace& place) {
    // The comparison ignores case. An empty port also counts as printing to a file, which covers
    // the empty place that ReadPrinterPlace returns for a printer it cannot open.
    return place.port.empty() || ::lstrcmpiW(place.port.c_str(), L"FILE:") == 0;
}

UniqueGlobal MergeDevMode(const std::wstring& printer, HGLOBAL changed) {
    OpenPrinterScope handle(printer);
    if (handle.get() == nullptr || changed == nullptr) return {};
    auto* name = const_cast<wchar_t*>(printer.c_str());
    // With no buffers and mode 0, DocumentPropertiesW returns the byte size of the driver's full
    // DEVMODE, its private part included.
    const LONG size = ::DocumentPropertiesW(nullptr, handle.get(), name, nullptr, nullptr, 0);
    if (size <= 0) return {};
    UniqueGlobal merged(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size)));
    {
        // The braces make both blocks unlock before merged is returned.
        LockedGlobal<DEVMODEW> out(merged.get());
        LockedGlobal<DEVMODEW> in(changed);
        // DM_IN_BUFFER merges the changed fields into the printer's current settings, and
        // DM_OUT_BUFFER writes the result into out.
        if (!out || !in ||
            ::DocumentPropertiesW(nullptr, handle.get(), name, out.get(), in.get(), DM_IN_BUFFER | DM_OUT_BUFFER) !=
                IDOK) {
            return {};
        }
    }
    return merged;
}

UniqueGlobal ReadDevMode(const std::wstring& printer) {
    OpenPrinterScope handle(printer);
    if (handle.get() == nullptr) return {};
    auto* name = const_cast<wchar_t*>(printer.c_str());
    const LONG size = ::DocumentPropertiesW(nullptr, handle.get(), name, nullptr, nullptr, 0);
    if (size <= 0) return {};
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size)));
    if (!memory) return {};
    {
        LockedGlobal<DEVMODEW> mode(memory.get());
        // DM_OUT_BUFFER alone copies the printer's current settings into the block.
        if (!mode || ::DocumentPropertiesW(nullptr, handle.get(), name, mode.get(), nullptr, DM_OUT_BUFFER) != IDOK) {
            return {};
        }
    }
    return memory;
}

UniqueGlobal CopyGlobal(HGLOBAL memory) {
    if (memory == nullptr) return {};
    // The copy takes the whole block as GlobalSize reports it, which can be more than was first
    // requested.
    const SIZE_T size = ::GlobalSize(memory);
    UniqueGlobal copy(::GlobalAlloc(GMEM_MOVEABLE, size));
    LockedGlobal<BYTE> from(memory);
    LockedGlobal<BYTE> to(copy.get());
    if (!from || !to) return {};
    std::memcpy(to.get(), from.get(), size);
    return copy;
}

UniqueGlobal MakeDevNames(const std::wstring& printer) {
    // The header, then three strings: an empty driver, the device, an empty port.
    const size_t header = sizeof(DEVNAMES) / sizeof(wchar_t) + 1;
    // For the printer "P1": driver at 5 (empty), device at 6, output at 6+2+1=9, and 5+1+2+1+1=10
    // characters in all.
    const size_t characters = header + 1 + printer.size() + 1 + 1;
    // GMEM_ZEROINIT supplies the empty driver string, the empty port string and all terminators
    // without writing them.
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, characters * sizeof(wchar_t)));
    LockedGlobal<wchar_t> text(memory.get());
    if (!text) return {};
    auto* names = reinterpret_cast<DEVNAMES*>(text.get());
    names->wDriverOffset = static_cast<WORD>(header);
    names->wDeviceOffset = static_cast<WORD>(header + 1);
    names->wOutputOffset = static_cast<WORD>(header + 1 + printer.size() + 1);
    names->wDefault = 0;
    // The name is copied with its terminator to the device offset; the offsets count wchar_t units
    // from the block's start.
    std::memcpy(text.get() + names->wDeviceOffset, printer.c_str(), (printer.size() + 1) * sizeof(wchar_t));
    return memory;
}

std::wstring DeviceOfDevNames(HGLOBAL devNames) {
    LockedGlobal<wchar_t> text(devNames);
    if (!text) return {};
    const auto* names = reinterpret_cast<const DEVNAMES*>(text.get());
    // The offset is read in wchar_t units, which matches how MakeDevNames writes it.
    return std::wstring(text.get() + names->wDeviceOffset);
}

} // namespace nudge::win32

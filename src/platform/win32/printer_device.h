// The printers the system knows: the default one, its settings (DEVMODE) and its port, and the
// DEVMODE/DEVNAMES blocks the print-setup dialog exchanges.
#pragma once

#include "platform/win32/windows_api.h"

#include <string>

#include "platform/win32/unique_handle.h"

namespace nudge::win32 {

// The system's default printer; empty when there is none.
std::wstring DefaultPrinterName();
// Where a printer prints and through which driver.
struct PrinterPlace {
    std::wstring port;
    std::wstring driver;
};
// Empty names when the printer cannot be opened.
PrinterPlace ReadPrinterPlace(const std::wstring& printer);
// A printer whose port is "FILE:" makes the spooler ask for a file name in a dialog; an
// unattended run would wait for ever. True also for a printer that cannot be opened.
bool PrintsToFile(const PrinterPlace& place);
// The printer's settings merged with a changed copy through the driver, which keeps what it
// supports; empty when the driver refuses the merge.
UniqueGlobal MergeDevMode(const std::wstring& printer, HGLOBAL changed);
// The printer's current settings in a movable global block; empty on failure.
UniqueGlobal ReadDevMode(const std::wstring& printer);
// A copy of a global block (the dialog may free or replace what it is given).
UniqueGlobal CopyGlobal(HGLOBAL memory);
// A DEVNAMES block naming only the device; the dialog finds driver and port itself.
UniqueGlobal MakeDevNames(const std::wstring& printer);
// The device name in a DEVNAMES block.
std::wstring DeviceOfDevNames(HGLOBAL devNames);

} // namespace nudge::win32

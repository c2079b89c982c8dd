/*
 * Implements the system queries on Win32, each method making its own system calls with no state
 * shared between them beyond three members. The constructor creates a named mutex as the instance
 * marker, records whether it already existed, and starts OLE for the shell dialogs. The colour
 * chooser keeps its sixteen custom colours in the object, so they carry over from one call to the
 * next. Screen metrics come from ReadScreenMetrics, which the window access also calls. Font names
 * are gathered through an enumeration callback, then sorted and de-duplicated.
 */
#include "platform/win32/win32_system.h"

#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tapi.h>
#include <winver.h>

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "platform/win32/clipboard_scope.h"
#include "platform/win32/folder_browser.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// The name of the kernel object that marks a running instance: per session, and per program
// file name, so that copies of the runtime packed with different scripts do not see each other
// while two starts of the same program do.
std::wstring InstanceMarkerName() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    // Both separators are accepted, and everything up to and including the last one is dropped.
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    ::CharUpperW(name.data());
    return L"Local\\nudge-instance-" + name;
}


// EnumFontFamiliesExW callback: `data` is the vector ScreenFonts passes in, and returning 1 keeps
// the enumeration going. A face can come once per character set, so repeats are removed
// afterwards.
int CALLBACK CollectFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
    auto* names = reinterpret_cast<std::vector<std::string>*>(data);
    // Faces beginning with "@" are the vertical variants of East Asian fonts, not fonts of
    // their own.
    if (font->lfFaceName[0] != L'@') names->push_back(Narrow(font->lfFaceName));
    return 1;
}

} // namespace

Win32System::Win32System() {
    // The custom colour slots start out white.
    std::fill(std::begin(customColours_), std::end(customColours_), RGB(255, 255, 255));
    // GetLastError must be read right after CreateMutexW: ERROR_ALREADY_EXISTS is reported even
    // though a handle to the existing mutex is returned, and any later call could overwrite it.
    instanceMarker_.reset(::CreateMutexW(nullptr, FALSE, InstanceMarkerName().c_str()));
    otherInstance_ = ::GetLastError() == ERROR_ALREADY_EXISTS;
    // The shell's dialogs need COM on this thread.
    ::OleInitialize(nullptr);
}

// `folder` is a shell special-folder id. The result is "" on failure and for folders without a
// file-system path.
std::string Win32System::SpecialFolderPath(int folder) {
    LPITEMIDLIST item = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, folder, &item)) || item == nullptr) return {};
    // The item list is freed on every return path below.
    UniqueCoTaskMem owned(item);
    wchar_t path[MAX_PATH + 1] = {};
    if (!::SHGetPathFromIDListW(item, path)) return {};
    return Narrow(path);
}

std::optional<uint32_t> Win32System::ChooseColour(uint32_t initial) {
    CHOOSECOLORW choice = {};
    choice.lStructSize = sizeof choice;
    // Modal to the script's active window, if it has one.
    choice.hwndOwner = ::GetActiveWindow();
    choice.rgbResult = initial;
    choice.lpCustColors = customColours_;
    // CC_RGBINIT makes the dialog open on `initial`; cancelling returns nullopt.
    choice.Flags = CC_RGBINIT;
    if (!::ChooseColorW(&choice)) return std::nullopt;
    return static_cast<uint32_t>(choice.rgbResult);
}

std::string Win32System::BrowseForFolder(const std::string& title, const std::string& initialPath) {
    return win32::BrowseForFolder(nullptr, initialPath, title);
}

std::string Win32System::ClipboardText() {
    ClipboardScope clipboard(1);
    if (!clipboard) return {};
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) return {};
    const auto* text = static_cast<const wchar_t*>(::GlobalLock(data));
    if (text == nullptr) return {};
    // The text taken is the shorter of the string's length and the block's size in wide
    // characters; for example, a 20-byte block allows at most 10.
    const size_t limit = ::GlobalSize(data) / sizeof(wchar_t);
    std::string out = Narrow(std::wstring_view(text, std::wcslen(text) < limit ? std::wcslen(text) : limit));
    ::GlobalUnlock(data);
    return out;
}

bool Win32System::SetClipboardText(const std::string& text) {
    const std::wstring wide = Widen(text);
    // The size includes the terminating zero: "ab" needs 3 wide characters, 6 bytes.
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t)));
    {
        // The lock is scoped so the block is unlocked again before it goes to the clipboard.
        LockedGlobal<wchar_t> target(memory.get());
        if (!target) return false;
        std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, target.get());
    }
    ClipboardScope clipboard;
    if (!clipboard || !::EmptyClipboard()) return false;
    // The clipboard owns the block once it took it.
    if (::SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) return false;
    // Ownership is given up only after SetClipboardData succeeds; on any earlier failure
    // UniqueGlobal frees the block.
    memory.release();
    return true;
}

// The ANSI form of the call: Wine implements only that one, and the wide form would end the
// process there. The texts go through the system's ANSI code page.
long Win32System::RequestCall(const std::string& number, const std::string& application,
                              const std::string& calledParty, const std::string& comment) {
    const auto ansi = [](const std::string& text) {
        const std::wstring wide = Widen(text);
        // With a length of -1, the size returned counts the terminator, so `out` holds it and
        // c_str stays correct. When conversion fails, a single zero gives an empty text.
        const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string out(size > 0 ? static_cast<size_t>(size) : 1, '\0');
        if (size > 0) ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, out.data(), size, nullptr, nullptr);
        return out;
    };
    return ::tapiRequestMakeCallA(ansi(number).c_str(), ansi(application).c_str(), ansi(calledParty).c_str(),
                                  ansi(comment).c_str());
}

std::string Win32System::RuntimeDescription() {
    wchar_t path[MAX_PATH] = {};
    if (::GetModuleFileNameW(nullptr, path, MAX_PATH) == 0) return {};
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0) return {};
    std::vector<BYTE> info(size);
    if (!::GetFileVersionInfoW(path, 0, size, info.data())) return {};
    // The description in the first language the version information lists.
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    // The translation table is an array of language and code-page pairs; `length` in bytes must
    // cover at least one pair.
    if (!::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                          &length) ||
        length < sizeof(Translation)) {
        return {};
    }
    wchar_t key[64];
    ::wsprintfW(key, L"\\StringFileInfo\\%04x%04x\\FileDescription", translations->language,
                translations->codePage);
    wchar_t* description = nullptr;
    if (!::VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&description), &length) || length == 0) return {};
    return Narrow(std::wstring_view(description, ::lstrlenW(description)));
}

std::string Win32System::TempPath() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, path);
    // GetTempPathW returns the length without its terminator, or the size needed when the buffer
    // is too small. A value above MAX_PATH therefore means the path did not fit.
    if (length == 0 || length > MAX_PATH) return {};
    return Narrow(std::wstring_view(path, length));
}

std::string Win32System::ProgramFor(const std::string& file) {
    wchar_t program[MAX_PATH + 1] = {};
    const auto result = reinterpret_cast<INT_PTR>(::FindExecutableW(Widen(file).c_str(), nullptr, program));
    // FindExecutableW signals success with a value above 32; smaller values are error codes.
    if (result <= 32) return {};
    return Narrow(program);
}

// Every font family of the screen once, in alphabetical order, so the numbering does not
// depend on the order the system happens to enumerate them in.
std::vector<std::string> Win32System::ScreenFonts() {
    std::vector<std::string> names;
    ScreenDc screen;
    if (!screen) return names;
    LOGFONTW wanted = {};
    // An empty face name with DEFAULT_CHARSET enumerates every family in every character set.
    wanted.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(screen.get(), &wanted, &CollectFont, reinterpret_cast<LPARAM>(&names), 0);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = UpperCase(a);
        const std::string ub = UpperCase(b);
        // The order ignores case, and names equal apart from case fall back to byte order. Exact
        // repeats therefore end up next to each other for std::unique.
        return ua != ub ? ua < ub : a < b;
    });
    // Only exact repeats go, for example "Arial" reported once for each of its character sets.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

ScreenMetrics Win32System::Screen() { return ReadScreenMetrics(); }

ScreenMetrics ReadScreenMetrics() {
    ScreenMetrics metrics;
    metrics.widthPixels = ::GetSystemMetrics(SM_CXSCREEN);
    metrics.heightPixels = ::GetSystemMetrics(SM_CYSCREEN);
    ScreenDc screen;
    if (screen) {
        const int dpiX = ::GetDeviceCaps(screen.get(), LOGPIXELSX);
        const int dpiY = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
        // Twips per pixel is 1440 divided by the dots per inch: 96 gives 15 and 120 gives 12.
        metrics.twipsPerPixelX = 1440.0 / (dpiX > 0 ? dpiX : 96);
        metrics.twipsPerPixelY = 1440.0 / (dpiY > 0 ? dpiY : 96);
        // Bits per pixel is the bits per plane times the number of planes.
        metrics.bitsPerPixel = ::GetDeviceCaps(screen.get(), BITSPIXEL) * ::GetDeviceCaps(screen.get(), PLANES);
    }
    return metrics;
}

std::optional<PixelPoint> Win32System::CursorPosition() {
    POINT point;
    if (!::GetCursorPos(&point)) return std::nullopt;
    return PixelPoint{point.x, point.y};
}

std::optional<uint32_t> Win32System::PixelColour(int x, int y) {
    ScreenDc screen;
    if (!screen) return std::nullopt;
    const COLORREF colour = ::GetPixel(screen.get(), x, y);
    // GetPixel gives CLR_INVALID for a point outside the screen's clipping region.
    if (colour == CLR_INVALID) return std::nullopt;
    return static_cast<uint32_t>(colour);
}

unsigned Win32System::JoystickSlots() { return ::joyGetNumDevs(); }

JoystickReading Win32System::ReadJoystick(unsigned id) {
    JOYINFO info = {};
    JoystickReading reading;
    // `result` always holds the call's result code; the axes and buttons are filled only on
    // success and otherwise keep their defaults.
    reading.result = ::joyGetPos(id, &info);
    if (reading.result == JOYERR_NOERROR) {
        reading.x = info.wXpos;
        reading.y = info.wYpos;
        reading.z = info.wZpos;
        reading.buttons = info.wButtons;
    }
    return reading;
}

} // namespace nudge::win32

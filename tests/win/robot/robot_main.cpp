// robot.exe: drives the runtime's windows from a shell, for developers and shell-driven tests.
//
//   robot wait <title> [timeout-ms]        exit 0 once the window is shown; prints its HWND
//   robot texts <title>                     prints each static text on its own line
//   robot buttons <title>                   prints each button caption on its own line
//   robot press <title> <caption>|#<id>     clicks a button by caption ("&" optional) or id
//   robot type <title> #<id>|0 <text>       types text into an edit control (0: the first one)
//   robot text <title> #<id>                prints the text of a control
//   robot close <title>                     asks the window to close
//   robot keys <title> <vk>...              presses keys (decimal virtual-key codes) through
//                                           the input queue, 150 ms apart (18 Alt, 40 Down)
//   robot lists <title>                     prints each list's and combo box's entries, "|"
//                                           between them, selected ones marked with "*"
//   robot dropdown <title>                  clicks the first combo box, which opens its list
//   robot tray <action> [ms]                the mouse on the first icon of the taskbar's
//                                           notification area: click, double, right,
//                                           rightdouble, hold <ms>, hover <ms>
//   robot tooltip                           prints the text of the tooltip shown now
//
// Every command except "wait" first waits up to kFindMs for the window. Output is UTF-8 with
// "\n" line ends, so a Linux terminal or script shows umlauts. Exit code: 0 success, 1 window or
// control not found or the action failed, 2 usage error.
#include "robot.h"

#include "platform/win32/wide.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using nudge::win32::Narrow;
using nudge::win32::Widen;
namespace robot = nudge::robot;

constexpr DWORD kFindMs = 5000;
constexpr DWORD kDefaultWaitMs = 10000;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void WriteUtf8Line(const std::string& cp1252, FILE* out = stdout) {
    std::wstring wide = Widen(cp1252);
    std::string utf8;
    if (!wide.empty()) {
        int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
        utf8.resize(size);
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            size, nullptr, nullptr);
    }
    utf8.push_back('\n');
    fwrite(utf8.data(), 1, utf8.size(), out);
}

int Usage() {
    fputs("usage:\n"
          "  robot wait <title> [timeout-ms]\n"
          "  robot texts <title>\n"
          "  robot buttons <title>\n"
          "  robot press <title> <caption>|#<id>\n"
          "  robot type <title> #<id>|0 <text>\n"
          "  robot text <title> #<id>\n"
          "  robot close <title>\n"
          "  robot keys <title> <vk>...\n"
          "  robot lists <title>\n"
          "  robot dropdown <title>\n"
          "  robot tray click|double|right|rightdouble|hold <ms>|hover <ms>\n"
          "  robot tooltip\n",
          stderr);
    return kUsage;
}

// Parses "#123", "123" or "0"; false for anything else.
bool ParseId(const std::string& arg, int* id) {
    std::string digits = !arg.empty() && arg[0] == '#' ? arg.substr(1) : arg;
    if (digits.empty() || digits.size() > 9) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    *id = atoi(digits.c_str());
    return true;
}

bool ParseTimeout(const std::string& arg, DWORD* ms) {
    int value = 0;
    if (arg.empty() || arg[0] == '#' || !ParseId(arg, &value)) return false;
    *ms = static_cast<DWORD>(value);
    return true;
}

HWND Find(const std::string& title) {
    HWND window = robot::WaitForWindow(title, kFindMs);
    if (!window) WriteUtf8Line("robot: no window titled \"" + title + "\"", stderr);
    return window;
}

// "robot tray ...": presses or rests the mouse on the first notification-area icon.
int Tray(const std::vector<std::string>& args) {
    POINT icon{};
    if (!robot::FirstTrayIconPoint(icon)) {
        WriteUtf8Line("robot: no taskbar", stderr);
        return kFailed;
    }
    const std::string& action = args[1];
    DWORD ms = 0;
    if (action == "hold" || action == "hover") {
        if (args.size() != 3 || !ParseTimeout(args[2], &ms)) return Usage();
        const bool done = action == "hold" ? robot::HoldScreen(icon, ms) : robot::HoverScreen(icon, ms);
        return done ? kOk : kFailed;
    }
    if (args.size() != 2) return Usage();
    const robot::MouseButton button =
        action == "right" || action == "rightdouble" ? robot::MouseButton::Right : robot::MouseButton::Left;
    if (action == "click" || action == "right") return robot::ClickScreen(icon, button) ? kOk : kFailed;
    if (action == "double" || action == "rightdouble") return robot::DoubleClickScreen(icon, button) ? kOk : kFailed;
    return Usage();
}

int Run(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "tooltip") {
        WriteUtf8Line(robot::VisibleTooltipText());
        return kOk;
    }
    if (args.size() < 2) return Usage();
    if (args[0] == "tray") return Tray(args);
    const std::string& command = args[0];
    const std::string& title = args[1];

    if (command == "wait") {
        if (args.size() > 3) return Usage();
        DWORD timeout = kDefaultWaitMs;
        if (args.size() == 3 && !ParseTimeout(args[2], &timeout)) return Usage();
        HWND window = robot::WaitForWindow(title, timeout);
        if (!window) return kFailed;
        printf("0x%llx\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
        return kOk;
    }
    if (command == "texts" || command == "buttons" || command == "close") {
        if (args.size() != 2) return Usage();
        HWND window = Find(title);
        if (!window) return kFailed;
        if (command == "close") return robot::CloseWindow(window) ? kOk : kFailed;
        auto lines = command == "texts" ? robot::StaticTexts(window)
                                        : robot::ButtonCaptions(window);
        for (const auto& line : lines) WriteUtf8Line(line);
        return kOk;
    }
    if (command == "lists" || command == "dropdown") {
        if (args.size() != 2) return Usage();
        HWND window = Find(title);
        if (!window) return kFailed;
        const std::vector<HWND> combos = robot::ComboBoxes(window);
        if (command == "dropdown") return !combos.empty() && robot::ClickControl(combos.front()) ? kOk : kFailed;
        for (HWND list : robot::ListBoxes(window)) {
            const std::vector<std::string> entries = robot::ListEntries(list);
            std::vector<bool> selected(entries.size());
            for (int i : robot::ListSelection(list)) selected[static_cast<size_t>(i)] = true;
            std::string line;
            for (size_t i = 0; i < entries.size(); ++i) line += (i ? "|" : "") + entries[i] + (selected[i] ? "*" : "");
            WriteUtf8Line(line);
        }
        for (HWND combo : combos) {
            const std::vector<std::string> entries = robot::ListEntries(combo);
            const int choice = robot::ComboChoice(combo);
            std::string line;
            for (size_t i = 0; i < entries.size(); ++i) {
                line += (i ? "|" : "") + entries[i] + (static_cast<int>(i) == choice ? "*" : "");
            }
            WriteUtf8Line(line);
        }
        return kOk;
    }
    if (command == "press") {
        if (args.size() != 3) return Usage();
        HWND window = Find(title);
        if (!window) return kFailed;
        int id = 0;
        bool byId = args[2].size() > 1 && args[2][0] == '#' && ParseId(args[2], &id);
        bool pressed = byId ? robot::PressButtonId(window, id) : robot::PressButton(window, args[2]);
        return pressed ? kOk : kFailed;
    }
    if (command == "type") {
        int id = 0;
        if (args.size() != 4 || !ParseId(args[2], &id)) return Usage();
        HWND window = Find(title);
        if (!window) return kFailed;
        return robot::TypeText(window, id, args[3]) ? kOk : kFailed;
    }
    if (command == "text") {
        int id = 0;
        if (args.size() != 3 || !ParseId(args[2], &id)) return Usage();
        HWND window = Find(title);
        if (!window) return kFailed;
        WriteUtf8Line(robot::ControlText(window, id));
        return kOk;
    }
    if (command == "keys") {
        std::vector<int> keys;
        for (size_t i = 2; i < args.size(); ++i) {
            int key = 0;
            if (args[i][0] == '#' || !ParseId(args[i], &key) || key < 1 || key > 254) return Usage();
            keys.push_back(key);
        }
        if (keys.empty()) return Usage();
        if (!Find(title)) return kFailed;
        for (int key : keys) {
            if (!robot::SendKey(static_cast<UINT>(key))) return kFailed;
            Sleep(150);
        }
        return kOk;
    }
    return Usage();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Binary mode: lines end in "\n" only, and the UTF-8 bytes pass unchanged.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Narrow(argv[i]));
    int code = Run(args);
    fflush(stdout);
    return code;
}

// Fakes of the multimedia commands, the OLE object and the mouse input: each records what the
// rules asked of it and answers from fields the test sets.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/automation_access.h"
#include "core/input_access.h"
#include "core/media_access.h"

namespace nudge::test {

class FakeMedia final : public MediaAccess {
public:
    MciAnswer SendMciString(const std::string& command) override {
        sent.push_back(command);
        auto it = answers.find(command);
        if (it != answers.end()) return it->second;
        if (acceptUnknown) return MciAnswer{0, "", "Der Befehl wurde ausgef\xFChrt."};
        return MciAnswer{263, "", "Unbekannter Befehl."};
    }
    // Wave sounds and signals go into `sent` too: "wave FILE FLAGS", "stop wave", "signal N".
    bool PlayWave(const std::string& file, unsigned flags) override {
        sent.push_back("wave " + file + " " + std::to_string(flags));
        return true;
    }
    void StopWave() override { sent.push_back("stop wave"); }
    void SignalSound(unsigned type) override { sent.push_back("signal " + std::to_string(type)); }
    // Answers a command with success and the text.
    void Answer(const std::string& command, const std::string& text = {}) {
        answers[command] = MciAnswer{0, text, "Der Befehl wurde ausgef\xFChrt."};
    }
    // Makes a command fail with the code and the error text.
    void Fail(const std::string& command, uint32_t code, const std::string& error) {
        answers[command] = MciAnswer{code, "", error};
    }
    std::vector<std::string> sent;
    std::map<std::string, MciAnswer> answers;  // by command string
    bool acceptUnknown = false;  // commands without an answer succeed with an empty text
};

// An object is a class name and its properties; members named in `methods` answer as methods.
class FakeAutomation final : public AutomationAccess {
public:
    bool CreateObject(const std::string& progId) override {
        if (creatable.count(progId) == 0) return false;
        object = progId;
        properties.clear();
        ++created;
        return true;
    }
    void ReleaseObject() override { object.reset(); }
    std::optional<std::string> CallMember(const std::string& member,
                                          const std::optional<std::string>& argument) override {
        if (!object) return std::nullopt;
        calls.push_back(member + (argument ? "(" + *argument + ")" : ""));
        if (auto it = methods.find(member); it != methods.end()) return it->second + (argument ? *argument : "");
        if (argument) return std::nullopt;
        auto it = properties.find(member);
        if (it == properties.end()) return std::nullopt;
        return it->second;
    }
    bool PutProperty(const std::string& member, const std::string& value) override {
        if (!object || readOnly.count(member) != 0) return false;
        properties[member] = value;
        return true;
    }
    std::map<std::string, int> creatable;     // class names that can be created
    std::map<std::string, std::string> methods;  // member -> answer prefix
    std::map<std::string, int> readOnly;
    std::optional<std::string> object;
    std::map<std::string, std::string> properties;
    std::vector<std::string> calls;
    int created = 0;
};

class FakeInput final : public InputAccess {
public:
    struct Posted {
        WindowId window;
        unsigned message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    struct Event {
        unsigned flags;
        int x;
        int y;
    };
    bool MoveCursor(int x, int y) override {
        moves.push_back({x, y});
        if (cursor != nullptr) *cursor = PixelPoint{x, y};
        return true;
    }
    WindowId WindowAtPoint(int x, int y) override {
        pointsAsked.push_back({x, y});
        return windowUnderCursor;
    }
    void PostWindowMessage(WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) override {
        posted.push_back({window, message, wParam, lParam});
    }
    void SendMouseEvent(unsigned flags, int x, int y) override { events.push_back({flags, x, y}); }
    void Beep() override { ++beeps; }
    unsigned SendKeys(const std::vector<KeyEvent>& sent) override {
        keyCalls.push_back(sent);
        return blocked ? 0 : static_cast<unsigned>(sent.size());
    }
    void WaitUntilKeysTaken() override { waitedAfter.push_back(keyCalls.size()); }
    void SetPointerShape(PointerShape shape) override { shapes.push_back(shape); }
    PointerShape CurrentPointerShape() override { return shapes.empty() ? PointerShape::kDefault : shapes.back(); }
    // Client coordinates: the point less the client area's top left corner.
    std::optional<PixelPoint> ClientPoint(WindowId window, int x, int y) override {
        if (window != windowUnderCursor) return std::nullopt;
        return PixelPoint{x - clientOrigin.x, y - clientOrigin.y};
    }

    std::vector<std::pair<int, int>> moves;
    std::vector<std::pair<int, int>> pointsAsked;
    WindowId windowUnderCursor = 0;
    std::vector<Posted> posted;
    std::vector<Event> events;
    int beeps = 0;
    PixelPoint clientOrigin;  // of the window under the cursor, on the screen
    std::optional<PixelPoint>* cursor = nullptr;  // moved along by MoveCursor when set
    std::vector<std::vector<KeyEvent>> keyCalls;  // one entry per SendKeys
    bool blocked = false;                         // SendKeys takes nothing
    std::vector<size_t> waitedAfter;              // the number of SendKeys calls at each wait
    std::vector<PointerShape> shapes;
};

} // namespace nudge::test

// Fakes of the shell and device integration.
//
// The serial ports: which ports exist, what was written to them (with the pauses in
// between), and the bytes the "device" answers, one per read, with silence where the test
// leaves gaps. A read that finds nothing moves the host's tick counter on by 10 ms, as a real
// read waits that long; one that finds a byte by 1 ms, so that a flood of bytes takes time too.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/font_access.h"
#include "core/serial_access.h"
#include "core/taskbar_access.h"
#include "fake_dialogs.h"

namespace nudge::test {

class FakeSerial final : public SerialAccess {
public:
    explicit FakeSerial(uint64_t& ticks) : ticks_(ticks) {}

    struct Opened {
        int number;
        uint32_t baudRate;
    };

    std::unique_ptr<SerialPort> Open(int number, uint32_t baudRate) override {
        if (ports.count(number) == 0 || open) return nullptr;
        opens.push_back({number, baudRate});
        return std::make_unique<Port>(*this);
    }
    void Pause(uint32_t milliseconds) override {
        log += "<pause " + std::to_string(milliseconds) + ">";
        ticks_ += milliseconds;
    }

    // The device's answer, byte by byte; nullopt is a read that finds nothing. Once the queue is
    // empty every read finds nothing.
    void Answer(const std::string& bytes) {
        for (char c : bytes) incoming.push_back(static_cast<unsigned char>(c));
    }
    void Silence(int reads) {
        for (int i = 0; i < reads; ++i) incoming.push_back(std::nullopt);
    }

    std::set<int> ports{1, 2};            // the ports that exist
    std::vector<Opened> opens;
    std::string log;                      // bytes written and pauses, in order
    std::deque<std::optional<unsigned char>> incoming;
    int reads = 0;
    bool open = false;                    // a port is held (and a second open fails)

private:
    class Port final : public SerialPort {
    public:
        explicit Port(FakeSerial& owner) : owner_(owner) { owner_.open = true; }
        ~Port() override { owner_.open = false; }
        void Write(std::string_view bytes) override { owner_.log.append(bytes); }
        std::optional<unsigned char> ReadByte() override {
            ++owner_.reads;
            std::optional<unsigned char> byte;
            if (!owner_.incoming.empty()) {
                byte = owner_.incoming.front();
                owner_.incoming.pop_front();
            }
            owner_.ticks_ += byte ? 1 : 10;
            return byte;
        }

    private:
        FakeSerial& owner_;
    };

    uint64_t& ticks_;
};

// The font table: every call in order ("add RESOURCE FONT", "remove RESOURCE", "announce");
// adding answers `addWorks`.
class FakeFonts final : public FontAccess {
public:
    bool AddFont(const std::string& resourcePath, const std::string& fontPath) override {
        calls.push_back("add " + resourcePath + " " + fontPath);
        return addWorks;
    }
    bool RemoveFont(const std::string& resourcePath) override {
        calls.push_back("remove " + resourcePath);
        return true;
    }
    void AnnounceFontChange() override { calls.push_back("announce"); }

    std::vector<std::string> calls;
    bool addWorks = true;
};

// The taskbar icon: every call in order ("show <icon handle> <tip>", "tip <tip>", "remove"),
// and whether the icon is shown.
class FakeTaskbar final : public TaskbarAccess {
public:
    explicit FakeTaskbar(FakeDialogs& dialogs) : dialogs_(dialogs) {}
    void ShowIcon(const std::string& tip) override {
        calls.push_back("show " + std::to_string(dialogs_.temp.handle) + " " + tip);
        shown = true;
    }
    void SetTip(const std::string& tip) override { calls.push_back("tip " + tip); }
    void RemoveIcon() override {
        calls.push_back("remove");
        shown = false;
    }
    bool IconShown() override { return shown; }

    std::vector<std::string> calls;
    bool shown = false;

private:
    FakeDialogs& dialogs_;
};

} // namespace nudge::test

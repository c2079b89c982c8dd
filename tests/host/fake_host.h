// An in-memory platform for unit tests: files keyed by Windows path (case-insensitive), message
// boxes recorded and answered from a queue, a tick counter the test moves, and EndProcess as an
// exception.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/text.h"
#include "fake_system.h"
#include "start/end_program.h"

namespace nudge::test {

class FakeFiles final : public FileSystem {
public:
    struct Entry {
        std::string bytes;
        bool directory = false;
    };

    void Put(const std::string& path, std::string bytes) { entries_[Key(path)] = {std::move(bytes), false}; names_[Key(path)] = path; }
    void PutDirectory(const std::string& path) { entries_[Key(path)] = {{}, true}; names_[Key(path)] = path; }
    bool Has(const std::string& path) const { return entries_.count(Key(path)) != 0; }
    const std::string& Bytes(const std::string& path) const { return entries_.at(Key(path)).bytes; }
    // Every file path currently stored (not directories).
    std::vector<std::string> Files() const;

    std::unique_ptr<InputFile> OpenRead(const std::string& path, uint64_t offset, std::string& error) override;
    std::unique_ptr<OutputFile> OpenNew(const std::string& path) override;
    std::unique_ptr<OutputFile> OpenAppend(const std::string& path) override;
    bool Remove(const std::string& path) override { return entries_.erase(Key(path)) != 0; }
    std::optional<std::string> FirstMatch(const std::string& pattern) override;
    std::string NewTempFile() override;
    std::string WindowsDir() override { return windowsDir; }
    std::string SystemDir() override { return systemDir; }
    std::string ProgramDir() override { return programDir; }
    std::string ProgramPath() override { return programDir + "\\" + programName; }
    std::optional<uint64_t> FileSize(const std::string& path) override {
        if (!Has(path)) return std::nullopt;
        return Bytes(path).size();
    }

    std::string windowsDir = "C:\\WINDOWS";
    std::string systemDir = "C:\\WINDOWS\\SYSTEM32";
    std::string programDir = "C:\\NUDGE";
    std::string programName = "NUDGE.EXE";
    std::string tempDir = "C:\\TEMP";
    int nextTempNumber = 1;
    bool tempFails = false;
    std::vector<size_t> writeSizes;  // sizes of every Write call, in order

private:
    static std::string Key(const std::string& path) { return UpperCase(path); }
    std::map<std::string, Entry> entries_;
    std::map<std::string, std::string> names_;  // key -> path as written
};

class FakeHost final : public Host {
public:
    struct Shown {
        std::string text;
        std::string caption;
        unsigned style;
    };

    FileSystem& Files() override { return files; }
    std::string EnvironmentVariable(const std::string& name) override;
    Locale UserLocale() override { return locale; }
    int SecondsSinceMidnight() override { return 3661; }
    double TwipsPerPixelX() override { return twipsPerPixel; }
    uint32_t SystemColour(int index) override { return 0x010101u * static_cast<uint32_t>(index & 0xFF); }
    std::string OemToAnsi(std::string_view text) override;
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override;
    uint64_t TickMs() override { return ticks; }
    void PumpMessages() override;
    void LoadHiddenForm() override { ++hiddenFormLoads; }
    void UnloadStatusWindow() override { ++statusUnloads; }
    void ShowStatusWindow(const StatusDisplay& display) override { statusShows.push_back(display); }
    void SetStatusLine(const std::string& text) override { statusLines.push_back(text); }
    struct Asked {
        std::string prompt;
        std::string value;
        std::string caption;
        bool hidden;
    };
    // Records the question; answers with the next entry of `entries` (the preset value when
    // the queue is empty).
    std::optional<std::string> AskForText(const std::string& prompt, const std::string& value,
                                          const std::string& caption, bool hidden) override {
        asked.push_back({prompt, value, caption, hidden});
        if (entries.empty()) return value;
        std::optional<std::string> entry = entries.front();
        entries.pop_front();
        return entry;
    }
    void UnloadDialogWindows() override { ++dialogUnloads; }
    void SetNormalMousePointer() override {}
    void SetBusyMousePointer() override {}
    void ArmDeferredTimer() override { ++deferredArms; }
    void StopTimers() override {
        ++timerStops;
        waitTimerMs = 0;
        intervalTimerMs = 0;
    }
    void StartWaitTimer(int milliseconds) override { waitTimerMs = milliseconds; }
    void StopWaitTimer() override { waitTimerMs = 0; }
    void StartIntervalTimer(int milliseconds) override { intervalTimerMs = milliseconds; }
    void StopIntervalTimer() override { intervalTimerMs = 0; }
    std::string ForegroundWindowTitle() override { return foregroundTitle; }
    std::string FindWindowTitle(const std::function<bool(const std::string&)>& matches) override {
        for (const std::string& title : windowTitles) {
            if (!title.empty() && matches(title)) return title;
        }
        return {};
    }
    // Reading a key's state clears its "pressed since the last query" bit, as the platform does.
    int16_t AsyncKeyState(int virtualKey) override {
        int16_t& state = keys[virtualKey];
        const int16_t answer = state;
        state = static_cast<int16_t>(state & ~1);
        return answer;
    }
    double LocalNow() override { return now; }
    void PressKey(int virtualKey) { keys[virtualKey] = static_cast<int16_t>(keys[virtualKey] | 1); }
    void HoldKey(int virtualKey) { keys[virtualKey] = static_cast<int16_t>(keys[virtualKey] | 0x8000); }
    [[noreturn]] void EndProcess(int exitCode) override { throw ProgramEnded{exitCode}; }

    // The registry, INI files, programs and windows of the settings and system commands.
    RegistryAccess& Registry() override { return registry; }
    ProfileAccess& Profiles() override { return profiles; }
    ProgramAccess& Programs() override { return programs; }
    WindowAccess& Windows() override { return windows; }
    FakeRegistry registry;
    FakeProfiles profiles;
    FakePrograms programs;
    FakeWindows windows;

    FakeFiles files;
    double twipsPerPixel = 15;
    Locale locale = Locale::German();
    std::map<std::string, std::string> environment;
    std::vector<Shown> shown;
    std::deque<int> answers;  // answers of the next message boxes; OK when empty
    uint64_t ticks = 0;
    int pumps = 0;
    int hiddenFormLoads = 0;
    int statusUnloads = 0;
    std::vector<StatusDisplay> statusShows;
    std::vector<std::string> statusLines;
    std::vector<Asked> asked;
    std::deque<std::optional<std::string>> entries;  // nullopt: the user cancels
    int dialogUnloads = 0;
    int deferredArms = 0;
    int timerStops = 0;
    // Wait and interval timers: their interval in milliseconds, 0 while off.
    int waitTimerMs = 0;
    int intervalTimerMs = 0;
    std::string foregroundTitle;
    // Visible windows' titles in the order of the desktop walk.
    std::vector<std::string> windowTitles;
    std::map<int, int16_t> keys;
    double now = 0;
    // Runs inside PumpMessages, standing in for a window message that arrives there.
    std::function<void()> onPump;
};

} // namespace nudge::test

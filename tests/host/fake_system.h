// In-memory stand-ins for the registry, INI files, started programs and other programs'
// windows, for the settings and system commands' unit tests.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/settings_access.h"
#include "core/system_access.h"
#include "core/text.h"

namespace nudge::test {

// Values keyed by root, key and name (names ignore case, as the registry's do).
class FakeRegistry final : public RegistryAccess {
public:
    using Address = std::tuple<RegistryRoot, std::string, std::string>;

    std::optional<RegistryData> Read(RegistryRoot root, const std::string& key, const std::string& name) override {
        ++calls;
        auto it = values.find(At(root, key, name));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool Write(RegistryRoot root, const std::string& key, const std::string& name, const RegistryData& data) override {
        ++calls;
        values[At(root, key, name)] = data;
        return true;
    }
    bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) override {
        ++calls;
        return values.erase(At(root, key, name)) != 0;
    }
    // Removes every value of the key (subkeys are separate keys and stay).
    bool DeleteKey(RegistryRoot root, const std::string& key) override {
        ++calls;
        deletedKeys.push_back(key);
        return std::erase_if(values, [&](const auto& entry) {
                   return std::get<0>(entry.first) == root && std::get<1>(entry.first) == UpperCase(key);
               }) != 0;
    }

    static Address At(RegistryRoot root, const std::string& key, const std::string& name) {
        return {root, UpperCase(key), UpperCase(name)};
    }

    std::map<Address, RegistryData> values;
    std::vector<std::string> deletedKeys;
    int calls = 0;  // every call that reached the platform
};

// Records the profile calls; a read answers from `entries` (file|section|key, ignoring case)
// or with the default, cut to the buffer as the platform does.
class FakeProfiles final : public ProfileAccess {
public:
    struct Call {
        std::string file;
        std::string section;
        std::optional<std::string> key;
        std::optional<std::string> value;  // for a read: the default
    };

    std::string Read(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& defaultValue, size_t bufferChars) override {
        reads.push_back({file, section, key, defaultValue});
        auto it = entries.find(UpperCase(file + "|" + section + "|" + key));
        const std::string value = it == entries.end() ? defaultValue : it->second;
        return value.substr(0, bufferChars - 1);
    }
    bool Write(const std::string& file, const std::string& section, const std::optional<std::string>& key,
               const std::optional<std::string>& value) override {
        writes.push_back({file, section, key, value});
        return true;
    }

    std::map<std::string, std::string> entries;
    std::vector<Call> reads;
    std::vector<Call> writes;
};

// A started program that runs for a number of wait slices, then ends.
class FakeRunningProgram final : public RunningProgram {
public:
    FakeRunningProgram(int slices, std::vector<int>& waits) : slices_(slices), waits_(waits) {}
    WaitResult Wait(int milliseconds) override {
        waits_.push_back(milliseconds);
        return slices_-- > 0 ? WaitResult::kRunning : WaitResult::kEnded;
    }

private:
    int slices_;
    std::vector<int>& waits_;
};

// Records the shutdown calls in `calls` ("privilege", "exit 1", "suspend 0"); ExitWindows and
// Suspend answer from the fields.
class FakeShutdown final : public ShutdownAccess {
public:
    void EnableShutdownPrivilege() override { calls.push_back("privilege"); }
    bool EndSession(unsigned flags, std::string& errorText) override {
        calls.push_back("exit " + std::to_string(flags));
        if (!exitSucceeds) errorText = "Zugriff verweigert";
        return exitSucceeds;
    }
    bool Suspend(bool hibernate) override {
        calls.push_back(hibernate ? "suspend 1" : "suspend 0");
        return suspendSucceeds;
    }
    std::vector<std::string> calls;
    bool exitSucceeds = true;
    bool suspendSucceeds = true;
};

// Starts succeed for command lines whose program is in `existing` (the text between the first
// pair of double quotes, ignoring case); others fail as "not found", or as "not a program" when
// the program is in `documents`.
class FakePrograms final : public ProgramAccess {
public:
    struct Started {
        std::string commandLine;
        int show;
    };

    ProgramStart Start(const std::string& commandLine, int showCommand) override {
        attempts.push_back({commandLine, showCommand});
        ProgramStart start;
        const std::string program = UpperCase(ProgramOf(commandLine));
        if (auto later = appearsAfter.find(program); later != appearsAfter.end() && --later->second < 0) {
            existing.insert(program);
        }
        if (existing.count(program) != 0) {
            started.push_back({commandLine, showCommand});
            start.program = std::make_unique<FakeRunningProgram>(runningSlices, waits);
            return start;
        }
        start.fileNotFound = documents.count(program) == 0;
        start.errorText = start.fileNotFound ? "Datei nicht gefunden" : "Keine Anwendung";
        return start;
    }
    void OpenDocument(const std::string& path, int showCommand) override { opened.push_back({path, showCommand}); }
    std::string AssociatedProgram(const std::string& file) override {
        associationQueries.push_back(file);
        return documents.count(UpperCase(file)) != 0 ? association : std::string();
    }

    static std::string ProgramOf(const std::string& commandLine) {
        if (commandLine.empty() || commandLine[0] != '"') return commandLine.substr(0, commandLine.find(' '));
        return commandLine.substr(1, commandLine.find('"', 1) - 1);
    }

    std::set<std::string> existing;   // upper-case program paths that start
    std::set<std::string> documents;  // upper-case paths that are files but not programs
    std::map<std::string, int> appearsAfter;  // programs that exist after this many failed starts
    std::string association;               // the program associated with the documents
    int runningSlices = 0;                 // wait slices a started program runs
    std::vector<Started> attempts;
    std::vector<Started> started;
    std::vector<Started> opened;
    std::vector<std::string> associationQueries;
    std::vector<int> waits;
};

// Top-level windows by id; the calls that change them are recorded.
class FakeWindows final : public WindowAccess {
public:
    struct Window {
        std::string title;
        WindowBounds bounds;
    };
    struct Placed {
        WindowId window;
        int left, top, width, height;
        unsigned flags;
        bool operator==(const Placed&) const = default;
    };

    WindowId Foreground() override { return foreground; }
    WindowId FindTopLevel(const std::string& title) override {
        for (const auto& [id, window] : windows) {
            if (window.title == title) return id;
        }
        return 0;
    }
    std::optional<WindowBounds> Bounds(WindowId window) override {
        auto it = windows.find(window);
        if (it == windows.end()) return std::nullopt;
        return it->second.bounds;
    }
    void SetPosition(WindowId window, int left, int top, int width, int height, unsigned flags) override {
        placed.push_back({window, left, top, width, height, flags});
    }
    void SetTitle(WindowId window, const std::string& title) override {
        if (windows.count(window) != 0) windows[window].title = title;
        retitled.push_back(window);
    }
    void RequestClose(WindowId window) override { closed.push_back(window); }
    void Activate(WindowId window) override { activated.push_back(window); }
    ScreenMetrics Screen() override { return screen; }

    std::map<WindowId, Window> windows;
    WindowId foreground = 0;
    ScreenMetrics screen{1024, 768, 15, 15};
    std::vector<Placed> placed;
    std::vector<WindowId> retitled;
    std::vector<WindowId> closed;
    std::vector<WindowId> activated;
};

} // namespace nudge::test

// An in-memory platform for unit tests: files keyed by Windows path (case-insensitive), message
// boxes recorded and answered from a queue, a tick counter the test moves, and EndProcess as an
// exception.
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/end_program.h"
#include "core/host.h"
#include "core/system_info.h"
#include "core/text.h"
#include "fake_common_dialogs.h"
#include "fake_dialogs.h"
#include "fake_desktop.h"
#include "fake_drawing.h"
#include "fake_shell.h"
#include "fake_system.h"

namespace nudge::test {

class FakeFiles final : public FileSystem {
public:
    struct Entry {
        std::string bytes;
        bool directory = false;
        uint32_t attributes = 0;  // besides the directory bit
        std::string shortName;
        uint64_t lastWrite = 0;
    };

    // Paths are read as the platform reads them (FullPath: relative to the current directory,
    // "/" as "\\", "." and ".." resolved), so every spelling of a path reaches the same entry.
    void Put(const std::string& path, std::string bytes) { Store(path, Entry{std::move(bytes), false, 0, {}, 0}); }
    void PutDirectory(const std::string& path) { Store(path, Entry{{}, true, 0, {}, 0}); }
    // `alias` (a drive root such as "G:\\" or a folder) names the folder `target`: a second
    // drive letter mapped onto it. Everything below the alias is the target's.
    void Alias(const std::string& alias, const std::string& target) { aliases_.push_back({Key(alias), Key(target), false}); }
    // A directory link (junction, symbolic link): listed in its directory with the
    // reparse-point attribute, its entries are those of `target`. Removing it removes the link.
    void Link(const std::string& link, const std::string& target);
    // Attributes, 8.3 alias and time of last change (a date serial) of a stored file or
    // directory.
    void Describe(const std::string& path, uint32_t attributes, const std::string& shortName, double lastWrite) {
        Entry& e = entries_.at(Key(path));
        e.attributes = attributes;
        e.shortName = shortName;
        e.lastWrite = static_cast<uint64_t>(std::llround(lastWrite * kFileTimeUnitsPerDay));
    }
    // The fake's file times are date serials counted in file-time units.
    double LocalDateSerial(uint64_t fileTime) override { return static_cast<double>(fileTime) / kFileTimeUnitsPerDay; }
    static constexpr double kFileTimeUnitsPerDay = 864000000000.0;
    bool Has(const std::string& path) const { return entries_.count(Key(path)) != 0; }
    const std::string& Bytes(const std::string& path) const { return entries_.at(Key(path)).bytes; }
    // Every file path currently stored (not directories).
    std::vector<std::string> Files() const;

    std::unique_ptr<InputFile> OpenRead(const std::string& path, uint64_t offset, std::string& error) override;
    std::unique_ptr<OutputFile> OpenNew(const std::string& path) override;
    std::unique_ptr<OutputFile> OpenAppend(const std::string& path) override;
    // Deletes a stored file; like the platform, a read-only file or a directory is refused.
    bool Remove(const std::string& path) override;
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

    bool ListEntries(const std::string& pattern, const std::function<bool(const DirectoryEntry&)>& visit) override;
    std::string CurrentDirectory() override { return currentDirectory; }
    std::optional<DiskSpace> SpaceOf(const std::string& root) override {
        auto it = disks.find(UpperCase(root));
        if (it == disks.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> VolumeLabel(const std::string& root) override {
        auto it = labels.find(UpperCase(root));
        if (it == labels.end()) return std::nullopt;
        return it->second;
    }
    int DriveType(const std::string& root) override { return UpperCase(root) == "C:\\" ? 3 : 1; }
    std::optional<std::string> FullPath(const std::string& path) override;
    std::optional<bool> SameFile(const std::string& a, const std::string& b) override;

    const FileError& LastError() override { return lastError_; }
    std::optional<FileStatus> StatusOf(const std::string& path) override;
    bool SetAttributes(const std::string& path, uint32_t attributes) override;
    bool CopyFile(const std::string& from, const std::string& to) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Replace(const std::string& replacement, const std::string& target) override;
    bool CreateDirectory(const std::string& path) override;
    bool RemoveDirectory(const std::string& path) override;
    bool SetCurrentDirectory(const std::string& path) override;
    bool SetDriveDirectory(char drive, const std::string& path) override;
    std::unique_ptr<OutputFile> OpenAt(const std::string& path, uint64_t offset) override;
    VersionedInstall InstallVersioned(uint32_t flags, const std::string& sourceName, const std::string& targetName,
                                      const std::string& sourceDir, const std::string& targetDir) override;

    // Every changing call that names `path` (as source or target) fails with `kind` from now on.
    void FailOn(const std::string& path, FileFailure kind) { failures_[Key(path)] = kind; }
    void StopFailing(const std::string& path) { failures_.erase(Key(path)); }
    // A directory exists when it was put, when a stored entry lies in it, or when it is a root.
    bool DirectoryExists(const std::string& path) const;
    uint32_t AttributesOf(const std::string& path) const { return entries_.at(Key(path)).attributes; }
    // Bytes that can still be written (all files together); nullopt: no limit.
    std::optional<uint64_t> spaceLeft;
    // The current directory each drive remembers, by upper-case letter (the current drive's
    // one is currentDirectory).
    std::map<char, std::string> driveDirectories;
    // What InstallVersioned answers, in order (then 0), and the calls it received.
    std::deque<VersionedInstall> installAnswers;
    struct InstallCall {
        uint32_t flags;
        std::string sourceName, targetName, sourceDir, targetDir;
    };
    std::vector<InstallCall> installCalls;

    std::string currentDirectory = "C:\\ARBEIT";
    std::map<std::string, DiskSpace> disks;      // keyed by the upper-case root or path asked
    std::map<std::string, std::string> labels;   // keyed by the upper-case root
    std::string windowsDir = "C:\\WINDOWS";
    std::string systemDir = "C:\\WINDOWS\\SYSTEM32";
    std::string programDir = "C:\\NUDGE";
    std::string programName = "NUDGE.EXE";
    std::string tempDir = "C:\\TEMP";
    // Drive letters (upper case) with nothing behind them: every status asked there fails.
    std::string missingDrives;
    int nextTempNumber = 1;
    bool tempFails = false;
    std::vector<size_t> writeSizes;  // sizes of every Write call, in order

private:
    struct Redirect {
        std::string from, to;  // keys
        bool link;             // a link: only what lies below it is redirected, not the link itself
    };
    // The platform's full form of a path (as FullPath); nullopt for the empty path.
    std::optional<std::string> FullForm(const std::string& path) const;
    // The upper-case full form without a trailing "\\", with drive aliases and links below it
    // followed: what the fake keys entries by. `self` also follows a link that is the path itself.
    std::string Key(const std::string& path, bool self = false) const;
    void Store(const std::string& path, Entry entry);
    std::vector<Redirect> aliases_;
    // Sets LastError and returns false.
    bool Fail(FileFailure kind);
    // True (with LastError set) when a failure was injected for `path`.
    bool Injected(const std::string& path);
    std::map<std::string, FileFailure> failures_;
    FileError lastError_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, std::string> names_;  // key -> path as written
};

// The machine as the system names see it, with every answer a field the test sets.
class FakeSystem final : public SystemInfo {
public:
    std::string SpecialFolderPath(int folder) override {
        auto it = specialFolders.find(folder);
        return it == specialFolders.end() ? std::string() : it->second;
    }
    std::optional<uint32_t> ChooseColour(uint32_t initial) override {
        colourDialogStarts.push_back(initial);
        if (colourAnswers.empty()) return std::nullopt;
        auto answer = colourAnswers.front();
        colourAnswers.pop_front();
        return answer;
    }
    std::string BrowseForFolder(const std::string& title, const std::string& initialPath) override {
        browsed.emplace_back(title, initialPath);
        return folderAnswer;
    }
    uint32_t WindowsVersion() override { return version; }
    std::string ClipboardText() override { return clipboard; }
    bool SetClipboardText(const std::string& text) override {
        if (clipboardHeld) return false;
        clipboard = text;
        return true;
    }
    long RequestCall(const std::string& number, const std::string& application, const std::string& calledParty,
                     const std::string& comment) override {
        calls.push_back({number, application, calledParty, comment});
        return callResult;
    }
    std::string RuntimeDescription() override { return "nudge Laufzeit"; }
    bool OtherInstanceAtStart() override { return otherInstance; }
    std::string TempPath() override { return tempPath; }
    std::string ProgramFor(const std::string& file) override {
        auto it = programs.find(file);
        return it == programs.end() ? std::string() : it->second;
    }
    std::vector<std::string> ScreenFonts() override { return fonts; }
    ScreenMetrics Screen() override { return screen; }
    std::optional<PixelPoint> CursorPosition() override { return cursor; }
    std::optional<uint32_t> PixelColour(int x, int y) override {
        if (x < 0 || y < 0 || x >= screen.widthPixels || y >= screen.heightPixels) return std::nullopt;
        return static_cast<uint32_t>(x * 1000 + y);
    }
    unsigned JoystickSlots() override { return joystickSlots; }
    JoystickReading ReadJoystick(unsigned id) override {
        if (id >= joystickSlots) return {165};
        auto it = joysticks.find(id);
        return it == joysticks.end() ? JoystickReading{167} : it->second;
    }

    std::map<int, std::string> specialFolders;
    std::deque<std::optional<uint32_t>> colourAnswers;  // nullopt: the user cancels
    std::vector<uint32_t> colourDialogStarts;
    std::string folderAnswer;
    std::vector<std::pair<std::string, std::string>> browsed;
    uint32_t version = 0x000A;  // 10.0, NT family
    std::string clipboard;
    bool clipboardHeld = false;  // another program holds the clipboard
    std::vector<std::vector<std::string>> calls;  // number, application, called party, comment
    long callResult = 0;
    bool otherInstance = false;
    std::string tempPath;
    std::map<std::string, std::string> programs;
    std::vector<std::string> fonts;
    ScreenMetrics screen{1280, 1024, 15, 15, 32};
    std::optional<PixelPoint> cursor = PixelPoint{100, 50};
    unsigned joystickSlots = 0;
    std::map<unsigned, JoystickReading> joysticks;  // slots without an entry are unplugged
};

// The DDE server: the rules the interpreter handed over, which tests call as the platform
// would for each transaction. The client: servers of other programs as table rows; every
// connect, transaction and end of a conversation is recorded in `calls` in order.
class FakeDde final : public DdeAccess {
public:
    struct Server {
        std::string service;  // compared without regard to case, as DDEML does
        std::string topic;
        std::map<std::string, std::string> items;  // what requests of each item answer
        DdeOutcome execute = DdeOutcome::Done;      // how executes end
        DdeOutcome poke = DdeOutcome::Done;
        // Requests of an item that is not in `items` are refused.
    };

    void Serve(DdeServerRules& served) override { rules = &served; }
    std::unique_ptr<DdeConversation> Connect(const std::string& service, const std::string& topic) override {
        calls.push_back("connect " + service + "|" + topic);
        for (const Server& server : servers) {
            if ((service.empty() || UpperCase(service) == UpperCase(server.service)) &&
                UpperCase(topic) == UpperCase(server.topic)) {
                return std::make_unique<Conversation>(*this, server);
            }
        }
        return nullptr;
    }

    DdeServerRules* rules = nullptr;
    std::vector<Server> servers;
    std::vector<std::string> calls;
    std::vector<int> timeouts;  // the timeout of each transaction, in milliseconds

private:
    class Conversation final : public DdeConversation {
    public:
        Conversation(FakeDde& dde, const Server& server) : dde_(dde), server_(server) {}
        ~Conversation() override { dde_.calls.push_back("end"); }
        DdeOutcome Execute(const std::string& command, int timeoutMs) override {
            dde_.calls.push_back("execute " + command);
            dde_.timeouts.push_back(timeoutMs);
            return server_.execute;
        }
        DdeOutcome Request(const std::string& item, int timeoutMs, std::string& data) override {
            dde_.calls.push_back("request " + item);
            dde_.timeouts.push_back(timeoutMs);
            const auto it = server_.items.find(item);
            if (it == server_.items.end()) return DdeOutcome::Refused;
            data = it->second;
            return DdeOutcome::Done;
        }
        DdeOutcome Poke(const std::string& item, const std::string& text, int timeoutMs) override {
            dde_.calls.push_back("poke " + item + "=" + text);
            dde_.timeouts.push_back(timeoutMs);
            return server_.poke;
        }

    private:
        FakeDde& dde_;
        Server server_;
    };
};

// Script engines: each run is recorded, and the outcome and the object's calls are the test's.
class FakeScriptLanguages final : public ScriptLanguageAccess {
public:
    struct Call {
        ScriptLanguage language;
        std::string code;
        std::optional<std::string> function;
    };
    ScriptOutcome Run(ScriptLanguage language, const std::string& code, const std::optional<std::string>& function,
                      ScriptingObject& object) override {
        calls.push_back(Call{language, code, function});
        if (onRun) onRun(object);
        return outcome;
    }
    std::vector<Call> calls;
    ScriptOutcome outcome;
    std::function<void(ScriptingObject&)> onRun;
};

class FakeHost final : public Host {
public:
    struct Shown {
        std::string text;
        std::string caption;
        unsigned style;
    };

    FileSystem& Files() override { return filesInFront != nullptr ? *filesInFront : files; }
    SystemInfo& System() override { return system; }
    std::string EnvironmentVariable(const std::string& name) override;
    Locale UserLocale() override { return locale; }
    double SecondsSinceMidnight() override { return secondsToday; }
    double TwipsPerPixelX() override { return twipsPerPixel; }
    uint32_t SystemColour(int index) override { return 0x010101u * static_cast<uint32_t>(index & 0xFF); }
    std::string OemToAnsi(std::string_view text) override;
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override;
    uint64_t TickMs() override { return ticks; }
    void PumpMessages() override;
    // Time passes as asked, then the messages run.
    bool WaitForMessages(int milliseconds) override {
        ticks += static_cast<uint64_t>(milliseconds);
        PumpMessages();
        return !quitPending;
    }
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
    // The group choice: records what it was shown; answers with the next entry of `choices`
    // (the proposed group when the queue is empty).
    struct GroupChoice {
        std::string application;
        std::vector<std::string> groups;
        std::string proposed;
    };
    std::optional<std::string> ChooseGroup(const std::string& application, const std::vector<std::string>& groups,
                                           const std::string& proposed) override {
        groupChoices.push_back({application, groups, proposed});
        if (choices.empty()) return proposed;
        std::optional<std::string> choice = choices.front();
        choices.pop_front();
        return choice;
    }
    std::vector<GroupChoice> groupChoices;
    std::deque<std::optional<std::string>> choices;  // nullopt: the user cancels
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
    ShutdownAccess& Shutdown() override { return shutdown; }
    WindowAccess& Windows() override { return windows; }
    DialogAccess& Dialogs() override { return dialogs; }
    PrinterAccess& Printer() override { return printer; }
    MediaAccess& Media() override { return media; }
    AutomationAccess& Automation() override { return automation; }
    InputAccess& Input() override { return input; }
    CommonDialogAccess& CommonDialogs() override { return commonDialogs; }
    DdeAccess& Dde() override { return dde; }
    ScriptLanguageAccess& ScriptLanguages() override { return scriptLanguages; }
    FontAccess& Fonts() override { return fonts; }
    SerialAccess& SerialPorts() override { return serial; }
    TaskbarAccess& Taskbar() override { return taskbar; }
    FakeRegistry registry;
    FakeProfiles profiles;
    FakePrograms programs;
    FakeShutdown shutdown;
    FakeWindows windows;
    FakeDialogs dialogs;
    FakeTaskbar taskbar{dialogs};
    FakeFonts fonts;
    FakePrinter printer;
    FakeMedia media;
    FakeAutomation automation;
    FakeInput input;
    FakeCommonDialogs commonDialogs;
    FakeDde dde;
    FakeScriptLanguages scriptLanguages;

    FakeFiles files;
    // A file system a test puts in front of `files` (one that wraps it); nullptr: `files`.
    FileSystem* filesInFront = nullptr;
    FakeSystem system;
    double twipsPerPixel = 15;
    double secondsToday = 3661;
    Locale locale = Locale::German();
    std::map<std::string, std::string> environment;
    std::vector<Shown> shown;
    std::deque<int> answers;  // answers of the next message boxes; OK when empty
    uint64_t ticks = 0;
    FakeSerial serial{ticks};
    int pumps = 0;
    int hiddenFormLoads = 0;
    int statusUnloads = 0;
    std::vector<StatusDisplay> statusShows;
    std::vector<std::string> statusLines;
    std::vector<Asked> asked;
    std::deque<std::optional<std::string>> entries;  // nullopt: the user cancels
    int dialogUnloads = 0;
    int deferredArms = 0;
    bool quitPending = false;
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
    // Runs while a message box is up (after it is recorded), before its answer is given.
    std::function<void()> onMessage;
};

} // namespace nudge::test

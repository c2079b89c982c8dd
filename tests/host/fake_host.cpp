#include "fake_host.h"

#include <algorithm>
#include <cstdio>

namespace nudge::test {
namespace {

class StringInput final : public InputFile {
public:
    StringInput(std::string bytes, size_t offset) : bytes_(std::move(bytes)), at_(offset) {}
    size_t Read(char* buffer, size_t size) override {
        if (at_ >= bytes_.size()) return 0;
        const size_t n = std::min(size, bytes_.size() - at_);
        bytes_.copy(buffer, n, at_);
        at_ += n;
        return n;
    }

private:
    std::string bytes_;
    size_t at_;
};

class EntryOutput final : public OutputFile {
public:
    EntryOutput(std::string& target, std::vector<size_t>& sizes) : target_(target), sizes_(sizes) {}
    bool Write(std::string_view bytes) override {
        target_.append(bytes);
        sizes_.push_back(bytes.size());
        return true;
    }

private:
    std::string& target_;
    std::vector<size_t>& sizes_;
};

// "*" and "?" as in a directory listing, ignoring case.
bool Matches(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') return Matches(pattern + 1, name) || (*name != '\0' && Matches(pattern, name + 1));
    if (*name == '\0') return false;
    if (*pattern == '?' || UpperChar(*pattern) == UpperChar(*name)) return Matches(pattern + 1, name + 1);
    return false;
}

std::string LastComponent(const std::string& path) {
    const size_t cut = path.find_last_of("\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string DirectoryPart(const std::string& path) {
    const size_t cut = path.find_last_of("\\:");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

} // namespace

std::vector<std::string> FakeFiles::Files() const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : entries_) {
        if (!entry.directory) out.push_back(names_.at(key));
    }
    return out;
}

std::unique_ptr<InputFile> FakeFiles::OpenRead(const std::string& path, uint64_t offset, std::string& error) {
    auto it = entries_.find(Key(path));
    if (it == entries_.end() || it->second.directory) {
        error = "Die Datei wurde nicht gefunden.";
        return nullptr;
    }
    return std::make_unique<StringInput>(it->second.bytes, static_cast<size_t>(offset));
}

std::unique_ptr<OutputFile> FakeFiles::OpenNew(const std::string& path) {
    if (path.empty()) return nullptr;
    Put(path, {});
    return std::make_unique<EntryOutput>(entries_[Key(path)].bytes, writeSizes);
}

std::unique_ptr<OutputFile> FakeFiles::OpenAppend(const std::string& path) {
    if (!Has(path)) Put(path, {});
    return std::make_unique<EntryOutput>(entries_[Key(path)].bytes, writeSizes);
}

std::optional<std::string> FakeFiles::FirstMatch(const std::string& pattern) {
    if (pattern.empty()) return std::nullopt;
    const std::string dir = Key(DirectoryPart(pattern));
    const std::string leaf = LastComponent(pattern);
    for (const auto& [key, entry] : entries_) {
        if (Key(DirectoryPart(key)) == dir && Matches(leaf.c_str(), LastComponent(names_.at(key)).c_str())) {
            return LastComponent(names_.at(key));
        }
    }
    return std::nullopt;
}

bool FakeFiles::ListEntries(const std::string& pattern, const std::function<bool(const DirectoryEntry&)>& visit) {
    if (pattern.empty() || pattern.back() == '\\') return false;
    const std::string dir = Key(DirectoryPart(pattern));
    const std::string leaf = LastComponent(pattern);
    bool any = false;
    for (const auto& [key, entry] : entries_) {
        if (Key(DirectoryPart(key)) != dir || !Matches(leaf.c_str(), LastComponent(names_.at(key)).c_str())) continue;
        any = true;
        DirectoryEntry listed;
        listed.name = LastComponent(names_.at(key));
        listed.shortName = entry.shortName;
        listed.attributes = entry.attributes | (entry.directory ? attr::kDirectory : 0);
        listed.size = entry.bytes.size();
        listed.lastWrite = entry.lastWrite;
        if (!visit(listed)) break;
    }
    return any;
}

std::string FakeFiles::NewTempFile() {
    if (tempFails) return {};
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, "\\TMP%04X.tmp", nextTempNumber++ & 0xFFFF);
        const std::string path = tempDir + name;
        if (!Has(path)) {
            Put(path, {});
            return path;
        }
    }
}

std::string FakeHost::EnvironmentVariable(const std::string& name) {
    auto it = environment.find(UpperCase(name));
    return it == environment.end() ? std::string() : it->second;
}

int FakeHost::ShowMessage(const std::string& text, const std::string& caption, unsigned style) {
    shown.push_back({text, caption, style});
    if (answers.empty()) return mb::kAnswerOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string FakeHost::OemToAnsi(std::string_view text) {
    // Code page 850 for the German letters and a few signs; other bytes pass unchanged.
    std::string out(text);
    for (char& c : out) {
        switch (static_cast<unsigned char>(c)) {
        case 0x84: c = '\xE4'; break;  // ä
        case 0x94: c = '\xF6'; break;  // ö
        case 0x81: c = '\xFC'; break;  // ü
        case 0x8E: c = '\xC4'; break;  // Ä
        case 0x99: c = '\xD6'; break;  // Ö
        case 0x9A: c = '\xDC'; break;  // Ü
        case 0xE1: c = '\xDF'; break;  // ß
        case 0x15: c = '\xA7'; break;  // §
        default: break;
        }
    }
    return out;
}

void FakeHost::PumpMessages() {
    ++pumps;
    if (onPump) onPump();
}

} // namespace nudge::test

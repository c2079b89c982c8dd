/*
 * Keeps a file system in memory for tests, plus the host's environment, message boxes and message
 * pump. FullForm turns any path into an absolute one, and Key turns that into the upper-case map
 * key with redirects followed. entries_ holds each entry's content and names_ its display name
 * under the same key; Store and the erasing calls keep the two maps in step. A failure injected
 * for a key is raised by Injected and recorded through Fail in lastError_. Writers share the
 * writeSizes log and the spaceLeft quota, and the FakeHost calls record what they show and take
 * their answers from queues.
 */
#include "fake_host.h"

#include <algorithm>
#include <cstdio>

namespace nudge::test {
namespace {

// Reads from a copy of the file's bytes taken at opening, so writes made after that are not seen;
// reading starts at the given offset.
class StringInput final : public InputFile {
public:
    StringInput(std::string bytes, size_t offset) : bytes_(std::move(bytes)), at_(offset) {}
    size_t Read(char* buffer, size_t size) override {
        // An offset at or past the end yields 0, the end-of-file answer, without copying anything.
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

// Writes straight into an entry's string, charges growth to the shared spaceLeft quota (no quota
// while it is empty) and records every requested size in sizes_. It holds references, so the
// entry, the size list and the quota must outlive the writer.
class EntryOutput final : public OutputFile {
public:
    EntryOutput(std::string& target, std::vector<size_t>& sizes, std::optional<uint64_t>& spaceLeft, size_t at)
        : target_(target), sizes_(sizes), spaceLeft_(spaceLeft), at_(at) {}
    // As a real disk does, a write that does not fit writes what still fits and then fails.
    bool Write(std::string_view bytes) override {
        // The size is recorded before any check, so writes that fail still show their full
        // requested size.
        sizes_.push_back(bytes.size());
        // A position past the end, after Seek or Truncate, is first filled with zeros up to it; if
        // the quota runs out before that, the write fails and writes nothing.
        if (at_ > target_.size()) Grow(at_);
        if (at_ > target_.size()) return false;  // not even the gap fitted
        const size_t end = at_ + bytes.size();
        const size_t growth = end > target_.size() ? end - target_.size() : 0;
        // Only bytes past the current end cost space; overwriting inside the file is free.
        const bool fits = !spaceLeft_ || growth <= *spaceLeft_;
        // Example: with size 10, position 8, 5 bytes and 1 byte of space left, growth is 3, the
        // write is cut by 3 - 1 = 2 to 3 bytes, the file becomes 11 bytes long and Write returns
        // false.
        if (!fits) bytes = bytes.substr(0, bytes.size() - (growth - static_cast<size_t>(*spaceLeft_)));
        if (spaceLeft_) *spaceLeft_ -= std::min<uint64_t>(growth, *spaceLeft_);
        // Overwrites what lies in the file from the position on and appends the rest in the same
        // call; at the end the replaced length is 0, a plain append.
        target_.replace(at_, std::min(bytes.size(), target_.size() - at_), bytes);
        at_ += bytes.size();
        return fits;
    }
    bool Flush() override { return true; }
    // Cutting gives its room back to the disk.
    bool Truncate(uint64_t length) override {
        // Shrinking gives back exactly the cut bytes. Growing goes through Grow and is bounded by
        // the quota, yet Truncate still reports success and moves the position to the asked
        // length.
        const auto size = static_cast<size_t>(length);
        if (size > target_.size()) {
            Grow(size);
        } else {
            if (spaceLeft_) *spaceLeft_ += target_.size() - size;
            target_.resize(size);
        }
        at_ = size;
        return true;
    }
    bool Seek(uint64_t offset) override {
        at_ = static_cast<size_t>(offset);
        return true;
    }

private:
    // Zeros up to `size` (a write behind the end, or a longer length), as far as they fit.
    void Grow(size_t size) {
        // With a quota the growth is cut to what is left: going from 10 to 20 bytes with 4 left
        // makes the string 14 bytes long and the quota 0.
        size_t growth = size - target_.size();
        if (spaceLeft_) {
            growth = static_cast<size_t>(std::min<uint64_t>(growth, *spaceLeft_));
            *spaceLeft_ -= growth;
        }
        target_.resize(target_.size() + growth, '\0');
    }

    std::string& target_;
    std::vector<size_t>& sizes_;
    std::optional<uint64_t>& spaceLeft_;
    size_t at_;
};

// "*" and "?" as in a directory listing, ignoring case.
bool Matches(const char* pattern, const char* name) {
    // Recursive: "*" first tries to match nothing, then swallows one name character and tries
    // again, so "A*.TXT" matches "abc.txt" and "*" matches an empty name.
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') return Matches(pattern + 1, name) || (*name != '\0' && Matches(pattern, name + 1));
    if (*name == '\0') return false;
    if (*pattern == '?' || UpperChar(*pattern) == UpperChar(*name)) return Matches(pattern + 1, name + 1);
    return false;
}

// As the platform lists: a pattern ending in ".*" also matches names without any ".".
bool ListingMatches(const std::string& pattern, const std::string& name) {
    // Example: "FOO.*" matches "FOO" through the second test, since the name has no dot and "FOO"
    // matches the stem.
    if (Matches(pattern.c_str(), name.c_str())) return true;
    return pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
           name.find('.') == std::string::npos && Matches(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
}

// The part after the last backslash or colon, so "C:NAME" gives "NAME" and a path ending in a
// backslash gives "".
std::string LastComponent(const std::string& path) {
    const size_t cut = path.find_last_of("\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Everything up to and including the last backslash or colon, so the result keeps its trailing
// separator; "" when there is none.
std::string DirectoryPart(const std::string& path) {
    const size_t cut = path.find_last_of("\\:");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The key of the directory an entry's key lies in; "" for a root.
std::string ParentKey(const std::string& key) {
    // Keys carry no trailing backslash, so "C:\\DIR\\F" has parent "C:\\DIR" and "C:\\F" has
    // parent "C:", the key of a drive root; no backslash, or one before index 2, gives "".
    const size_t cut = key.rfind('\\');
    return cut == std::string::npos || cut < 2 ? std::string() : key.substr(0, cut);
}

bool StartsBelow(const std::string& key, const std::string& directory) {
    // The backslash test keeps "C:\\AB" from counting as below "C:\\A".
    return key.size() > directory.size() && key.compare(0, directory.size(), directory) == 0 &&
           key[directory.size()] == '\\';
}

} // namespace

// Handles four cases: a network path, a drive path, a rooted path on the current drive, and a
// relative path, which is joined to currentDirectory and resolved again. Example: with
// currentDirectory "C:\\WORK", "..\\x/y" becomes "C:\\WORK\\..\\x\\y" and then "C:\\x\\y". It
// returns nullopt for an empty path, or when the form needs a current directory that has no drive
// or network root.
std::optional<std::string> FakeFiles::FullForm(const std::string& raw) const {
    if (raw.empty()) return std::nullopt;
    std::string path = raw;
    std::replace(path.begin(), path.end(), '/', '\\');
    std::string root;
    size_t restFrom = 0;
    if (path.rfind("\\\\", 0) == 0) {
        // "\\\\SERVER\\SHARE\\" is the root of a network path.
        const size_t server = path.find('\\', 2);
        const size_t share = server == std::string::npos ? server : path.find('\\', server + 1);
        // Without a share part there is nothing to resolve, so the path comes back with only its
        // slashes turned.
        if (share == std::string::npos) return path;
        root = path.substr(0, share + 1);
        restFrom = share + 1;
    } else if (path.size() >= 2 && path[1] == ':') {
        if (path.size() < 3 || path[2] != '\\') {
            // "D:X" lies in the directory drive D remembers.
            const char letter = UpperChar(path[0]);
            std::string base = std::string(1, letter) + ":\\";
            if (currentDirectory.size() >= 2 && UpperChar(currentDirectory[0]) == letter) {
                base = currentDirectory;
            } else if (auto it = driveDirectories.find(letter); it != driveDirectories.end()) {
                base = it->second;
            }
            // The joined path may hold a double backslash when base is a bare root; empty parts
            // are dropped below.
            return FullForm(base + "\\" + path.substr(2));
        }
        root = path.substr(0, 3);
        restFrom = 3;
    } else if (path[0] == '\\') {
        if (currentDirectory.size() < 2 || currentDirectory[1] != ':') return std::nullopt;
        root = currentDirectory.substr(0, 2) + "\\";
        restFrom = 1;
    } else {
        if (currentDirectory.size() < 2 || (currentDirectory[1] != ':' && currentDirectory[0] != '\\')) {
            return std::nullopt;
        }
        return FullForm(currentDirectory + "\\" + path);
    }
    std::vector<std::string> parts;
    size_t from = restFrom;
    // Using <= lets the part after the final backslash be read as well.
    while (from <= path.size()) {
        size_t end = path.find('\\', from);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(from, end - from);
        if (part == "..") {
            // ".." at the root stays at the root.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = end + 1;
    }
    std::string out = root;
    for (size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? "" : "\\") + parts[i];
    // A trailing backslash in the input survives, but never on a bare root.
    if (!parts.empty() && path.back() == '\\') out += '\\';
    return out;
}

// Forms the full path in upper case, cuts trailing backslashes (so "C:\\" becomes "C:"), then
// follows redirects. A path below a redirect's source always moves onto its target. The source
// itself moves only for non-link redirects or when self is set, so with self false the link's own
// entry is reached, to remove it, while its contents resolve through it. Example: a link from
// C:\\L to C:\\T gives Key("c:\\l\\f") = "C:\\T\\F".
std::string FakeFiles::Key(const std::string& raw, bool self) const {
    // A file call through the device namespace reaches the drive or share behind it.
    std::string path = raw;
    if (path.size() >= 6 && (path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\\\.\\", 0) == 0)) {
        if (EqualsNoCase(path.substr(4, 4), "UNC\\")) {
            path = "\\\\" + path.substr(8);
        } else if (path[5] == ':') {
            path = path.substr(4);
        }
    }
    const std::optional<std::string> full = FullForm(path);
    std::string key = UpperCase(full ? *full : path);
    while (key.size() > 2 && key.back() == '\\') key.pop_back();
    // At most 16 rounds: chains of redirects still resolve, while a cycle stops instead of looping
    // forever.
    for (int round = 0; round < 16; ++round) {
        bool changed = false;
        for (const Redirect& r : aliases_) {
            if (key == r.from && (!r.link || self)) {
                key = r.to;
                changed = true;
            } else if (StartsBelow(key, r.from)) {
                key = r.to + key.substr(r.from.size());
                changed = true;
            }
        }
        if (!changed) break;
    }
    return key;
}

// The entry goes under the resolved upper-case key, and the display name under the same key keeps
// the caller's case.
void FakeFiles::Store(const std::string& path, Entry entry) {
    const std::string key = Key(path);
    std::string name = FullForm(path).value_or(path);
    while (name.size() > 2 && name.back() == '\\') name.pop_back();
    entries_[key] = std::move(entry);
    names_[key] = name;
}

// Key(link) is taken before the redirect is added, so the link's directory entry stays under its
// own key.
void FakeFiles::Link(const std::string& link, const std::string& target) {
    PutDirectory(link);
    entries_.at(Key(link)).attributes = attr::kReparsePoint;
    aliases_.push_back({Key(link), Key(target), true});
}

std::optional<std::string> FakeFiles::FullPath(const std::string& path) {
    // nullopt comes either from an injected failure or from a path with no full form; in the
    // second case lastError_ becomes Other.
    if (Injected(path)) return std::nullopt;
    std::optional<std::string> full = FullForm(path);
    if (!full) Fail(FileFailure::Other);
    return full;
}

std::optional<bool> FakeFiles::SameFile(const std::string& a, const std::string& b) {
    if (Injected(a) || Injected(b)) return std::nullopt;
    // With self set, links resolve too, so a link and what it leads to count as the same file.
    const std::string first = Key(a, true);
    const std::string second = Key(b, true);
    const auto exists = [&](const std::string& key) { return entries_.count(key) != 0 || DirectoryExists(key); };
    // Directories that exist only through entries below them count as existing.
    if (!exists(first) || !exists(second)) return false;
    return first == second;
}

std::vector<std::string> FakeFiles::Files() const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : entries_) {
        if (!entry.directory) out.push_back(names_.at(key));
    }
    return out;
}

std::unique_ptr<InputFile> FakeFiles::OpenRead(const std::string& path, uint64_t offset, std::string& error) {
    auto it = entries_.find(Key(path));
    // A missing file reports not found even when a failure is injected for it; this text goes only
    // into error, and lastError_ is left as it was.
    if (it == entries_.end() || it->second.directory) {
        error = "Die Datei wurde nicht gefunden.";
        return nullptr;
    }
    if (Injected(path)) {
        error = lastError_.text;
        return nullptr;
    }
    return std::make_unique<StringInput>(it->second.bytes, static_cast<size_t>(offset));
}

std::unique_ptr<OutputFile> FakeFiles::OpenNew(const std::string& path) {
    if (path.empty() || Injected(path)) return nullptr;
    // The parent directory must exist, judged by the directory part of the full form.
    if (!DirectoryExists(DirectoryPart(FullForm(path).value_or(path)))) {
        Fail(FileFailure::PathNotFound);
        return nullptr;
    }
    if (Has(path) && (entries_[Key(path)].directory || (entries_[Key(path)].attributes & attr::kReadOnly))) {
        Fail(FileFailure::AccessDenied);
        return nullptr;
    }
    Put(path, {});
    // A new file gets only the archive attribute, and its writer starts at offset 0.
    entries_[Key(path)].attributes = attr::kArchive;
    return std::make_unique<EntryOutput>(entries_[Key(path)].bytes, writeSizes, spaceLeft, 0);
}

std::unique_ptr<OutputFile> FakeFiles::OpenAppend(const std::string& path) {
    if (Injected(path)) return nullptr;
    // Append creates a missing file without checking its directory, and writing starts at the end
    // of the current bytes.
    if (!Has(path)) Put(path, {});
    std::string& bytes = entries_[Key(path)].bytes;
    return std::make_unique<EntryOutput>(bytes, writeSizes, spaceLeft, bytes.size());
}

std::unique_ptr<OutputFile> FakeFiles::OpenAt(const std::string& path, uint64_t offset) {
    if (Injected(path)) return nullptr;
    // A directory cannot be opened for writing at an offset; it reports file not found.
    if (!Has(path) || entries_[Key(path)].directory) {
        Fail(FileFailure::FileNotFound);
        return nullptr;
    }
    return std::make_unique<EntryOutput>(entries_[Key(path)].bytes, writeSizes, spaceLeft, static_cast<size_t>(offset));
}

// Uses Key without self, so a link's own entry is what gets removed.
bool FakeFiles::Remove(const std::string& path) {
    if (Injected(path)) return false;
    auto it = entries_.find(Key(path));
    if (it == entries_.end()) return Fail(FileFailure::FileNotFound);
    if (it->second.directory || (it->second.attributes & attr::kReadOnly)) return Fail(FileFailure::AccessDenied);
    entries_.erase(it);
    names_.erase(Key(path));
    return true;
}

// Always returns false, so callers can write return Fail(...) to fail with a recorded reason.
bool FakeFiles::Fail(FileFailure kind) {
    lastError_.kind = kind;
    switch (kind) {
    case FileFailure::FileNotFound: lastError_.text = "Die Datei wurde nicht gefunden."; break;
    case FileFailure::PathNotFound: lastError_.text = "Der Pfad wurde nicht gefunden."; break;
    case FileFailure::AlreadyExists: lastError_.text = "Die Datei existiert bereits."; break;
    case FileFailure::AccessDenied: lastError_.text = "Zugriff verweigert"; break;
    case FileFailure::InUse: lastError_.text = "Die Datei wird von einem anderen Prozess verwendet."; break;
    case FileFailure::DiskFull: lastError_.text = "Nicht genügend Speicherplatz."; break;
    default: lastError_.text = "Fehler"; break;
    }
    return false;
}

// Failures are looked up by resolved key, so every spelling that resolves alike hits the same
// injected failure; a hit is also recorded in lastError_.
bool FakeFiles::Injected(const std::string& path) {
    auto it = failures_.find(Key(path));
    if (it == failures_.end()) return false;
    Fail(it->second);
    return true;
}

bool FakeFiles::DirectoryExists(const std::string& path) const {
    const std::string dir = Key(path);
    // Any drive letter's root counts as existing here, whether or not it is listed in
    // missingDrives.
    if (dir.size() <= 3 && dir.size() >= 2 && dir[1] == ':') return true;  // a drive's root
    auto it = entries_.find(dir);
    if (it != entries_.end()) return it->second.directory;
    // A key with no entry is still a directory if some key lies below it: lower_bound finds the
    // first key not less than "dir\\", and a match on the prefix proves one exists. Example: with
    // only "C:\\A\\B\\F" stored, both "C:\\A" and "C:\\A\\B" exist.
    const std::string prefix = dir + "\\";
    auto below = entries_.lower_bound(prefix);
    return below != entries_.end() && below->first.compare(0, prefix.size(), prefix) == 0;
}

std::optional<FileStatus> FakeFiles::StatusOf(const std::string& path) {
    // missingDrives is checked on the raw path's first two characters, before any lookup; no
    // injected failure is consulted in StatusOf.
    if (path.size() >= 2 && path[1] == ':' && missingDrives.find(UpperChar(path[0])) != std::string::npos) {
        Fail(FileFailure::PathNotFound);
        return std::nullopt;
    }
    auto it = entries_.find(Key(path));
    if (it == entries_.end()) {
        // Implied directories report only the directory attribute, with size 0 and time 0.
        if (DirectoryExists(path)) return FileStatus{attr::kDirectory, 0, 0};
        Fail(FileFailure::FileNotFound);
        return std::nullopt;
    }
    const Entry& e = it->second;
    return FileStatus{e.attributes | (e.directory ? attr::kDirectory : 0), e.bytes.size(), e.lastWrite};
}

bool FakeFiles::SetAttributes(const std::string& path, uint32_t attributes) {
    if (Injected(path)) return false;
    auto it = entries_.find(Key(path));
    if (it == entries_.end()) return Fail(FileFailure::FileNotFound);
    // The directory bit is dropped because an entry's kind lives in its directory flag, which
    // StatusOf adds back.
    it->second.attributes = attributes & ~attr::kDirectory;
    return true;
}

bool FakeFiles::CopyFile(const std::string& from, const std::string& to) {
    // Checks run in this order: injected failures, a missing or directory source, a missing target
    // directory, a directory or read-only target, then space; the first that fails decides the
    // error.
    if (Injected(from) || Injected(to)) return false;
    auto source = entries_.find(Key(from));
    if (source == entries_.end() || source->second.directory) return Fail(FileFailure::FileNotFound);
    if (!DirectoryExists(DirectoryPart(FullForm(to).value_or(to)))) return Fail(FileFailure::PathNotFound);
    auto target = entries_.find(Key(to));
    if (target != entries_.end() && (target->second.directory || (target->second.attributes & attr::kReadOnly))) {
        return Fail(FileFailure::AccessDenied);
    }
    const size_t growth = source->second.bytes.size();
    // The full source size is charged at once, and a copy that does not fit is refused as a whole.
    if (spaceLeft && growth > *spaceLeft) return Fail(FileFailure::DiskFull);
    if (spaceLeft) *spaceLeft -= growth;
    Entry copy = source->second;
    // The short name does not travel with the copy.
    copy.shortName.clear();
    Store(to, copy);
    return true;
}

bool FakeFiles::Rename(const std::string& from, const std::string& to) {
    if (Injected(from) || Injected(to)) return false;
    const std::string fromKey = Key(from);
    auto source = entries_.find(fromKey);
    if (source == entries_.end()) return Fail(FileFailure::FileNotFound);
    // Unlike Replace, an existing target makes the rename fail.
    if (entries_.count(Key(to)) != 0) return Fail(FileFailure::AlreadyExists);
    const std::string toFull = FullForm(to).value_or(to);
    if (!DirectoryExists(DirectoryPart(toFull))) return Fail(FileFailure::PathNotFound);
    // A directory takes its contents along.
    std::vector<std::pair<std::string, Entry>> moved;
    // Collecting first and storing after the loop keeps new keys from being met again in the same
    // pass while entries are erased.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first == fromKey || StartsBelow(it->first, fromKey)) {
            const std::string& name = names_[it->first];
            // The tail keeps its stored case. For fromKey "C:\\OLD" and name
            // "C:\\Old\\Sub\\f.txt", the key is 10 characters longer, so rest is "\\Sub\\f.txt"
            // and the entry moves to toFull + rest.
            const std::string rest = name.substr(name.size() - (it->first.size() - fromKey.size()));
            moved.emplace_back(toFull + rest, it->second);
            names_.erase(it->first);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [name, entry] : moved) Store(name, entry);
    return true;
}

// Moves replacement onto target and overwrites any file there; only a directory or read-only
// target refuses, no space is charged and the target's directory is not checked.
bool FakeFiles::Replace(const std::string& replacement, const std::string& target) {
    if (Injected(replacement) || Injected(target)) return false;
    auto source = entries_.find(Key(replacement));
    if (source == entries_.end()) return Fail(FileFailure::FileNotFound);
    auto old = entries_.find(Key(target));
    if (old != entries_.end() && (old->second.directory || (old->second.attributes & attr::kReadOnly))) {
        return Fail(FileFailure::AccessDenied);
    }
    Entry entry = source->second;
    entries_.erase(source);
    names_.erase(Key(replacement));
    Store(target, entry);
    return true;
}

bool FakeFiles::CreateDirectory(const std::string& path) {
    if (Injected(path)) return false;
    std::string dir = path;
    while (!dir.empty() && dir.back() == '\\') dir.pop_back();
    // Also reports already exists when the path names a file or an implied directory.
    if (entries_.count(Key(dir)) != 0 || DirectoryExists(dir)) return Fail(FileFailure::AlreadyExists);
    if (!DirectoryExists(DirectoryPart(FullForm(dir).value_or(dir)))) return Fail(FileFailure::PathNotFound);
    PutDirectory(dir);
    return true;
}

bool FakeFiles::RemoveDirectory(const std::string& path) {
    if (Injected(path)) return false;
    // Uses Key without self, so a link is removed as itself: its entry and its own redirect go,
    // and the target's entries stay.
    const std::string key = Key(path);
    auto it = entries_.find(key);
    const std::string prefix = key + "\\";
    auto below = entries_.lower_bound(prefix);
    // Non-emptiness is tested before existence, so an implied directory with contents reports
    // Other rather than not found.
    if (below != entries_.end() && below->first.compare(0, prefix.size(), prefix) == 0) {
        return Fail(FileFailure::Other);  // not empty
    }
    if (it == entries_.end() || !it->second.directory) return Fail(FileFailure::FileNotFound);
    entries_.erase(it);
    names_.erase(key);
    // A link goes as a link; what it led to stays.
    std::erase_if(aliases_, [&](const Redirect& r) { return r.link && r.from == key; });
    return true;
}

bool FakeFiles::SetCurrentDirectory(const std::string& path) {
    if (!DirectoryExists(path)) return Fail(FileFailure::PathNotFound);
    // The path is stored as given, not in full form; FullForm later joins relative paths to it.
    currentDirectory = path;
    return true;
}

bool FakeFiles::SetDriveDirectory(char drive, const std::string& path) {
    const char letter = UpperChar(drive);
    // The current drive's directory is the current directory itself, so that path is checked; a
    // directory for another drive is stored without a check.
    if (!currentDirectory.empty() && UpperChar(currentDirectory[0]) == letter) return SetCurrentDirectory(path);
    driveDirectories[letter] = path;
    return true;
}

VersionedInstall FakeFiles::InstallVersioned(uint32_t flags, const std::string& sourceName,
                                             const std::string& targetName, const std::string& sourceDir,
                                             const std::string& targetDir) {
    // Every call is recorded; answers come from installAnswers in order, and a default-constructed
    // answer is returned once the queue is empty.
    installCalls.push_back({flags, sourceName, targetName, sourceDir, targetDir});
    if (installAnswers.empty()) return {};
    VersionedInstall answer = installAnswers.front();
    installAnswers.pop_front();
    return answer;
}

std::optional<std::string> FakeFiles::FirstMatch(const std::string& pattern) {
    const std::optional<std::string> full = FullForm(pattern);
    if (!full) return std::nullopt;
    // self resolves a link in the directory part, so the entries of its target are searched.
    const std::string dir = Key(DirectoryPart(*full), true);
    const std::string leaf = LastComponent(*full);
    for (const auto& [key, entry] : entries_) {
        // Only the name part of the first match in entries_ order is returned.
        if (ParentKey(key) == dir && ListingMatches(leaf, LastComponent(names_.at(key)))) {
            return LastComponent(names_.at(key));
        }
    }
    return std::nullopt;
}

bool FakeFiles::ListEntries(const std::string& pattern, const std::function<bool(const DirectoryEntry&)>& visit) {
    // A pattern ending in a separator names a directory and lists nothing.
    if (pattern.empty() || pattern.back() == '\\' || pattern.back() == '/') return false;
    const std::optional<std::string> full = FullForm(pattern);
    if (!full) return false;
    const std::string dir = Key(DirectoryPart(*full), true);
    const std::string leaf = LastComponent(*full);
    bool any = false;
    // Like the platform, a directory below a root lists "." and ".." first.
    if (!ParentKey(dir).empty() && DirectoryExists(dir)) {
        // The dot entries count as matches for the return value, and a visitor that stops on one
        // ends the listing with true.
        for (const char* dots : {".", ".."}) {
            if (!ListingMatches(leaf, dots)) continue;
            any = true;
            DirectoryEntry listed;
            listed.name = dots;
            listed.attributes = attr::kDirectory;
            if (!visit(listed)) return true;
        }
    }
    for (const auto& [key, entry] : entries_) {
        if (ParentKey(key) != dir || !ListingMatches(leaf, LastComponent(names_.at(key)))) continue;
        any = true;
        DirectoryEntry listed;
        listed.name = LastComponent(names_.at(key));
        listed.shortName = entry.shortName;
        listed.attributes = entry.attributes | (entry.directory ? attr::kDirectory : 0);
        listed.size = entry.bytes.size();
        listed.lastWrite = entry.lastWrite;
        // A false answer from visit ends the listing, but any stays true because a match was seen.
        if (!visit(listed)) break;
    }
    return any;
}

std::string FakeFiles::NewTempFile() {
    // An empty path is the failure answer.
    if (tempFails) return {};
    if (!DirectoryExists(tempDir)) PutDirectory(tempDir);
    for (;;) {
        char name[32];
        // Names come from a 16-bit counter in four hex digits, so 0x1A gives "\\TMP001A.tmp".
        // Taken names are skipped, and the file is created at once so the next call gets another
        // name.
        std::snprintf(name, sizeof name, "\\TMP%04X.tmp", nextTempNumber++ & 0xFFFF);
        const std::string path = tempDir + name;
        if (!Has(path)) {
            Put(path, {});
            return path;
        }
    }
}

std::string FakeHost::EnvironmentVariable(const std::string& name) {
    // Names are looked up in upper case, so environment keys must be stored in upper case; a
    // missing name gives "".
    auto it = environment.find(UpperCase(name));
    return it == environment.end() ? std::string() : it->second;
}

int FakeHost::ShowMessage(const std::string& text, const std::string& caption, unsigned style) {
    shown.push_back({text, caption, style});
    // The hook runs after the message is recorded and before the answer is taken, so it can add
    // answers or inspect shown.
    if (onMessage) onMessage();
    // Without scripted answers, every message is answered with OK.
    if (answers.empty()) return mb::kAnswerOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string FakeHost::OemToAnsi(std::string_view text) {
    // Code page 850 for the German letters and a few signs; other bytes pass unchanged.
    std::string out(text);
    // Bytes are changed one by one in place, so the result has the length of the input.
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
    // The counter rises before the hook runs.
    ++pumps;
    if (onPump) onPump();
}

} // namespace nudge::test

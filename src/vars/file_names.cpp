// "DATEI." names: facts about the file the argument names (located like every file a script
// names), and the end-of-file flag of the last line read.
#include <cmath>

#include "core/host.h"
#include "core/name_chain.h"
#include "core/runtime.h"
#include "services/locate_file.h"
#include "vars/format.h"
#include "vars/name_groups.h"

namespace nudge {

PathForms LongAndShortForms(FileSystem& files, const std::string& path) {
    PathForms forms;
    if (path.empty()) return forms;
    size_t partStart = 0;
    if (const size_t drive = path.find(":\\"); drive != std::string::npos) {
        forms.longForm = forms.shortForm = path.substr(0, drive + 1);
        partStart = drive + 2;
    }
    while (true) {
        const size_t partEnd = std::min(path.find('\\', partStart), path.size());
        std::optional<DirectoryEntry> found;
        if (partEnd > partStart) {
            files.ListEntries(path.substr(0, partEnd), [&](const DirectoryEntry& entry) {
                found = entry;
                return false;
            });
        }
        if (!found) {
            // The rest goes over unchanged, from the "\" in front of the failing part.
            const std::string rest = path.substr(partStart == 0 ? 0 : partStart - 1);
            forms.longForm += rest;
            forms.shortForm += rest;
            break;
        }
        forms.longForm += "\\" + found->name;
        forms.shortForm += "\\" + (found->shortName.empty() ? found->name : found->shortName);
        if (partEnd >= path.size()) break;
        partStart = partEnd + 1;
        if (partStart == path.size()) break;  // the path ends in "\"
    }
    if (path.back() == '\\' && (forms.shortForm.empty() || forms.shortForm.back() != '\\')) forms.shortForm += '\\';
    return forms;
}

namespace {

std::optional<DirectoryEntry> EntryOf(Runtime& rt, const std::string& path) {
    std::optional<DirectoryEntry> found;
    rt.host.Files().ListEntries(path, [&](const DirectoryEntry& entry) {
        found = entry;
        return false;
    });
    return found;
}

// Lines of a text file; a line ends at CR (a LF right behind it belongs to the line end). A
// missing file has no lines.
int64_t CountLines(Runtime& rt, const std::string& path) {
    std::string error;
    auto file = rt.host.Files().OpenRead(path, 0, error);
    if (!file) return 0;
    int64_t lines = 0;
    bool open = false;         // characters read since the last line end
    bool afterReturn = false;  // the previous character was a CR
    char buffer[65536];
    while (const size_t got = file->Read(buffer, sizeof buffer)) {
        for (size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\r') {
                ++lines;
                open = false;
            } else if (c != '\n' || !afterReturn) {
                open = true;
            }
            afterReturn = c == '\r';
        }
    }
    return lines + (open ? 1 : 0);
}

class FileNames final : public NameProvider {
public:
    bool Owns(std::string_view name) const override { return name.substr(0, 6) == "DATEI."; }

    std::optional<std::string> Lookup(Runtime& rt, const NameQuery& q) override {
        if (!Owns(q.name)) return std::nullopt;
        if (auto value = Property(rt, q.name.substr(6), q)) return value;
        return std::string(q.name);
    }

private:
    static std::optional<std::string> Property(Runtime& rt, std::string_view property, const NameQuery& q) {
        if (property == "ENDE") return std::string(rt.values.endOfFile ? "-1" : "0");
        const std::string path = LocateFile(rt, std::string(q.upperArgument));
        if (property == "NAME") return path;
        if (property == "LANGERNAME") return LongAndShortForms(rt.host.Files(), path).longForm;
        if (property == "KURZERNAME") return LongAndShortForms(rt.host.Files(), path).shortForm;
        if (property == "EXISTIERT") return std::string(PathExists(rt, path) ? "-1" : "0");
        if (property == "ZEILENANZAHL") return std::to_string(CountLines(rt, path));
        const bool length = property == "L\xC4NGE";
        const bool date = property == "DATUM";
        const bool time = property == "ZEIT";
        if (!length && !date && !time) return std::nullopt;
        const auto entry = EntryOf(rt, path);
        if (!entry) return std::nullopt;
        if (length) return std::to_string(entry->size);
        const double changed = rt.host.Files().LocalDateSerial(entry->lastWrite);
        return FormatNumber(changed, date ? "short date" : "short time", rt.locale);
    }
};

} // namespace

std::unique_ptr<NameProvider> MakeFileNames() { return std::make_unique<FileNames>(); }

} // namespace nudge

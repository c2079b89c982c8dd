#include "start/macro_loader.h"

#include <cctype>
#include <memory>

#include "core/host.h"
#include "core/runtime.h"
#include "services/byte_reader.h"
#include "services/locate_file.h"
#include "start/loader.h"
#include "start/scramble.h"
#include "vars/number_reading.h"

namespace nudge {

void LoadMacroScript(Runtime& rt, const std::string& fileName) {
    const std::string path = LocateFile(rt, fileName);
    if (!PathExists(rt, path)) {
        rt.host.ShowMessage("Fehler beim Laden des Makro-Skripts!", "Makro laden", mb::kIconStop);
        return;
    }
    std::string error;
    std::unique_ptr<InputFile> file = rt.host.Files().OpenRead(path, 0, error);
    if (!file) {
        rt.host.ShowMessage(error, "Fehler beim Laden des Makro!", mb::kIconStop);
        return;
    }
    ByteReader reader(std::move(file), 0);
    StatementTable& table = rt.macroTable;
    // Entry 0 holds no statement: functions are numbered from 1.
    if (table.empty()) table.emplace_back();
    const size_t before = table.size();
    std::string line;
    while (static_cast<int>(table.size()) <= kMaxStatementNumber && reader.ReadLine(line)) {
        if (line.empty()) break;
        UnscrambleLine(line);
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        const size_t tab = line.find('\t');
        Statement st;
        // A number beyond every command code is no statement (and must not overflow the code).
        const double code = LeadingNumber(std::string_view(line).substr(0, tab));
        st.code = code >= 0 && code <= 32767 ? static_cast<CommandCode>(code) : 0;
        if (tab != std::string::npos) st.text = line.substr(tab + 1);
        ConvertLegacyStatement(st);
        if (st.code == 0 || st.code == 1) continue;
        table.push_back(std::move(st));
    }
    // A file without statements adds nothing.
    if (table.size() == before) return;
    if (table.back().code != 45) table.emplace_back(45, std::string());
    table.emplace_back(-1, std::string());
}

} // namespace nudge

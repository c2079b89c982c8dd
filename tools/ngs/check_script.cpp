#include "ngs/check_script.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/cp1252.h"
#include "core/statement.h"
#include "core/text.h"
#include "start/loader.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge::author {
namespace {

// The command codes the runtime has: 1 to 56 (9 is converted to 3 by the loader).
constexpr int kLowestCode = 1;
constexpr int kHighestCode = 56;

// The statements the loader reads: numbers 0 to 32000.
constexpr int kMaxStatements = kMaxStatementNumber + 1;

// The option letters of the commands whose options the checker knows. A command not listed
// here is not checked for its letters.
struct OptionTable {
    int code;
    const char* letters;
};
constexpr OptionTable kOptionTables[] = {
    {5, "BMSLC"},    // condition with actions
    {6, "EJNTIVFS"},  // jump (S: an interval jump that repeats)
    {44, "EJNTIVFS"}, // call
    {29, "EJNTIVF"},  // block start
    {17, "EJNTIVF"},  // alternative
    {33, "ZSEW"},    // loop start
};

struct Entry {
    Statement statement;
    int line;
};

std::string Utf8(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

class Checker {
public:
    Checker(std::vector<Entry> entries, std::vector<Finding>& out) : entries_(std::move(entries)), out_(out) {}

    void Run() {
        CollectLabels();
        for (int n = 0; n < static_cast<int>(entries_.size()); ++n) {
            const Statement& st = entries_[n].statement;
            if (n == kMaxStatements) {
                Add(true, n, "mehr als " + std::to_string(kMaxStatements) +
                                 " Anweisungen; die Laufzeit liest nur die Anweisungen 0 bis " +
                                 std::to_string(kMaxStatementNumber));
            }
            if (st.flags & Statement::kDisabled) continue;
            CheckCode(n, st);
            CheckJump(n, st);
            CheckBrackets(n, st);
            CheckOptions(n, st);
        }
        PairBlocksAndLoops();
        FindUnreachable();
    }

private:
    void Add(bool error, int n, std::string message) {
        out_.push_back(Finding{error, entries_[n].line, n, std::move(message)});
    }

    bool Enabled(int n) const { return !(entries_[n].statement.flags & Statement::kDisabled); }
    int Code(int n) const { return entries_[n].statement.code; }

    // Labels as the jump's search finds them: enabled code-19 statements, letter case ignored,
    // spaces counting; the first of a name is the one found.
    void CollectLabels() {
        for (int n = 0; n < static_cast<int>(entries_.size()); ++n) {
            if (!Enabled(n) || Code(n) != 19) continue;
            const std::string key = UpperCase(entries_[n].statement.text);
            const auto [it, fresh] = labels_.emplace(key, n);
            // A label with "[" in it is a marker no jump can name (jumps expand their names).
            if (!fresh && key.find('[') == std::string::npos) {
                Add(false, n, "Sprungmarke \"" + Utf8(entries_[n].statement.text) + "\" gibt es schon in Anweisung " +
                                  std::to_string(it->second) + "; Sprünge und Ereignisse finden die erste");
            }
        }
    }

    void CheckCode(int n, const Statement& st) {
        if (st.code < kLowestCode || st.code > kHighestCode) {
            Add(true, n, "Befehlscode " + std::to_string(st.code) + " gibt es nicht (erlaubt sind 1 bis 56)");
        }
    }

    void CheckJump(int n, const Statement& st) {
        if (st.code != 6 && st.code != 44) return;
        std::string label = st.text;
        SplitAtSeparator(label, "|");  // the label name is the head; the tail a jump condition
        if (label.find('[') != std::string::npos) return;  // built at run time
        if (labels_.count(UpperCase(label)) == 0) {
            Add(true, n, std::string(st.code == 6 ? "Sprungmarke" : "Unterprogramm") + " \"" + Utf8(label) +
                             "\" gibt es nicht (Marke nicht gefunden)");
        }
    }

    // Every code but 1 and 22 gets its text expanded before it runs; an open "[" there has no
    // name behind it.
    void CheckBrackets(int n, const Statement& st) {
        if (st.code == 1 || st.code == 22) return;
        const size_t open = st.text.rfind('[');
        if (open != std::string::npos && st.text.find(']', open) == std::string::npos) {
            Add(true, n, "\"[\" ohne \"]\" im Text \"" + Utf8(st.text) + "\"");
        }
    }

    void CheckOptions(int n, const Statement& st) {
        for (const OptionTable& table : kOptionTables) {
            if (table.code != st.code) continue;
            std::string text = st.text;
            if (st.code == 6 || st.code == 44) {
                std::string head = text;
                text = SplitAtSeparator(head, "|");  // the jump condition behind the label
            }
            // Command 5 is all options; the others carry theirs behind the last "|".
            if (st.code != 5 && text.find('|') == std::string::npos) return;
            const std::string options = st.code == 5 ? text : TakeOptions(text);
            std::string unknown;
            int position = 0;
            Option option;
            while (NextOption(options, position, option)) {
                if (option.letter == ' ') continue;
                if (std::string_view(table.letters).find(option.letter) == std::string_view::npos &&
                    unknown.find(option.letter) == std::string::npos) {
                    unknown.push_back(option.letter);
                }
            }
            for (char letter : unknown) {
                Add(false, n, "Befehl " + std::to_string(st.code) + " kennt die Option \"" + Utf8(std::string(1, letter)) +
                                  "\" nicht (bekannt: " + table.letters + ")");
            }
            return;
        }
    }

    // Blocks (29 ... 17 ... 18) and loops (33 ... 34) pair like brackets, disabled statements
    // left out: the scans of the execution loop find exactly these partners.
    void PairBlocksAndLoops() {
        std::vector<int> blocks;
        std::vector<int> loops;
        for (int n = 0; n < static_cast<int>(entries_.size()); ++n) {
            if (!Enabled(n)) continue;
            switch (Code(n)) {
            case 29: blocks.push_back(n); break;
            case 18:
                if (blocks.empty()) {
                    Add(true, n, "Blockende (18) ohne Blockanfang (29)");
                } else {
                    blocks.pop_back();
                }
                break;
            case 33: loops.push_back(n); break;
            case 34:
                if (loops.empty()) {
                    Add(true, n, "Schleifenende (34) ohne Schleifenanfang (33)");
                } else {
                    loops.pop_back();
                }
                break;
            default: break;
            }
        }
        for (int n : blocks) Add(true, n, "Blockanfang (29) ohne Blockende (18)");
        for (int n : loops) Add(true, n, "Schleifenanfang (33) ohne Schleifenende (34)");
    }

    // A jump without condition (6 with no condition or one of fewer than two characters) and a
    // return (45) never go on with the next statement. The statements behind them up to the next
    // place the loop can arrive at (a label, an alternative, a block or loop end or a loop
    // start) never run.
    void FindUnreachable() {
        int from = -1;
        for (int n = 0; n < static_cast<int>(entries_.size()); ++n) {
            if (!Enabled(n)) continue;
            const int code = Code(n);
            if (code == 19 || code == 17 || code == 18 || code == 33 || code == 34) {
                from = -1;
                continue;
            }
            if (from >= 0) {
                Add(false, n, "diese Anweisung wird nie ausgeführt (hinter Anweisung " + std::to_string(from) +
                                  ", die nie zur nächsten weitergeht, und vor jeder Sprungmarke)");
                from = -2;  // once per stretch
                continue;
            }
            if (from == -2) continue;
            if (code == 45 || (code == 6 && Unconditional(entries_[n].statement.text))) from = n;
        }
    }

    static bool Unconditional(std::string text) {
        return SplitAtSeparator(text, "|").size() < 2;
    }

    std::vector<Entry> entries_;
    std::vector<Finding>& out_;
    std::map<std::string, int> labels_;
};

} // namespace

std::vector<Finding> CheckScript(const ScriptImage& image, int firstLine) {
    std::vector<Entry> entries;
    float version = 0.0f;
    for (size_t i = 0; i < image.lines.size(); ++i) {
        const std::string& text = image.lines[i].text;
        if (IsHeaderLine(text)) {
            if (text[0] == '\xB0') version = static_cast<float>(LeadingNumber(text.substr(1)));
            continue;
        }
        entries.push_back(Entry{ReadStatementLine(text, version), firstLine + static_cast<int>(i)});
    }
    // The loader drops code-0 statements at the end; statement 0 stays.
    while (entries.size() > 1 && entries.back().statement.code == 0) entries.pop_back();
    if (entries.size() == 1 && entries[0].statement.code == 0) entries.clear();

    std::vector<Finding> findings;
    Checker(std::move(entries), findings).Run();
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.statement < b.statement; });
    return findings;
}

std::string FormatFinding(const std::string& file, const Finding& f) {
    std::string out = file + ":" + std::to_string(f.line) + ": " + (f.error ? "Fehler" : "Warnung") + ": ";
    if (f.statement >= 0) out += "Anweisung " + std::to_string(f.statement) + ": ";
    return out + f.message;
}

} // namespace nudge::author

#include "ngs/check_script.h"

#include "ngs/variable_use.h"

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

// The option letters of the commands whose options the checker knows, and where each command
// finds its options. A command not listed here (no options, or options whose meaning depends
// on their position) is not checked for its letters.
enum class OptionPlace {
    Whole,        // the text behind `fields` bars is all options
    Behind,       // the options behind the separating bar of the text behind `fields` bars
    AfterEquals,  // everything behind the first "="
};
struct OptionTable {
    int code;
    OptionPlace place;
    int fields;
    const char* letters;
    const char* stops = "";  // letters after which the rest is no longer read as options
};
constexpr const char* kEveryLetter = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr OptionTable kOptionTables[] = {
    {2, OptionPlace::Behind, 0, "XYBHZSIPRO", "PO"},   // video: P and O end the command
    {3, OptionPlace::Whole, 1, "FAISN-012345T", "T"},  // message box: T's caption is the rest
    {4, OptionPlace::Whole, 1, "DWFIA"},                // program
    {5, OptionPlace::Whole, 0, "BMSLC"},                // condition with actions
    {6, OptionPlace::Behind, 1, "EJNTIVFS"},            // jump (S: an interval jump that repeats)
    {7, OptionPlace::Behind, 0, "HPDETUNLRA"},          // string function
    {8, OptionPlace::Whole, 2, "LVHRAPZTO"},            // write a text file
    {10, OptionPlace::Behind, 1, "PN"},                 // input box
    {11, OptionPlace::Behind, 0, "ALI"},                // directory
    {12, OptionPlace::Behind, 1, "DAHSMRUTP"},          // copy files
    {14, OptionPlace::Behind, 0, "BFSWP", "BP"},        // sound: B and P end the command
    {15, OptionPlace::Whole, 0, "PANXYWHCFLREZBIJKST"}, // shapes
    {16, OptionPlace::Behind, 0, "LQNXYZWRHSA"},        // rename, delete, attributes
    {17, OptionPlace::Behind, 0, "EJNTIVF"},            // alternative
    {20, OptionPlace::Behind, 0, "W"},                  // keystrokes
    {21, OptionPlace::Behind, 0, "RBSH"},               // shutdown
    {22, OptionPlace::Behind, 0, "ULBRAPFXOTC"},        // set a variable
    {23, OptionPlace::Behind, 0, "MNVC"},               // directory chooser
    {24, OptionPlace::AfterEquals, 0, "TVEMSC"},        // file dialog
    {29, OptionPlace::Behind, 0, "EJNTIVF"},            // block start
    {30, OptionPlace::Whole, 0, "TXYWHZANC", "NC"},     // window control
    {33, OptionPlace::Behind, 0, "ZSEW"},               // loop start
    {35, OptionPlace::Behind, 0, "LUVS"},               // file search
    {36, OptionPlace::Behind, 0, "ALEPXYCFUKSNZWRBT"},  // printer text
    {38, OptionPlace::Behind, 0, "XYWHIGLTBPKZAUF?DCOVJQERMNS", "G"},  // dialog element
    {39, OptionPlace::Behind, 0, kEveryLetter, "U"},    // dialog window
    {40, OptionPlace::Behind, 0, "LXYCFUKSNZWRBT"},     // window text
    {41, OptionPlace::Behind, 0, "PXYFNU", "U"},        // status window
    {43, OptionPlace::Behind, 3, "IG"},                 // Program Manager group or entry
    {44, OptionPlace::Behind, 1, "EJNTIVFS"},           // call
    {46, OptionPlace::AfterEquals, 0, "CBTRMEWAO"},     // serial port
    {47, OptionPlace::Behind, 0, "ZTOL"},               // read a text file
    {48, OptionPlace::Behind, 0, "KXTIERP"},            // DDE client
    {50, OptionPlace::Behind, 2, "CDS"},                // window menu
    {51, OptionPlace::Behind, 0, "XYWHAOEPD"},          // picture
    {52, OptionPlace::Behind, 0, "XYWHICDMSLRAENU?"},   // list contents
    {54, OptionPlace::Behind, 0, "I"},                  // popup menu
    {55, OptionPlace::Whole, 0, "LSWATQZ"},             // variable sets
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
        FindUnwrittenVariables();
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
            std::string options;
            if (!OptionsOf(table, st.text, options)) return;
            std::string unknown;
            int position = 0;
            Option option;
            while (NextOption(options, position, option)) {
                if (option.letter == '[') return;  // options built from references at run time
                if (option.letter == ' ') continue;
                const std::string_view letters(table.letters);
                if (letters.find(option.letter) == std::string_view::npos &&
                    unknown.find(option.letter) == std::string::npos) {
                    unknown.push_back(option.letter);
                }
                if (std::string_view(table.stops).find(option.letter) != std::string_view::npos) break;
            }
            for (char letter : unknown) {
                Add(false, n, "Befehl " + std::to_string(st.code) + " kennt die Option \"" + Utf8(std::string(1, letter)) +
                                  "\" nicht (bekannt: " + table.letters + ")");
            }
            return;
        }
    }

    // The options part of a command's text as the command cuts it; false when it has none.
    static bool OptionsOf(const OptionTable& table, std::string text, std::string& options) {
        if (table.place == OptionPlace::AfterEquals) {
            const size_t equals = text.find('=');
            if (equals == std::string::npos) return false;
            options = text.substr(equals + 1);
            return true;
        }
        for (int field = 0; field < table.fields; ++field) {
            if (text.find('|') == std::string::npos) return false;
            std::string head = text;
            text = SplitAtSeparator(head, "|");
        }
        if (table.place == OptionPlace::Whole) {
            options = text;
            return true;
        }
        if (text.find('|') == std::string::npos) return false;
        options = TakeOptions(text);
        return true;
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

    void FindUnwrittenVariables() {
        std::vector<Statement> statements;
        statements.reserve(entries_.size());
        for (const Entry& entry : entries_) statements.push_back(entry.statement);
        for (const UnwrittenRead& read : FindUnwrittenReads(statements)) {
            Add(false, read.statement, "Variable \"" + Utf8(read.name) +
                                           "\" wird gelesen, aber nirgends gesetzt (sie ist leer)");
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

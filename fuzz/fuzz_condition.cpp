// Feeds arbitrary bytes through the pattern matcher and the text conditions and checks:
// - the matcher agrees with a plain dynamic-programming matcher on short inputs (so the fast
//   greedy walk never takes a wrong turn at a star);
// - a text without wildcard characters matches itself, and any text matches itself with its
//   wildcard characters written as one-character lists, also behind a "*";
// - the comparison operators of a condition are consistent: "=" and "<>", "<" and ">=", ">"
//   and "<=" always disagree, "=" is symmetric.
//
// Input layout: byte 0 chooses where the rest is cut into text and pattern.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/wildcard.h"
#include "vars/condition.h"

namespace {

using nudge::MatchesPattern;
using nudge::TestCondition;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsWildcard(char c) { return c == '*' || c == '?' || c == '#' || c == '['; }

// The pattern rules restated in the simplest form: one-character elements as a predicate list,
// matched by a table over (text position, element position).
struct RefElement {
    bool star = false;
    bool chars[256] = {};
};

std::vector<RefElement> RefCompile(std::string_view p) {
    std::vector<RefElement> out;
    for (size_t i = 0; i < p.size();) {
        RefElement e;
        const char c = p[i];
        if (c == '*') {
            e.star = true;
            ++i;
        } else if (c == '?') {
            for (bool& b : e.chars) b = true;
            ++i;
        } else if (c == '#') {
            for (int d = '0'; d <= '9'; ++d) e.chars[d] = true;
            ++i;
        } else if (c == '[' && p.find(']', i + 1) != std::string_view::npos) {
            const size_t close = p.find(']', i + 1);
            std::string_view list = p.substr(i + 1, close - i - 1);
            i = close + 1;
            if (list.empty()) continue;  // "[]" matches nothing and takes no character
            const bool negated = list[0] == '!';
            if (negated) list.remove_prefix(1);
            for (size_t k = 0; k < list.size();) {
                if (k + 2 < list.size() && list[k + 1] == '-') {
                    const int low = static_cast<unsigned char>(list[k]);
                    const int high = static_cast<unsigned char>(list[k + 2]);
                    for (int x = low; x <= high; ++x) e.chars[x] = true;
                    k += 3;
                } else {
                    e.chars[static_cast<unsigned char>(list[k])] = true;
                    ++k;
                }
            }
            if (negated) {
                for (bool& b : e.chars) b = !b;
            }
        } else {
            e.chars[static_cast<unsigned char>(c)] = true;
            ++i;
        }
        out.push_back(e);
    }
    return out;
}

bool RefMatches(std::string_view text, std::string_view pattern) {
    const std::vector<RefElement> elements = RefCompile(pattern);
    const size_t n = text.size();
    const size_t m = elements.size();
    // can[i][j]: text from i matches elements from j.
    std::vector<std::vector<char>> can(n + 1, std::vector<char>(m + 1, 0));
    can[n][m] = 1;
    for (size_t i = n + 1; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            const RefElement& e = elements[j];
            if (e.star) {
                can[i][j] = can[i][j + 1] || (i < n && can[i + 1][j]);
            } else {
                const bool takes = i < n && e.chars[static_cast<unsigned char>(text[i])];
                can[i][j] = takes && can[i + 1][j + 1];
            }
        }
    }
    return can[0][0] != 0;
}

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (IsWildcard(c)) {
            out += '[';
            out += c;
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

bool HasOperator(std::string_view text) {
    return text.find_first_of("=<>#") != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t cut = input.empty() ? 0 : data[0] % (input.size() + 1);
    const std::string text = input.substr(0, cut);
    const std::string pattern = input.substr(cut);

    TestCondition(input);
    const bool matches = MatchesPattern(text, pattern);
    if (text.size() <= 200 && pattern.size() <= 200) Check(matches == RefMatches(text, pattern));

    // Matching itself.
    for (const std::string* t : {&text, &pattern, &input}) {
        if (t->find_first_of("*?#[") == std::string::npos) Check(MatchesPattern(*t, *t));
        const std::string escaped = Escaped(*t);
        // "]" needs no escape: outside a list it stands for itself.
        Check(MatchesPattern(*t, escaped));
        Check(MatchesPattern(*t, "*" + escaped));
        Check(!MatchesPattern(*t + "x", escaped));
    }

    // Operator consistency, for operands without operator characters.
    if (!HasOperator(text) && !HasOperator(pattern)) {
        const bool equal = TestCondition(text + "=" + pattern);
        Check(equal == TestCondition(pattern + "=" + text));
        Check(equal != TestCondition(text + "<>" + pattern));
        Check(TestCondition(text + "<" + pattern) != TestCondition(text + ">=" + pattern));
        Check(TestCondition(text + ">" + pattern) != TestCondition(text + "<=" + pattern));
        if (equal) {
            Check(!TestCondition(text + "<" + pattern));
            Check(!TestCondition(text + ">" + pattern));
        }
    }
    return 0;
}

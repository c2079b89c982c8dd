#include "core/wildcard.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nudge {
namespace {

// A set of byte values, one bit each.
struct ByteSet {
    std::array<uint64_t, 4> bits{};

    void Add(unsigned char c) { bits[c >> 6] |= uint64_t{1} << (c & 63); }
    bool Has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
    void Invert() {
        for (uint64_t& word : bits) word = ~word;
    }
};

enum class Kind : uint8_t {
    Literal,  // the character itself
    Any,      // "?"
    Set,      // "#" or a bracket list
    Star,     // "*" (a run of stars counts as one)
};

struct Element {
    Kind kind;
    unsigned char literal;  // Literal only
    uint32_t set;           // Set only: index into Pattern::sets
};

// The pattern cut into its elements once, so that the match never re-reads bracket lists.
struct Pattern {
    std::vector<Element> elements;
    std::vector<ByteSet> sets;
};

// The characters of a bracket list (the text between "[" and "]", without a leading "!").
// "A-Z" is a range of byte values; a "-" at the start or the end of the list stands for itself.
// A range written downwards ("Z-A") contains no character: the classic operator rejects such a
// pattern with an error, and a pattern must never fail here.
ByteSet ReadList(std::string_view list) {
    ByteSet set;
    size_t i = 0;
    while (i < list.size()) {
        const auto low = static_cast<unsigned char>(list[i]);
        if (i + 2 < list.size() && list[i + 1] == '-') {
            const auto high = static_cast<unsigned char>(list[i + 2]);
            for (unsigned c = low; c <= high; ++c) set.Add(static_cast<unsigned char>(c));
            i += 3;
        } else {
            set.Add(low);
            ++i;
        }
    }
    return set;
}

// Bracket rules:
// - "[...]" runs to the first "]" behind the "["; inside it "[", "?", "#" and "*" are ordinary
//   characters, and "]" cannot be listed.
// - A "[" with no "]" behind it stands for itself (the classic operator raises an error there).
// - "[]" matches no character at all: it is dropped, as the classic operator ignores it.
// - "[!]" is a list of no characters, negated: it matches any one character.
// - A "!" anywhere but first in the list stands for itself.
Pattern Compile(std::string_view pattern) {
    Pattern out;
    out.elements.reserve(pattern.size());
    // A "[" opens a list only when some "]" follows it; knowing the last "]" answers that at
    // once, so a pattern full of unclosed brackets is not searched again and again.
    const size_t lastClose = pattern.rfind(']');
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '*') {
            if (out.elements.empty() || out.elements.back().kind != Kind::Star) {
                out.elements.push_back({Kind::Star, 0, 0});
            }
            ++i;
        } else if (c == '?') {
            out.elements.push_back({Kind::Any, 0, 0});
            ++i;
        } else if (c == '#') {
            ByteSet digits;
            for (char d = '0'; d <= '9'; ++d) digits.Add(static_cast<unsigned char>(d));
            out.elements.push_back({Kind::Set, 0, static_cast<uint32_t>(out.sets.size())});
            out.sets.push_back(digits);
            ++i;
        } else if (c == '[' && lastClose != std::string_view::npos && lastClose > i) {
            const size_t close = pattern.find(']', i + 1);
            std::string_view list = pattern.substr(i + 1, close - i - 1);
            i = close + 1;
            if (list.empty()) continue;
            const bool negated = list.front() == '!';
            if (negated) list.remove_prefix(1);
            ByteSet set = ReadList(list);
            if (negated) set.Invert();
            out.elements.push_back({Kind::Set, 0, static_cast<uint32_t>(out.sets.size())});
            out.sets.push_back(set);
        } else {
            out.elements.push_back({Kind::Literal, static_cast<unsigned char>(c), 0});
            ++i;
        }
    }
    return out;
}

bool MatchesOne(const Pattern& p, const Element& e, unsigned char c) {
    switch (e.kind) {
    case Kind::Literal: return e.literal == c;
    case Kind::Any: return true;
    case Kind::Set: return p.sets[e.set].Has(c);
    case Kind::Star: break;
    }
    return false;
}

bool HasWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?#[") != std::string_view::npos;
}

} // namespace

// Every element but "*" takes exactly one character, so a greedy walk that remembers only the
// last "*" is enough: when a later element fails, that star takes one more character and the walk
// resumes behind it. Earlier stars never need to be revisited, because whatever the last star
// can absorb covers every choice they could make. The cost is at most text length times
// pattern length, whatever the number of stars.
bool MatchesPattern(std::string_view text, std::string_view pattern) {
    if (!HasWildcards(pattern)) return text == pattern;

    const Pattern p = Compile(pattern);
    const size_t count = p.elements.size();
    size_t t = 0;
    size_t e = 0;
    size_t resumeElement = SIZE_MAX;  // element behind the last star met
    size_t resumeText = 0;            // where the characters that star takes end

    while (t < text.size()) {
        if (e < count) {
            const Element& element = p.elements[e];
            if (element.kind == Kind::Star) {
                resumeElement = ++e;
                resumeText = t;
                continue;
            }
            if (MatchesOne(p, element, static_cast<unsigned char>(text[t]))) {
                ++t;
                ++e;
                continue;
            }
        }
        if (resumeElement == SIZE_MAX) return false;
        e = resumeElement;
        t = ++resumeText;
    }
    // The text is used up: only a star may be left.
    while (e < count && p.elements[e].kind == Kind::Star) ++e;
    return e == count;
}

} // namespace nudge

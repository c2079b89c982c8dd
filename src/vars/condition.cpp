#include "vars/condition.h"

#include <string>
#include <string_view>

#include "core/text.h"
#include "core/wildcard.h"
#include "vars/params.h"

namespace nudge {
namespace {

enum class Operator { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Matches };

struct FoundOperator {
    Operator op;
    size_t position;  // first character of the operator
    size_t length;    // 1 or 2
};

// The operator is the first "=", else the first "<", else the first ">", else the first "#";
// a neighbouring "<" or ">" widens it to "<=", ">=" or "<>". So "a<b=c" compares "a<b" with
// "c", and a "#" only counts in a text without any of the other operators.
bool FindOperator(std::string_view text, FoundOperator& out) {
    size_t at = text.find('=');
    if (at != std::string_view::npos) {
        if (at > 0 && (text[at - 1] == '<' || text[at - 1] == '>')) {
            const bool less = text[at - 1] == '<';
            out = {less ? Operator::LessOrEqual : Operator::GreaterOrEqual, at - 1, 2};
        } else {
            out = {Operator::Equal, at, 1};
        }
        return true;
    }
    at = text.find('<');
    if (at != std::string_view::npos) {
        if (at + 1 < text.size() && text[at + 1] == '>') {
            out = {Operator::NotEqual, at, 2};
        } else {
            out = {Operator::Less, at, 1};
        }
        return true;
    }
    at = text.find('>');
    if (at != std::string_view::npos) {
        out = {Operator::Greater, at, 1};
        return true;
    }
    at = text.find('#');
    if (at != std::string_view::npos) {
        out = {Operator::Matches, at, 1};
        return true;
    }
    return false;
}

// Trimmed first, then upper-cased, then one pair of enclosing double quotes removed, so quotes
// keep spaces at the ends of an operand.
std::string Operand(std::string_view text) { return StripEnclosingQuotes(UpperCase(Trim(text))); }

} // namespace

bool TestCondition(std::string_view text) {
    FoundOperator found{};
    if (!FindOperator(text, found)) return false;

    const std::string left = Operand(text.substr(0, found.position));
    const std::string right = Operand(text.substr(found.position + found.length));
    if (found.op == Operator::Matches) return MatchesPattern(left, right);

    // string_view comparison orders characters as unsigned bytes, which is the order of the
    // character codes: "\xC4" (an upper-case A with umlaut) sorts after "Z", "10" before "9".
    const int order = std::string_view(left).compare(right);
    switch (found.op) {
    case Operator::Equal: return order == 0;
    case Operator::NotEqual: return order != 0;
    case Operator::Less: return order < 0;
    case Operator::LessOrEqual: return order <= 0;
    case Operator::Greater: return order > 0;
    case Operator::GreaterOrEqual: return order >= 0;
    case Operator::Matches: break;
    }
    return false;
}

} // namespace nudge

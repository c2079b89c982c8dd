#include "vars/params.h"

#include <algorithm>
#include <climits>

#include "core/text.h"

namespace nudge {
namespace {

constexpr char kOptionBar = '|';
constexpr char kValueQuote = '\'';
constexpr char kDoubleQuote = '"';

// Cuts text at [at, at + width): returns what follows, text keeps what precedes.
std::string CutTail(std::string& text, size_t at, size_t width) {
    std::string tail = text.substr(at + width);
    text.resize(at);
    return tail;
}

} // namespace

std::string TakeResultVariable(std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        std::string name;
        name.swap(text);
        return name;
    }
    std::string name = text.substr(0, equals);
    text.erase(0, equals + 1);
    return name;
}

std::string TakeOptions(std::string& text) {
    const size_t first = text.find(kOptionBar);
    if (first == std::string::npos) return {};

    size_t bar = first;
    if (text.find(kOptionBar, first + 1) != std::string::npos) {
        // Several bars: pair the value quotes from the right end so that a "|" inside an
        // option value is skipped. An unpaired quote leaves the first bar as the separator.
        bool insideQuotes = false;
        for (size_t i = text.size() - 1; i > first; --i) {
            if (text[i] == kValueQuote) {
                insideQuotes = !insideQuotes;
            } else if (text[i] == kOptionBar && !insideQuotes) {
                bar = i;
                break;
            }
        }
    }
    return CutTail(text, bar, 1);
}

bool NextOption(const std::string& options, int& position, Option& out) {
    // Positions are kept in an int by the callers; a longer options text is only walked as far
    // as an int can count, so no position arithmetic below can overflow.
    const size_t length = std::min(options.size(), static_cast<size_t>(INT_MAX - 1));
    if (position < 0 || static_cast<size_t>(position) >= length) {
        position = -1;
        return false;
    }

    const size_t letterIndex = static_cast<size_t>(position); // 0-based index of the next letter
    ++position;
    out.letter = UpperChar(options[letterIndex]);
    out.value.clear();

    const size_t quoteIndex = letterIndex + 1;
    if (quoteIndex < length && options[quoteIndex] == kValueQuote) {
        const size_t valueStart = quoteIndex + 1;
        size_t closing = options.find(kValueQuote, valueStart);
        if (closing == std::string::npos || closing >= length) {
            out.value = options.substr(valueStart, length - valueStart);
            position = static_cast<int>(length) + 1; // past the end
        } else {
            out.value = options.substr(valueStart, closing - valueStart);
            position = static_cast<int>(closing) + 1; // on the closing quote, counted from 1
        }
    }
    return true;
}

bool HasOption(std::string_view options, char letter) {
    return options.find(letter) != std::string_view::npos;
}

uint32_t OptionLetters(std::string_view options) {
    uint32_t letters = 0;
    for (const char c : options) {
        if (c >= 'A' && c <= 'Z') letters |= 1u << (c - 'A');
    }
    return letters;
}

std::string TakeField(std::string& text, std::string_view separator) {
    if (separator.empty()) return {};
    const size_t at = text.find(separator);
    if (at == std::string::npos) return {};
    std::string field = text.substr(0, at);
    text.erase(0, at + separator.size());
    return field;
}

std::string SplitAtSeparator(std::string& text, std::string_view separator) {
    if (separator.empty()) return {};
    const size_t at = text.find(separator);
    if (at == std::string::npos) return {};
    return CutTail(text, at, separator.size());
}

std::string SplitAtSeparatorQuoted(std::string& text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return {};

    const size_t quote = text.find(kDoubleQuote);
    if (quote == std::string::npos || quote > at) return CutTail(text, at, 1);

    // A quoted part starts before the first separator: the split point is the first separator
    // after the quotes have closed again.
    bool insideQuotes = true;
    for (size_t i = quote + 1; i < text.size(); ++i) {
        if (text[i] == kDoubleQuote) {
            insideQuotes = !insideQuotes;
        } else if (text[i] == separator && !insideQuotes) {
            return CutTail(text, i, 1);
        }
    }
    return {};
}

std::string TakeQuotedField(std::string& text, char separator) {
    bool outsideQuotes = true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kDoubleQuote) {
            outsideQuotes = !outsideQuotes;
        } else if (text[i] == separator && outsideQuotes) {
            std::string field = StripEnclosingQuotes(std::string_view(text).substr(0, i));
            text = StripEnclosingQuotes(std::string_view(text).substr(i + 1));
            return field;
        }
    }
    text = StripEnclosingQuotes(text);
    return {};
}

std::string StripEnclosingQuotes(std::string_view text) {
    if (text.size() >= 2 && text.front() == kDoubleQuote && text.back() == kDoubleQuote) {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text);
}

size_t CountOccurrences(std::string_view text, std::string_view find) {
    if (find.empty()) return 0;
    size_t count = 0;
    for (size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, at + find.size())) ++count;
    return count;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    if (find.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out.append(replacement);
        from = at + find.size();
    }
    out.append(text, from, std::string_view::npos);
    return out;
}

} // namespace nudge

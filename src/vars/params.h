// Cutting a statement's parameter text into its pieces.
//
// A parameter text has the layout
//     [result variable "="] field "|" field "|" ... "|" options
// and every command handler takes it apart with the operations below. They are plain text
// operations on Windows-1252 bytes: no trimming, no escape character, separators and quote
// characters matched byte for byte. Operations named Take... / Split... change the text the
// caller passes in and hand back the piece they cut off.
//
// Two quote characters have different roles: "'" encloses option values (and hides a "|"
// inside them from TakeOptions), '"' encloses program paths and command-line words in the
// quote-aware splits and is an ordinary character everywhere else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nudge {

// Name before the first "="; the text becomes everything after it. Without "=" the whole text
// is the name and the text becomes empty. The name is returned untrimmed.
std::string TakeResultVariable(std::string& text);

// Options part: everything behind the separating "|", the text becomes everything before it.
// With a single "|" that bar separates. With more bars, the text is scanned from its right end
// with "'" toggling an inside-quotes state, and the first bar met outside quotes separates; if
// the quotes do not pair up, the first bar separates. Without "|" the options are empty and
// the text is unchanged.
std::string TakeOptions(std::string& text);

struct Option {
    char letter = 0;     // upper-cased; any character counts as a letter
    std::string value;   // text between the quotes after the letter, empty without quotes
};

// Walks an options part letter by letter. The caller starts with position 0 and calls until the
// answer is false; the position is then -1. The position counts characters from 1: after a
// letter without value it is the letter's position, after a quoted value the position of the
// closing quote, and past the end when the closing quote is missing. A negative position
// (a finished walk) answers false again.
bool NextOption(const std::string& options, int& position, Option& out);

// True when the letter occurs anywhere in the options, a quoted value included. Case-sensitive.
bool HasOption(std::string_view options, char letter);

// The upper-case letters A to Z that occur anywhere in the options, one bit each (bit 0: A),
// for a caller that asks HasOption for many letters of the same options.
uint32_t OptionLetters(std::string_view options);
inline bool HasOptionLetter(uint32_t letters, char letter) { return (letters >> (letter - 'A')) & 1u; }

// Field before the first separator; the text becomes everything after it. Without the
// separator the field is empty and the text is unchanged, so the last piece of a run of
// TakeField calls always stays in the text. An empty separator is never found.
std::string TakeField(std::string& text, std::string_view separator);

// Tail after the first separator; the text becomes everything before it. Without the separator
// (or with an empty one) the tail is empty and the text is unchanged.
std::string SplitAtSeparator(std::string& text, std::string_view separator);

// As SplitAtSeparator, but a separator between double quotes does not count when a double
// quote stands before the first separator. The quotes stay in both parts. While quotes are
// being paired a double quote is always a quote mark, so '"' as separator never splits there.
std::string SplitAtSeparatorQuoted(std::string& text, char separator);

// Command-line word: the field runs up to the first separator outside double quotes and the
// text becomes everything after it; both then lose one pair of enclosing double quotes.
// Without such a separator the field is empty and the text only loses its enclosing quotes.
// A double quote is always a quote mark, so '"' as separator is never found.
std::string TakeQuotedField(std::string& text, char separator);

// Removes one pair of double quotes when the text has two or more characters and both its
// first and last character are double quotes; any other text comes back unchanged.
std::string StripEnclosingQuotes(std::string_view text);

// Replaces every occurrence of find, searched left to right without overlaps and
// case-sensitively. An empty find leaves the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
// How many times ReplaceAll would replace `find`; lets a caller know the result's length
// before building it.
size_t CountOccurrences(std::string_view text, std::string_view find);

} // namespace nudge

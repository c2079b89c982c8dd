// The expression evaluator. An expression is computed by rewriting its text: character literals
// become their codes, every parenthesis group (with its function name) becomes its value written
// back into the text, and what is left is split at the first occurrence of the weakest operator,
// each side being evaluated by the same procedure again.
//
// How the work is kept bounded for arbitrary script text:
// - The right side of a split is never a native recursive call. The split is remembered on an
//   explicit stack (left value, operator, pixel mark) and the loop goes on with the right text;
//   the values are combined when the chain ends. A chain of 15 000 operators therefore costs heap
//   memory, not native stack.
// - The left side of a split holds only operators that bind more strongly than the one split at,
//   so its recursion is at most as deep as there are operator kinds; a parenthesis group adds one
//   level (its inner text holds no parentheses). Only texts with stray ")" can reach further;
//   a part of the text that would be evaluated deeper than kMaxDepth calls counts as 0.
// - Parenthesis groups are resolved in one left-to-right pass with a stack of open positions,
//   which is the same as repeatedly resolving the first ")" with the nearest "(" before it.
//   The pass stops at a stray ")" and copies the rest; only texts that alternate groups and
//   stray ")" many times are copied again and again (30 000 such characters take about 40 ms).
// - The operator search remembers, per operator character, where it was found; a continuation
//   only moves the start of the text to the right, so each character is scanned about once per
//   text instead of once per split.
// - The right text of a "-" split is the negated text: the "-" is written into the text itself
//   (over the operator or a space before the right text), so no copies are made.
#include "vars/evaluate.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime.h"
#include "core/text.h"
#include "services/units.h"
#include "vars/condition.h"
#include "vars/format.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"

namespace nudge {
namespace {

constexpr double kRadiansPerDegree = 0.017453292;

// Native recursion depth at which a part of the text is given up and counts as 0. Expressions
// stay far below it (fuzzing arbitrary texts reached 9 levels); one level takes at most about
// 1 KB of stack, so the limit keeps the evaluator within about 100 KB.
constexpr int kMaxDepth = 100;

// The operator characters in the order they are tried, weakest binding first, followed by the two
// parentheses; the position of a character in this list is its slot.
constexpr char kSlotChars[] = "_&:<>=+-*\xB0\\/^!()";
constexpr int kOperatorCount = 14;
constexpr int kOpenSlot = kOperatorCount;
constexpr int kCloseSlot = kOperatorCount + 1;
constexpr int kSlotCount = kOperatorCount + 2;
constexpr int kPlusSlot = 6;
constexpr int kMinusSlot = 7;

constexpr std::array<int8_t, 256> MakeSlotTable() {
    std::array<int8_t, 256> slots{};
    slots.fill(-1);
    for (int i = 0; i < kSlotCount; ++i) slots[static_cast<unsigned char>(kSlotChars[i])] = static_cast<int8_t>(i);
    return slots;
}
constexpr std::array<int8_t, 256> kSlotOf = MakeSlotTable();

bool IsOperator(char c) {
    const int slot = kSlotOf[static_cast<unsigned char>(c)];
    return slot >= 0 && slot < kOperatorCount;
}

enum class Op : uint8_t {
    // One per operator character, in the order of kSlotChars.
    Xor, And, Or, Less, Greater, Equal, Plus, Minus, Times, Mod, IntDivide, Divide, Power, Differs,
    // "<" and ">" followed by a second character.
    LessGreater, LessEqual, GreaterEqual,
};

// Rounds to the nearest whole number, halves to the even neighbour, and checks the range.
bool RoundHalfEven(double value, double low, double high, double& out) {
    const double down = std::floor(value);
    const double fraction = value - down;
    double rounded = down;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0)) rounded = down + 1.0;
    if (!(rounded >= low && rounded <= high)) return false;
    out = rounded;
    return true;
}

bool ToInt32(double value, int32_t& out) {
    double rounded = 0;
    if (!RoundHalfEven(value, -2147483648.0, 2147483647.0, rounded)) return false;
    out = static_cast<int32_t>(rounded);
    return true;
}

bool ToInt16(double value, int32_t& out) {
    double rounded = 0;
    if (!RoundHalfEven(value, -32768.0, 32767.0, rounded)) return false;
    out = static_cast<int32_t>(rounded);
    return true;
}

double Truth(bool value) { return value ? -1.0 : 0.0; }

// The operator table. A failure (a value outside the 32-bit range, an overflow) gives 0; the
// caller turns infinities and NaN into 0 as well.
double Combine(Op op, double l, double r) {
    switch (op) {
    case Op::Xor:
    case Op::And:
    case Op::Or:
    case Op::Mod:
    case Op::IntDivide: {
        int32_t a = 0;
        int32_t b = 0;
        if (!ToInt32(l, a) || !ToInt32(r, b)) return 0.0;
        switch (op) {
        case Op::Xor: return static_cast<double>(a ^ b);
        case Op::And: return static_cast<double>(a & b);
        case Op::Or: return static_cast<double>(a | b);
        case Op::Mod:
            // x mod -1 is 0 for every x; testing it first also keeps INT32_MIN % -1 away.
            if (b == 0 || b == -1) return 0.0;
            return static_cast<double>(a % b);
        default:
            if (b == 0) return 0.0;
            // The 32-bit quotient of INT32_MIN / -1 overflows.
            if (a == INT32_MIN && b == -1) return 0.0;
            return static_cast<double>(a / b);
        }
    }
    case Op::Less: return Truth(l < r);
    case Op::Greater: return Truth(l > r);
    case Op::Equal: return Truth(l == r);
    case Op::Differs:
    case Op::LessGreater: return Truth(l != r);
    case Op::LessEqual: return Truth(l <= r);
    case Op::GreaterEqual: return Truth(l >= r);
    case Op::Plus:
    case Op::Minus: return l + r;
    case Op::Times: return l * r;
    case Op::Divide: return r == 0.0 ? 0.0 : l / r;
    case Op::Power: return std::pow(l, r);
    }
    return 0.0;
}

// The last five characters are "pixel" in any case.
bool EndsWithPixel(const char* begin, const char* end) {
    if (end - begin < 5) return false;
    const char* tail = end - 5;
    static constexpr char kWord[] = "pixel";
    for (int i = 0; i < 5; ++i) {
        if ((tail[i] | 0x20) != kWord[i]) return false;
    }
    return true;
}

// Character literals: each '"' starts a literal that runs to the next '"' (or the end); the
// literal becomes its code with one leading space. The code is made of the first three
// characters, upper-cased: c1, c1*256+c2 or (c1*256+c2)*256+c3; an empty literal is 0.
std::string ReplaceLiterals(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('"', pos);
        if (open == std::string_view::npos) {
            out.append(text, pos);
            break;
        }
        out.append(text, pos, open - pos);
        const size_t close = text.find('"', open + 1);
        const size_t literalEnd = close == std::string_view::npos ? text.size() : close;
        uint32_t code = 0;
        for (size_t i = open + 1; i < literalEnd && i < open + 4; ++i) {
            code = code * 256 + static_cast<unsigned char>(UpperChar(text[i]));
        }
        out += ' ';
        out += std::to_string(code);
        pos = close == std::string_view::npos ? text.size() : close + 1;
    }
    return out;
}

// Where characters were last found in one text. Valid as long as the searches of that text only
// move their start to the right and their end to the left, and the text behind the start does
// not change. The first search goes through the text once for all characters (cheap for the short
// texts that are the rule); a character found before a later start is searched again from there.
class Finder {
public:
    void Reset() { filled_ = false; }

    // The first occurrence of the slot's character in [from, end), or end.
    const char* Find(int slot, const char* from, const char* end) {
        if (!filled_) Fill(from, end);
        const char* at = found_[static_cast<size_t>(slot)];
        if (at < from) {
            const void* hit = std::memchr(from, kSlotChars[slot], static_cast<size_t>(end - from));
            at = hit != nullptr ? static_cast<const char*>(hit) : end;
            found_[static_cast<size_t>(slot)] = at;
        }
        return at < end ? at : end;
    }

private:
    void Fill(const char* from, const char* end) {
        found_.fill(end);
        int missing = kSlotCount;
        for (const char* p = from; p < end && missing > 0; ++p) {
            const int slot = kSlotOf[static_cast<unsigned char>(*p)];
            if (slot >= 0 && found_[static_cast<size_t>(slot)] == end) {
                found_[static_cast<size_t>(slot)] = p;
                --missing;
            }
        }
        filled_ = true;
    }

    // Written by Fill before any read; left uninitialised because a Finder is made for every
    // evaluated text.
    std::array<const char*, kSlotCount> found_;
    bool filled_ = false;
};

struct Pending {
    double left;
    Op op;
    bool pixel;
};

// The splits waiting for their right value, shared by all levels of one evaluation (each level
// only pops what it pushed). Short chains need no heap memory.
class PendingStack {
public:
    size_t Size() const { return size_; }
    void Push(const Pending& entry) {
        if (size_ == capacity_) Grow();
        data_[size_++] = entry;
    }
    Pending Pop() { return data_[--size_]; }

private:
    void Grow() {
        auto bigger = std::make_unique_for_overwrite<Pending[]>(capacity_ * 2);
        std::copy(data_, data_ + size_, bigger.get());
        heap_ = std::move(bigger);
        data_ = heap_.get();
        capacity_ *= 2;
    }

    static constexpr size_t kInline = 16;
    Pending inline_[kInline];
    std::unique_ptr<Pending[]> heap_;
    Pending* data_ = inline_;
    size_t size_ = 0;
    size_t capacity_ = kInline;
};

enum class Function : uint8_t {
    None, Rgb, Sin, Cos, Tan, Asn, Acs, Atn, Sqr, Log, Exp, Sgn, Dec, Int, Fix, Frc, Not, Rnd, Abs,
    Len, Asc, Dat, Tim,
};

Function LookUpFunction(const char* name) {
    char upper[3] = {UpperChar(name[0]), UpperChar(name[1]), UpperChar(name[2])};
    static constexpr struct {
        char name[4];
        Function function;
    } kFunctions[] = {
        {"RGB", Function::Rgb}, {"SIN", Function::Sin}, {"COS", Function::Cos},
        {"TAN", Function::Tan}, {"ASN", Function::Asn}, {"ACS", Function::Acs},
        {"ATN", Function::Atn}, {"SQR", Function::Sqr}, {"LOG", Function::Log},
        {"EXP", Function::Exp}, {"SGN", Function::Sgn}, {"DEC", Function::Dec},
        {"INT", Function::Int}, {"FIX", Function::Fix}, {"FRC", Function::Frc},
        {"NOT", Function::Not}, {"RND", Function::Rnd}, {"ABS", Function::Abs},
        {"LEN", Function::Len}, {"ASC", Function::Asc}, {"DAT", Function::Dat},
        {"TIM", Function::Tim},
    };
    for (const auto& entry : kFunctions) {
        if (std::memcmp(entry.name, upper, 3) == 0) return entry.function;
    }
    return Function::None;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

class Evaluator {
public:
    explicit Evaluator(Runtime& rt) : rt_(rt), locale_(rt.locale) {}

    // Evaluates the text [begin, end), which this call may change in place. pixelGiven: -1 when
    // the empty check and the pixel unit are still to be done, else whether the unit was found.
    double Region(char* begin, char* end, int depth, int pixelGiven);

private:
    // Kept out of line so that their locals do not enlarge every level of Region.
    [[gnu::noinline]] void ResolveParentheses(const char* begin, const char* end, std::string& out, int depth);
    [[gnu::noinline]] double ApplyFunction(Function function, char* begin, char* end, int depth);
    [[gnu::noinline]] double Rgb(char* begin, char* end, int depth);
    double ReadNumber(const char* begin, const char* end, bool& exact) const;
    double Finish(double value, bool pixel);
    double RoundTo15Decimals(double value) const;
    void AppendValue(std::string& out, double value) const;
    bool IsDecimalMark(char c) const {
        const char separator = locale_.decimalSeparator;
        return (c == separator && (c == ',' || c == '.')) || (c == '.' && separator == ',');
    }

    Runtime& rt_;
    const Locale& locale_;
    PendingStack pending_;
};

double Evaluator::Region(char* begin, char* end, int depth, int pixelGiven) {
    if (depth > kMaxDepth) return 0.0;
    const size_t base = pending_.Size();
    std::string own;  // the text after parentheses were resolved
    Finder finder;
    finder.Reset();
    double value = 0.0;

    for (;;) {
        bool pixel;
        if (pixelGiven < 0) {
            const char* first = begin;
            while (first < end && *first == ' ') ++first;
            if (first == end) break;  // 0, without pixel unit or rounding
            pixel = EndsWithPixel(begin, end);
            if (pixel) end -= 5;
        } else {
            pixel = pixelGiven != 0;
            pixelGiven = -1;
        }

        const char* close = finder.Find(kCloseSlot, begin, end);
        if (close != end && finder.Find(kOpenSlot, begin, end) < close) {
            std::string next;
            ResolveParentheses(begin, end, next, depth);
            own.swap(next);
            begin = own.data();
            end = begin + own.size();
            finder.Reset();
        }

        while (begin < end && *begin == ' ') ++begin;
        while (end > begin && end[-1] == ' ') --end;
        if (end - begin >= 2 && begin[0] == '-' && begin[1] == '-') begin += 2;

        char* at = nullptr;
        int index = 0;
        if (end - begin >= 2) {
            for (; index < kOperatorCount; ++index) {
                const char* found = finder.Find(index, begin + 1, end);
                if (found == end) continue;
                // A "+" or "-" right behind an operator is a sign; then this operator is not used.
                if ((index == kPlusSlot || index == kMinusSlot) && IsOperator(found[-1])) continue;
                at = begin + (found - begin);
                break;
            }
        }

        if (at == nullptr) {
            if (begin < end && *begin == '(') ++begin;
            bool exact = false;
            value = ReadNumber(begin, end, exact);
            if (pixel || !exact) value = Finish(value, pixel);
            break;
        }

        const double left = Region(begin, at, depth + 1, -1);
        char* right = at + 1;
        while (right < end && *right == ' ') ++right;
        Op op = static_cast<Op>(index);
        if (op == Op::Minus) {
            *--right = '-';  // the operator itself or a space before the right text
        } else if (op == Op::Less && right < end && (*right == '>' || *right == '=')) {
            op = *right == '>' ? Op::LessGreater : Op::LessEqual;
            ++right;
        } else if (op == Op::Greater && right < end && *right == '=') {
            op = Op::GreaterEqual;
            ++right;
        }
        pending_.Push({left, op, pixel});
        begin = right;
    }

    while (pending_.Size() > base) {
        const Pending split = pending_.Pop();
        value = Finish(Combine(split.op, split.left, value), split.pixel);
    }
    return value;
}

// One pass over the text; each ")" that has an unclosed "(" before it replaces that group (and
// its function name) by the value. The first ")" without one ends the pass and the rest of the
// text is kept as it is.
void Evaluator::ResolveParentheses(const char* begin, const char* end, std::string& out, int depth) {
    out.reserve(static_cast<size_t>(end - begin) + 16);
    std::vector<size_t> opens;
    for (const char* p = begin; p < end; ++p) {
        const char c = *p;
        if (c == '(') {
            opens.push_back(out.size());
            out += c;
        } else if (c == ')') {
            if (opens.empty()) {
                out.append(p, end);
                return;
            }
            const size_t open = opens.back();
            opens.pop_back();
            const Function function = open >= 3 ? LookUpFunction(out.data() + open - 3) : Function::None;
            const double value = ApplyFunction(function, out.data() + open + 1, out.data() + out.size(), depth);
            out.resize(function == Function::None ? open : open - 3);
            AppendValue(out, value);
        } else {
            out += c;
        }
    }
}

// The function applied to the inner text [begin, end). A failing function gives the value of the
// inner text. That value is only computed when needed: the inner text holds no parentheses, so
// evaluating it has no side effects and may come after the function has read the text.
double Evaluator::ApplyFunction(Function function, char* begin, char* end, int depth) {
    const std::string_view inner(begin, static_cast<size_t>(end - begin));
    switch (function) {
    case Function::None: return Region(begin, end, depth + 1, -1);
    case Function::Len: return static_cast<double>(inner.size());
    case Function::Asc:
        if (!inner.empty()) return static_cast<double>(static_cast<unsigned char>(inner[0]));
        return 0.0;
    case Function::Dat:
    case Function::Tim: {
        double serial = 0;
        if (ReadDate(inner, locale_, serial) && std::isfinite(serial)) {
            const double day = std::trunc(serial);
            return function == Function::Dat ? day : std::fabs(serial - day);
        }
        return Region(begin, end, depth + 1, -1);
    }
    case Function::Rgb: return Rgb(begin, end, depth);
    default: break;
    }

    const double x = Region(begin, end, depth + 1, -1);
    double result = x;
    int32_t whole = 0;
    switch (function) {
    case Function::Sin: result = std::sin(x * kRadiansPerDegree); break;
    case Function::Cos: result = std::cos(x * kRadiansPerDegree); break;
    case Function::Tan: result = std::tan(x * kRadiansPerDegree); break;
    case Function::Asn:
    case Function::Acs: {
        const double rest = 1.0 - x * x;
        if (!(rest > 0.0)) return x;  // outside (-1, 1): root of a negative number or division by 0
        const double ratio = x / std::sqrt(rest);
        result = function == Function::Asn ? std::atan(ratio) / kRadiansPerDegree
                                           : (std::atan(-ratio) + 2.0 * std::atan(1.0)) / kRadiansPerDegree;
        break;
    }
    case Function::Atn: result = std::atan(x) / kRadiansPerDegree; break;
    case Function::Sqr:
        if (x < 0.0) return x;
        result = std::sqrt(x);
        break;
    case Function::Log:
        if (x <= 0.0) return x;
        result = std::log(x);
        break;
    case Function::Exp: result = std::exp(x); break;
    case Function::Sgn: result = x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); break;
    case Function::Dec: {
        const double magnitude = std::fabs(x);
        result = (magnitude - std::floor(magnitude)) * (x < 0.0 ? -1.0 : 1.0);
        break;
    }
    case Function::Int:
        if (!ToInt32(x, whole)) return x;
        result = whole;
        break;
    case Function::Fix: result = std::trunc(x); break;
    case Function::Frc: result = std::floor(x); break;
    case Function::Not:
        if (!ToInt32(x, whole)) return x;
        result = ~whole;
        break;
    case Function::Rnd: {
        double unit = rt_.random.Next();
        if (!(unit < 1.0)) unit = std::nextafter(1.0, 0.0);
        result = x * unit;
        break;
    }
    case Function::Abs: result = std::fabs(x); break;
    default: break;
    }
    return std::isfinite(result) ? result : x;
}

// RGB: the inner text cut at ","; the first three pieces are red, green and blue, each rounded to
// a 16-bit integer, above 255 counting as 255. A negative component (or one outside the 16-bit
// range) makes the function fail.
double Evaluator::Rgb(char* begin, char* end, int depth) {
    // The pieces are evaluated in a copy, because evaluating changes the text and a failure
    // needs the value of the unchanged inner text.
    std::string pieces(begin, end);
    char* piece = pieces.data();
    char* const last = piece + pieces.size();
    double colour = 0.0;
    double weight = 1.0;
    for (int component = 0; component < 3; ++component) {
        char* pieceEnd = piece;
        while (pieceEnd < last && *pieceEnd != ',') ++pieceEnd;
        int32_t level = 0;
        if (!ToInt16(Region(piece, pieceEnd, depth + 1, -1), level) || level < 0) {
            return Region(begin, end, depth + 1, -1);
        }
        colour += weight * (level > 255 ? 255 : level);
        weight *= 256.0;
        piece = pieceEnd < last ? pieceEnd + 1 : last;
    }
    return colour;
}

// ToNumber, with a shortcut for plain numbers of up to 15 digits (optional sign, digits, one
// decimal mark): their value is exact after one division by a power of ten, and writing them
// with 15 decimals gives them back unchanged, so exact tells the caller no rounding is needed.
double Evaluator::ReadNumber(const char* begin, const char* end, bool& exact) const {
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool mark = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (++digits > 15) break;
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            if (mark) ++decimals;
        } else if (!mark && IsDecimalMark(c)) {
            mark = true;
        } else {
            break;
        }
    }
    if (p == end && digits > 0) {
        exact = true;
        if (mantissa == 0) return 0.0;
        double value = static_cast<double>(mantissa);
        if (decimals > 0) value /= kPowersOfTen[decimals];
        return negative ? -value : value;
    }
    exact = false;
    return ToNumber(std::string_view(begin, static_cast<size_t>(end - begin)), locale_);
}

// The end of every evaluation: failures become 0, the pixel unit is converted, and the value is
// rounded to 15 decimals.
double Evaluator::Finish(double value, bool pixel) {
    if (!std::isfinite(value)) return 0.0;
    if (pixel) {
        value = value * rt_.host.TwipsPerPixelX() / kTwipsPerMillimetre;
        if (!std::isfinite(value)) return 0.0;
    }
    return RoundTo15Decimals(value);
}

// Written with "0.###############" and read back. Whole numbers below 1e15 and numbers with at
// most five binary fraction digits below 1e10 have an exact decimal form of at most 15 digits and
// 15 decimals, which the writing keeps: they come back unchanged without the round trip.
double Evaluator::RoundTo15Decimals(double value) const {
    if (value == 0.0) return 0.0;  // also turns -0 into 0, as the reading does
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && value == std::floor(value)) return value;
    if (magnitude < 1e10) {
        const double scaled = value * 32.0;
        if (scaled == std::floor(scaled)) return value;
    }
    const std::string written = WriteDecimals15(value, locale_, true);
    double read = 0.0;
    if (!ParseLocaleNumber(written, locale_, read) || !std::isfinite(read)) return 0.0;
    return read;
}

// A value written back into the text with ".###############".
void Evaluator::AppendValue(std::string& out, double value) const {
    out += WriteDecimals15(value == 0.0 ? 0.0 : value, locale_, false);
}

// The expressions loops compute all the time: whole numbers of up to 15 digits joined by "+",
// "-" and "*", without spaces, signs or parentheses ("5+1", "7*2+1"). While every number and
// every partial result stays below 10^15, the general procedure computes them exactly (in
// double, with the usual precedence; a rounding to 15 decimals changes no whole number below
// 10^15), and so does this. False for any other text, and when a result grows too large.
bool EvaluateWholeNumbers(std::string_view text, double& out) {
    constexpr int64_t kLimit = 1'000'000'000'000'000;  // 10^15
    const size_t n = text.size();
    int64_t sum = 0;   // the terms finished so far
    int64_t term = 0;  // the product being built
    int64_t sign = 1;  // of that product
    bool multiplying = false;
    size_t i = 0;
    for (;;) {
        int64_t number = 0;
        const size_t start = i;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (i - start == 15) return false;
            number = number * 10 + (text[i] - '0');
        }
        if (i == start) return false;
        if (multiplying) {
            if (number != 0 && term > (kLimit - 1) / number) return false;
            term *= number;
        } else {
            term = number;
        }
        if (i == n) break;
        const char op = text[i++];
        if (op == '*') {
            multiplying = true;
            continue;
        }
        if (op != '+' && op != '-') return false;
        sum += sign * term;
        if (sum >= kLimit || sum <= -kLimit) return false;
        sign = op == '+' ? 1 : -1;
        multiplying = false;
    }
    sum += sign * term;
    if (sum >= kLimit || sum <= -kLimit) return false;
    out = static_cast<double>(sum);
    return true;
}

} // namespace

double Evaluate(Runtime& rt, std::string_view text) {
    double whole = 0;
    if (EvaluateWholeNumbers(text, whole)) return whole;
    if (text.find_first_not_of(' ') == std::string_view::npos) return 0.0;
    Evaluator evaluator(rt);
    if (text.find('"') == std::string_view::npos) {
        std::string buffer(text);
        return evaluator.Region(buffer.data(), buffer.data() + buffer.size(), 0, -1);
    }
    // The pixel unit is taken off before the literals are replaced.
    const bool pixel = EndsWithPixel(text.data(), text.data() + text.size());
    if (pixel) text.remove_suffix(5);
    std::string buffer = ReplaceLiterals(text);
    return evaluator.Region(buffer.data(), buffer.data() + buffer.size(), 0, pixel ? 1 : 0);
}

double EvaluateValue(Runtime& rt, std::string_view text, int16_t defaultValue) {
    if (text.find_first_not_of(' ') == std::string_view::npos) return defaultValue;
    if (text.front() == '"') return TestCondition(text.substr(1)) ? -1.0 : 0.0;
    return Evaluate(rt, text);
}

uint32_t ParseColour(Runtime& rt, std::string_view text) {
    static constexpr uint32_t kStandardColours[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    int64_t colour = 0;
    int32_t number = 0;
    if (!text.empty() && text.front() == '$') {
        if (ToInt32(Evaluate(rt, text.substr(1)), number)) colour = number;
    } else if (!text.empty() && (text.front() == 'W' || text.front() == 'w')) {
        if (ToInt32(Evaluate(rt, text.substr(1)), number)) colour = rt.host.SystemColour(number);
    } else if (ToInt32(Evaluate(rt, text), number) && number >= 0 && number <= 15) {
        colour = kStandardColours[number];
    }
    if (colour < 0 || colour > 0xFFFFFF) return 0;
    return static_cast<uint32_t>(colour);
}

} // namespace nudge

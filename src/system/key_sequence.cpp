#include "system/key_sequence.h"

#include <cstdint>
#include <string>

#include "core/cp1252.h"
#include "core/text.h"

namespace nudge {
namespace {

// Virtual-key codes; the platform's values (VK_...).
namespace vk {
constexpr uint16_t kCancel = 0x03;
constexpr uint16_t kBack = 0x08;
constexpr uint16_t kTab = 0x09;
constexpr uint16_t kReturn = 0x0D;
constexpr uint16_t kShift = 0x10;
constexpr uint16_t kControl = 0x11;
constexpr uint16_t kMenu = 0x12;
constexpr uint16_t kCapital = 0x14;
constexpr uint16_t kEscape = 0x1B;
constexpr uint16_t kSpace = 0x20;
constexpr uint16_t kF1 = 0x70;
} // namespace vk

struct NamedKey {
    const char* name;
    uint16_t code;
};

constexpr NamedKey kNamedKeys[] = {
    {"BACKSPACE", vk::kBack}, {"BS", vk::kBack},        {"BKSP", vk::kBack},     {"BREAK", vk::kCancel},
    {"CAPSLOCK", vk::kCapital}, {"DELETE", 0x2E},       {"DEL", 0x2E},           {"DOWN", 0x28},
    {"END", 0x23},            {"ENTER", vk::kReturn},   {"ESC", vk::kEscape},    {"HELP", 0x2F},
    {"HOME", 0x24},           {"INSERT", 0x2D},         {"INS", 0x2D},           {"LEFT", 0x25},
    {"NUMLOCK", 0x90},        {"PGDN", 0x22},           {"PGUP", 0x21},          {"PRTSC", 0x2C},
    {"RIGHT", 0x27},          {"SCROLLLOCK", 0x91},     {"TAB", vk::kTab},       {"UP", 0x26},
    {"ADD", 0x6B},            {"SUBTRACT", 0x6D},       {"MULTIPLY", 0x6A},      {"DIVIDE", 0x6F},
};

std::optional<uint16_t> NamedKeyCode(std::string_view name) {
    const std::string upper = UpperCase(name);
    for (const NamedKey& key : kNamedKeys) {
        if (upper == key.name) return key.code;
    }
    // F1 to F16.
    if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F' && upper[1] >= '1' && upper[1] <= '9') {
        int number = upper[1] - '0';
        if (upper.size() == 3) {
            if (upper[2] < '0' || upper[2] > '9') return std::nullopt;
            number = number * 10 + (upper[2] - '0');
        }
        if (number <= 16) return static_cast<uint16_t>(vk::kF1 + number - 1);
    }
    return std::nullopt;
}

// A repeat count written in digits, at most `limit`; nothing otherwise.
std::optional<size_t> RepeatCount(std::string_view digits, size_t limit) {
    if (digits.empty()) return std::nullopt;
    size_t count = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        count = count * 10 + static_cast<size_t>(c - '0');
        if (count > limit) return std::nullopt;
    }
    return count;
}

constexpr int kMaxGroupDepth = 32;

class KeyParser {
public:
    explicit KeyParser(std::string_view text) : text_(text) {}

    std::optional<std::vector<KeyEvent>> Parse() {
        if (!Items(false) || pos_ != text_.size()) return std::nullopt;
        return std::move(events_);
    }

private:
    // Items up to the end of the text, or up to the ")" that closes a group.
    bool Items(bool inGroup) {
        while (pos_ < text_.size()) {
            if (text_[pos_] == ')') return inGroup;
            if (!Item()) return false;
        }
        return !inGroup;
    }

    // Modifiers, then the one key or group they hold down.
    bool Item() {
        uint16_t pressed[3];
        size_t pressedCount = 0;
        while (pos_ < text_.size()) {
            const uint16_t modifier = ModifierOf(text_[pos_]);
            if (modifier == 0) break;
            ++pos_;
            if (Held(modifier)) continue;  // "++a" holds Shift once
            if (!Key(KeyEvent::Kind::kVirtualKey, modifier, false)) return false;
            held_[heldCount_++] = modifier;
            pressed[pressedCount++] = modifier;
        }
        if (pos_ >= text_.size()) return false;  // a modifier with nothing to hold it for
        if (!OneKeyOrGroup()) return false;
        for (size_t i = pressedCount; i-- > 0;) {
            if (!Key(KeyEvent::Kind::kVirtualKey, pressed[i], true)) return false;
            --heldCount_;
        }
        return true;
    }

    bool OneKeyOrGroup() {
        const char c = text_[pos_++];
        switch (c) {
        case '(':
            // Groups nest, but not deeper than any script needs: a text of thousands of "("
            // must not exhaust the stack.
            if (++depth_ > kMaxGroupDepth || !Items(true)) return false;
            --depth_;
            ++pos_;  // the ")"
            return true;
        case '~': return Press(KeyEvent::Kind::kVirtualKey, vk::kReturn, 1);
        // A line break types Enter: scripts of the oldest format reach here with every "~"
        // already turned into one (CR LF).
        case '\r':
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
            return Press(KeyEvent::Kind::kVirtualKey, vk::kReturn, 1);
        case '\n': return Press(KeyEvent::Kind::kVirtualKey, vk::kReturn, 1);
        case '{': return Braced();
        case '}':
        case ')': return false;
        default: return Character(c, 1);
        }
    }

    // After "{": a single character or a key name, optionally a blank and a repeat count, "}".
    bool Braced() {
        // "{}}" is the closing brace itself: a "}" right after the "{" belongs to the inside.
        const bool braceInside = pos_ < text_.size() && text_[pos_] == '}';
        const size_t close = text_.find('}', braceInside ? pos_ + 1 : pos_);
        if (close == std::string_view::npos) return false;
        const std::string_view inside = text_.substr(pos_, close - pos_);
        pos_ = close + 1;
        if (inside.empty()) return false;
        std::string_view name = inside;
        size_t count = 1;
        const size_t blank = inside.rfind(' ');
        if (inside.size() > 1 && blank != std::string_view::npos && blank > 0) {
            const auto repeat = RepeatCount(inside.substr(blank + 1), kMaxKeyEvents);
            if (!repeat) return false;
            count = *repeat;
            name = inside.substr(0, blank);
        }
        if (name.size() == 1) return Character(name[0], count);
        const auto code = NamedKeyCode(name);
        if (!code) return false;
        return Press(KeyEvent::Kind::kVirtualKey, *code, count);
    }

    // A character typed as itself; while a modifier is held, pressed as its key instead, so
    // that "^a" is Ctrl+A and not a typed "a" beside a held Ctrl.
    bool Character(char c, size_t count) {
        const auto codePoint = static_cast<uint16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c)));
        if (heldCount_ == 0) return Press(KeyEvent::Kind::kCharacter, codePoint, count);
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9')) {
            return Press(KeyEvent::Kind::kVirtualKey, static_cast<uint16_t>(upper), count);
        }
        if (c == ' ') return Press(KeyEvent::Kind::kVirtualKey, vk::kSpace, count);
        return Press(KeyEvent::Kind::kCharacterKey, codePoint, count);
    }

    // `count` times down and up.
    bool Press(KeyEvent::Kind kind, uint16_t code, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (!Key(kind, code, false) || !Key(kind, code, true)) return false;
        }
        return true;
    }

    bool Key(KeyEvent::Kind kind, uint16_t code, bool up) {
        if (events_.size() >= kMaxKeyEvents) return false;
        events_.push_back({kind, code, up});
        return true;
    }

    static uint16_t ModifierOf(char c) {
        switch (c) {
        case '+': return vk::kShift;
        case '^': return vk::kControl;
        case '%': return vk::kMenu;
        default: return 0;
        }
    }

    bool Held(uint16_t modifier) const {
        for (size_t i = 0; i < heldCount_; ++i) {
            if (held_[i] == modifier) return true;
        }
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::vector<KeyEvent> events_;
    // The modifiers held at this point, outermost first; each of the three at most once.
    uint16_t held_[3] = {};
    size_t heldCount_ = 0;
    int depth_ = 0;
};

} // namespace

std::optional<std::vector<KeyEvent>> ParseKeySequence(std::string_view text) { return KeyParser(text).Parse(); }

} // namespace nudge

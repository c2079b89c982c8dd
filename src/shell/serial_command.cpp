/*
 * Carries out command 46, whose text is "variable=options". SerialCommand splits the text at "=",
 * ParseSerialOptions turns the option letters into a SerialRequest, and the port is opened through
 * the host with that request's number and speed. Any text is written next, after the modem escape
 * when asked for, and then ReadSerial fills the variable from the same port. The port is owned by
 * a unique_ptr local to SerialCommand, so it is closed on every return from that function.
 */
#include "shell/serial_command.h"

#include <cmath>
#include <memory>

#include "core/execute.h"
#include "core/host.h"
#include "core/runtime.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

// Used for both pauses, before and after "+++", in SerialCommand.
constexpr uint32_t kEscapePauseMs = 1000;

// Only a whole number 1..255 names a port: the value goes into a device name, and anything else
// there ("PUTER.TXT") would name a file.
int PortNumberOf(const std::string& value) {
    // The length limit keeps stoi within int range. "007" gives 7, while "256" and "0" pass the
    // digit test but fail the range test and give 0. "-1" and "1a" are stopped by the digit test.
    if (value.empty() || value.size() > 3 || value.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int number = std::stoi(value);
    return number >= 1 && number <= 255 ? number : 0;
}

uint32_t BaudRateOf(const std::string& value) {
    const double number = LeadingNumber(value);
    // Written as !(number >= 1) so that a NaN is refused as well. A fraction is cut off: "1200.9"
    // gives 1200.
    if (!(number >= 1) || number > 4294967295.0) return 0;
    return static_cast<uint32_t>(number);
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

Flow SerialCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string variable = ctx.text;
    // Afterwards `variable` holds the part before "=" and `options` the part after it.
    const std::string options = SplitAtSeparator(variable, "=");
    const SerialRequest request = ParseSerialOptions(rt, options);

    // The port is closed when this command ends, whatever happens in it, so that no later
    // command finds it open with this one's settings.
    std::unique_ptr<SerialPort> port;
    // A port number of 0 leaves `port` empty, so it takes the same failure path as an open that
    // fails.
    if (request.port != 0) port = rt.host.SerialPorts().Open(request.port, request.baudRate);
    if (!port) {
        if (rt.values.errorMessages) {
            rt.Message("Fehler beim \xD6" "ffnen vom COM" + request.portName + ":!", "", mb::kOk | mb::kIconStop);
            rt.values.abort = true;
        }
        // A receive request still empties its variable on failure, so no earlier value is left
        // there to be read as an answer.
        if (request.receive) SetVariable(rt, variable, std::string());
        return Flow::Next;
    }
    if (!request.text.empty()) {
        std::string text = request.text;
        if (request.lineEnd) text += "\r\n";
        if (request.modemEscape) {
            rt.host.SerialPorts().Pause(kEscapePauseMs);
            port->Write("+++");
            rt.host.SerialPorts().Pause(kEscapePauseMs);
        }
        port->Write(text);
    }
    if (request.receive) {
        // The read starts only after the text has been written, so the answer to that text is what
        // gets collected.
        SetVariable(rt, variable, ReadSerial(rt, *port, request.count, request.expected, request.seconds));
    }
    return Flow::Next;
}

} // namespace

SerialRequest ParseSerialOptions(Runtime& rt, const std::string& options) {
    SerialRequest request;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'C':
            request.portName = option.value;
            request.port = PortNumberOf(option.value);
            break;
        case 'B': request.baudRate = BaudRateOf(option.value); break;
        case 'T': request.text = option.value; break;
        case 'R': request.lineEnd = true; break;
        case 'M': request.modemEscape = true; break;
        // E, W and A each overwrite `count` and `receive`, so the last of them in the options
        // wins. "A5" then "E" reads to a line end, and "E" then "A0" reads nothing.
        case 'E':
            request.receive = true;
            request.count = 0;
            break;
        case 'W':
            request.receive = true;
            request.count = 0;
            request.expected = option.value;
            break;
        case 'A': {
            // An expression whose value does not round into int32 counts as 0, which turns
            // receiving off.
            const std::optional<int32_t> count = RoundToInt32(Evaluate(rt, option.value));
            request.count = count.value_or(0);
            request.receive = request.count != 0;
            break;
        }
        case 'O': request.seconds = Evaluate(rt, option.value); break;
        default: break;
        }
    }
    return request;
}

std::string ReadSerial(Runtime& rt, SerialPort& port, int32_t count, const std::string& expected, double seconds) {
    std::string result;
    const uint64_t start = rt.host.TickMs();
    // A NaN, an infinite or a non-positive number of seconds means no limit. fmin caps the value
    // at 1e12 seconds, so the product with 1000 fits llround.
    const bool limited = seconds > 0 && std::isfinite(seconds);
    const uint64_t limitMs = limited ? static_cast<uint64_t>(std::llround(std::fmin(seconds, 1e12) * 1000)) : 0;
    for (;;) {
        // Window messages run every few milliseconds, not after every byte: a steady stream of
        // bytes is read at the port's speed, and event handlers still run while it lasts.
        PumpIfDue(rt);
        if (rt.values.abort) return result;
        // A timeout throws away the bytes that arrived before it.
        if (limited && rt.host.TickMs() - start > limitMs) return {};
        const std::optional<unsigned char> byte = port.ReadByte();
        // No byte waiting: the loop polls again and pumps messages when due.
        if (!byte) continue;
        result.push_back(static_cast<char>(*byte));
        // The count is tested before `expected`. With count 3 and expected "OK", the read stops
        // after 3 characters.
        if (count > 0 && result.size() >= static_cast<size_t>(count)) return result;
        // With `expected`, CR and LF stay in the answer. Without it, "OK\r\n" is returned as "OK".
        if (!expected.empty()) {
            if (EndsWith(result, expected)) return result;
        } else if (result.back() == '\n') {
            result.pop_back();
            if (!result.empty() && result.back() == '\r') result.pop_back();
            return result;
        }
    }
}

void RegisterSerialCommand(CommandTable& table) { table.Register(46, &SerialCommand); }

} // namespace nudge

// Command 46: talks to a device on a serial port (typically a modem). "Variable=options": the
// port is opened, a text sent, an answer read into the variable, and the port closed again.
#pragma once

#include <cstdint>
#include <string>

#include "core/command_table.h"

namespace nudge {

class Runtime;
class SerialPort;

// What one command 46 asks for, from its option letters (either case).
struct SerialRequest {
    std::string portName = "1";   // C: the value as written, for the failure message
    int port = 1;                 // the port number; 0 when the value is no number 1..255
    uint32_t baudRate = 9600;     // B: the leading number of its value; 0 keeps the speed
    std::string text;             // T: sent when not empty
    bool lineEnd = false;         // R: CR LF appended to the text
    bool modemEscape = false;     // M: pause, "+++", pause before the text
    bool receive = false;         // E, W or A (not A'0') written last: something is read
    int32_t count = 0;            // A: at most this many characters (0: no count)
    std::string expected;         // W: read until the answer ends with it
    double seconds = 0;           // O: time limit of the read; 0 (or less) means none
};

SerialRequest ParseSerialOptions(Runtime& rt, const std::string& options);

// Reads from `port` until the answer is complete: `count` characters (when above 0), the answer
// ending with `expected` (when not empty), or else a line feed (taken off with a carriage return
// before it). Window messages run as the loop goes, so event handlers can run; the run's abort
// flag ends the read with what has arrived, and the time limit (when above 0) with nothing.
std::string ReadSerial(Runtime& rt, SerialPort& port, int32_t count, const std::string& expected, double seconds);

void RegisterSerialCommand(CommandTable& table);

} // namespace nudge

// Waiting (command 31) and interval jumps: a waiting run returns to the message loop, and the
// wait timer resumes it when its pause has passed or its condition holds; the interval timer
// runs the label of an interval jump as an event handler whenever the jump's condition holds.
#pragma once

#include <string>

#include "core/command_table.h"

namespace nudge {

class Runtime;

// Longest pause of a wait, in seconds: the wait timer takes at most 65 535 milliseconds.
inline constexpr double kMaxPauseSeconds = 65;
// Longest interval of the interval timer; longer requests are cut to it.
inline constexpr int kMaxIntervalMs = 65535;

// Command 31.
void RegisterWaitCommands(CommandTable& table);

// True when one of the wait options of the (raw) text holds; the text is expanded first. A
// date option that holds also sets the abort flag.
bool TestWaitCondition(Runtime& rt, const std::string& text);

// Tick of the wait timer: when the pause has passed or the wait's condition holds, switches
// the timer off and resumes the run after the wait statement.
void WaitTick(Runtime& rt);

// Makes the raw statement text the interval jump and starts the interval timer with the
// interval that TestJumpCondition stored.
void StartIntervalJump(Runtime& rt, const std::string& rawText);
// Tick of the interval timer (and the check at once of command 6): when the jump's condition
// holds, raises its label as a droppable event; without option S the timer stops.
void IntervalTick(Runtime& rt);

} // namespace nudge

// Events: labels of fixed names that run as nested handler runs when something happens outside
// the script's statement flow.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace nudge {

class Runtime;

// How an event behaves while a handler is already running.
enum class EventKind : int16_t {
    Queued = -1,     // waits in the queue and runs after the running (queued) handler
    Droppable = 0,   // is ignored
    Immediate = 1,   // runs at once, nested
};

// The queue holds at most this many names.
inline constexpr size_t kMaxQueuedEvents = 251;

void RaiseEvent(Runtime& rt, const std::string& label, EventKind kind);
// On a full queue: "Stapel-Überlauf!" and the abort flag; the name is lost.
void QueueEvent(Runtime& rt, const std::string& name);
// The newest queued name; false when the queue is empty.
bool TakeQueuedEvent(Runtime& rt, std::string& name);

// A request carried out the next time window messages run: an event name is raised as a queued
// event, a statement number starts a fresh run there. A newer request of the same kind replaces
// an older one. A fresh run replaces every run under way: each stops at its next statement
// boundary (see FreshStartPending), so nothing more of the old runs executes.
using DeferredRequest = std::variant<std::string, int>;
void PostDeferred(Runtime& rt, DeferredRequest request);
// Called by the platform's one-shot timer: starts the pending fresh run, then raises the pending
// event, if any.
void RunDeferred(Runtime& rt);

// Called by a run between two statements. When a fresh run is pending, the runs under way are
// given up: their wait is cancelled, the handler and its queue are forgotten, and the run
// generation moves on. Returns true when the calling run, started in `generation`, must stop.
bool RunReplaced(Runtime& rt, uint32_t generation);

} // namespace nudge

// Events: labels of fixed names that run as nested handler runs when something happens outside
// the script's statement flow.
#pragma once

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
// event, a statement number starts a fresh run there. A newer request replaces an older one.
using DeferredRequest = std::variant<std::string, int>;
void PostDeferred(Runtime& rt, DeferredRequest request);
// Called by the platform's one-shot timer: carries out the pending request, if any.
void RunDeferred(Runtime& rt);

} // namespace nudge

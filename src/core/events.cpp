#include "core/events.h"

#include "core/execute.h"
#include "core/labels.h"
#include "core/runtime.h"

namespace nudge {

void QueueEvent(Runtime& rt, const std::string& name) {
    if (rt.eventQueue.size() < kMaxQueuedEvents) {
        rt.eventQueue.push_back(name);
        return;
    }
    rt.host.ShowMessage("Stapel-\xDC" "berlauf!", "Fehler!", mb::kIconStop);
    rt.values.abort = true;
}

bool TakeQueuedEvent(Runtime& rt, std::string& name) {
    if (rt.eventQueue.empty()) return false;
    name = std::move(rt.eventQueue.back());
    rt.eventQueue.pop_back();
    return true;
}

void RaiseEvent(Runtime& rt, const std::string& label, EventKind kind) {
    if (rt.values.elementUpdate || !rt.values.eventsEnabled) return;
    if (rt.handlerActive) {
        if (kind == EventKind::Droppable) return;
        if (kind == EventKind::Queued) {
            QueueEvent(rt, label);
            return;
        }
    }
    std::string name = label;
    for (;;) {
        const int n = FindLabel(rt, name);
        if (n < 0) return;
        const bool wasActive = rt.handlerActive;
        rt.handlerActive = true;
        PushCall(rt, rt.values.currentStatement);
        int16_t mode = run_mode::kHandler;
        ExecuteStatements(rt, n, mode);
        // A handler that waits left the marker -1 on top: the current statement stays.
        const int m = PopCall(rt);
        if (m >= 0) rt.values.currentStatement = m;
        rt.handlerActive = wasActive;
        if (kind != EventKind::Queued) return;
        if (!TakeQueuedEvent(rt, name)) return;
    }
}

void PostDeferred(Runtime& rt, DeferredRequest request) {
    rt.deferred = std::move(request);
    rt.host.ArmDeferredTimer();
}

void RunDeferred(Runtime& rt) {
    if (!rt.deferred) return;
    DeferredRequest request = std::move(*rt.deferred);
    rt.deferred.reset();
    if (const auto* name = std::get_if<std::string>(&request)) {
        RaiseEvent(rt, *name, EventKind::Queued);
    } else {
        int16_t mode = run_mode::kFresh;
        ExecuteStatements(rt, std::get<int>(request), mode);
    }
}

} // namespace nudge

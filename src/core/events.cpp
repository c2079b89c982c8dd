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
        const uint32_t generation = rt.runGeneration;
        int16_t mode = run_mode::kHandler;
        ExecuteStatements(rt, n, mode);
        // A fresh run replaced this handler and the run it interrupted: the stack is the new
        // run's now, and nothing of the old one goes on.
        if (rt.runGeneration != generation) return;
        // A handler that waits left the marker -1 on top: the current statement stays.
        const int m = PopCall(rt);
        if (m >= 0) rt.values.currentStatement = m;
        rt.handlerActive = wasActive;
        if (kind != EventKind::Queued) return;
        if (!TakeQueuedEvent(rt, name)) return;
    }
}

void PostDeferred(Runtime& rt, DeferredRequest request) {
    if (auto* name = std::get_if<std::string>(&request)) {
        rt.deferred = std::move(*name);
    } else {
        rt.freshStart = std::get<int>(request);
    }
    rt.host.ArmDeferredTimer();
}

bool RunReplaced(Runtime& rt, uint32_t generation) {
    if (rt.runGeneration != generation) return true;
    if (!rt.freshStart) return false;
    ++rt.runGeneration;
    rt.host.StopWaitTimer();
    rt.wait = {};
    rt.handlerActive = false;
    rt.eventQueue.clear();
    return true;
}

void RunDeferred(Runtime& rt) {
    if (rt.freshStart) {
        // Started from within a run (a message box of script code, a pump between two
        // statements), the fresh run first gives up the runs under way.
        RunReplaced(rt, rt.runGeneration);
        const int start = *rt.freshStart;
        rt.freshStart.reset();
        int16_t mode = run_mode::kFresh;
        ExecuteStatements(rt, start, mode);
    }
    if (rt.deferred) {
        const std::string name = std::move(*rt.deferred);
        rt.deferred.reset();
        RaiseEvent(rt, name, EventKind::Queued);
    }
}

} // namespace nudge

#include "base/Scheduler.h"

#include <cstring>
#include <utility>

#include "base/Log.h"

namespace qx {
namespace {

// Due times are compared with this slack so that 100 steps of 0.1 s are all due at 10 s even though
// neither 0.1 nor the frame times are exact in binary.
constexpr double kDueEpsilon = 1e-6;

// Member-function pointers have no std::hash; their bytes identify them (no padding in the ABIs we
// build for, and a null selector is never stored).
struct SelectorHash {
    size_t operator()(SEL_SCHEDULE selector) const {
        unsigned char bytes[sizeof(SEL_SCHEDULE)];
        std::memcpy(bytes, &selector, sizeof(bytes));
        size_t h = 1469598103934665603ull;
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};

}  // namespace

struct Scheduler::Timer {
    Ref* target = nullptr;
    SEL_SCHEDULE selector = nullptr;
    std::function<void(float)> callback;
    std::string key;
    float interval = 0.f;
    float delay = 0.f;
    unsigned int repeat = 0;
    unsigned int timesExecuted = 0;  // counted for finite timers only
    // Time accrued while scheduled and not paused, and the nominal time of the previous call, both on
    // the timer's own clock. Doubles: float sums lose the last of 100 steps of 0.1 s.
    double elapsed = 0.0;
    double lastDue = 0.0;
    uint64_t firstPass = 0;
    bool fired = false;
    bool paused = false;
    bool removed = false;
    std::list<Timer*>::iterator pos;
};

struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    std::function<void(float)> callback;
    bool callsTargetUpdate = false;
    int priority = 0;
    uint64_t firstPass = 0;
    bool paused = false;
    bool removed = false;
    std::list<UpdateEntry*>::iterator pos;
};

struct Scheduler::TargetState {
    std::unordered_map<SEL_SCHEDULE, Timer*, SelectorHash> bySelector;
    std::unordered_map<std::string, Timer*> byKey;
    UpdateEntry* update = nullptr;
    bool pausedMark = false;

    bool hasEntries() const { return !bySelector.empty() || !byKey.empty() || update; }
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Detach everything first: the callbacks' captures are destroyed last and may still call in.
    std::list<Timer*> timers;
    timers.swap(_timers);
    std::list<UpdateEntry*> updates;
    updates.swap(_updates);
    std::unordered_map<Ref*, TargetState*> targets;
    targets.swap(_targets);
    _deadTimers.clear();
    _deadUpdates.clear();
    _liveTimers = _liveUpdates = 0;
    for (auto& entry : targets) delete entry.second;
    for (Timer* t : timers) delete t;
    for (UpdateEntry* u : updates) delete u;
}

// ---- target bookkeeping ---------------------------------------------------------------------------

Scheduler::TargetState* Scheduler::findState(Ref* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second;
}

Scheduler::TargetState& Scheduler::stateFor(Ref* target) {
    TargetState*& state = _targets[target];
    if (!state) state = new TargetState();
    return *state;
}

void Scheduler::dropStateIfUnused(Ref* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    if (it->second->hasEntries() || it->second->pausedMark) return;
    delete it->second;
    _targets.erase(it);
}

// ---- timers ---------------------------------------------------------------------------------------

Scheduler::Timer* Scheduler::findTimer(Ref* target, SEL_SCHEDULE selector, const std::string& key) const {
    const TargetState* state = findState(target);
    if (!state) return nullptr;
    if (selector) {
        auto it = state->bySelector.find(selector);
        return it == state->bySelector.end() ? nullptr : it->second;
    }
    auto it = state->byKey.find(key);
    return it == state->byKey.end() ? nullptr : it->second;
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                                 bool paused) {
    if (!selector || !target) {
        log("Scheduler::scheduleSelector - %s is null", selector ? "target" : "selector");
        return;
    }
    addTimer(target, selector, nullptr, std::string(), interval, repeat, delay, paused);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, REPEAT_FOREVER, 0.f, paused);
}

void Scheduler::schedule(const std::function<void(float)>& callback, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || !target || key.empty()) {
        log("Scheduler::schedule - %s", !callback ? "callback is empty" : !target ? "target is null" : "key is empty");
        return;
    }
    addTimer(target, nullptr, callback, key, interval, repeat, delay, paused);
}

void Scheduler::schedule(const std::function<void(float)>& callback, Ref* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::addTimer(Ref* target, SEL_SCHEDULE selector, std::function<void(float)> callback,
                         const std::string& key, float interval, unsigned int repeat, float delay, bool paused) {
    if (interval < 0.f) interval = 0.f;
    if (delay < 0.f) delay = 0.f;

    if (Timer* existing = findTimer(target, selector, key)) {
        // Re-scheduling renews the interval only; a second timer would make the callback run twice.
        existing->interval = interval;
        return;
    }

    TargetState& state = stateFor(target);
    Timer* t = new Timer();
    t->target = target;
    t->selector = selector;
    t->callback = std::move(callback);
    t->key = key;
    t->interval = interval;
    t->delay = delay;
    t->repeat = repeat;
    t->paused = paused || state.pausedMark;
    // The pass under way (if any) has already begun: the new timer accrues time from the next one.
    t->firstPass = _pass + 1;
    t->pos = _timers.insert(_timers.end(), t);
    if (selector) {
        state.bySelector.emplace(selector, t);
    } else {
        state.byKey.emplace(key, t);
    }
    ++_liveTimers;
}

void Scheduler::retire(Timer* timer) {
    timer->removed = true;
    --_liveTimers;
    _deadTimers.push_back(timer);
}

void Scheduler::retire(UpdateEntry* entry) {
    entry->removed = true;
    --_liveUpdates;
    _deadUpdates.push_back(entry);
}

void Scheduler::removeTimer(Timer* timer) {
    if (TargetState* state = findState(timer->target)) {
        if (timer->selector) {
            state->bySelector.erase(timer->selector);
        } else {
            state->byKey.erase(timer->key);
        }
    }
    retire(timer);
    dropStateIfUnused(timer->target);
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    if (!selector || !target) return;
    if (Timer* t = findTimer(target, selector, std::string())) removeTimer(t);
    if (!_updating) reclaim();
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (key.empty() || !target) return;
    if (Timer* t = findTimer(target, nullptr, key)) removeTimer(t);
    if (!_updating) reclaim();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    return selector && target && findTimer(target, selector, std::string());
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    return !key.empty() && target && findTimer(target, nullptr, key);
}

// ---- per-frame updates ----------------------------------------------------------------------------

void Scheduler::scheduleUpdateForTarget(Ref* target, int priority, bool paused) {
    if (!target) {
        log("Scheduler::scheduleUpdateForTarget - target is null");
        return;
    }
    addUpdate(target, nullptr, true, priority, paused);
}

void Scheduler::scheduleUpdate(const std::function<void(float)>& callback, Ref* target, int priority, bool paused) {
    if (!callback || !target) {
        log("Scheduler::scheduleUpdate - %s", callback ? "target is null" : "callback is empty");
        return;
    }
    addUpdate(target, callback, false, priority, paused);
}

void Scheduler::addUpdate(Ref* target, std::function<void(float)> callback, bool callsTargetUpdate, int priority,
                          bool paused) {
    TargetState& state = stateFor(target);
    if (state.update) {
        // One update per target; asking again with another priority moves it.
        if (state.update->priority == priority) return;
        retire(state.update);
        state.update = nullptr;
    }
    UpdateEntry* u = new UpdateEntry();
    u->target = target;
    u->callback = std::move(callback);
    u->callsTargetUpdate = callsTargetUpdate;
    u->priority = priority;
    u->paused = paused || state.pausedMark;
    u->firstPass = _pass + 1;
    // After every entry of the same or a lower priority; usually that is the end of the list.
    auto it = _updates.end();
    while (it != _updates.begin() && (*std::prev(it))->priority > priority) --it;
    u->pos = _updates.insert(it, u);
    state.update = u;
    ++_liveUpdates;
    if (!_updating) reclaim();
}

void Scheduler::unscheduleUpdateForTarget(Ref* target) {
    TargetState* state = findState(target);
    if (!state || !state->update) return;
    retire(state->update);
    state->update = nullptr;
    dropStateIfUnused(target);
    if (!_updating) reclaim();
}

bool Scheduler::isUpdateScheduled(Ref* target) const {
    const TargetState* state = findState(target);
    return state && state->update;
}

// ---- whole targets --------------------------------------------------------------------------------

void Scheduler::removeTarget(Ref* target, bool keepSystemUpdate) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    TargetState* state = it->second;
    for (auto& entry : state->bySelector) retire(entry.second);
    for (auto& entry : state->byKey) retire(entry.second);
    state->bySelector.clear();
    state->byKey.clear();
    if (state->update && !(keepSystemUpdate && state->update->priority == PRIORITY_SYSTEM)) {
        retire(state->update);
        state->update = nullptr;
    }
    if (!state->update) {
        delete state;
        _targets.erase(it);
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    // Called from destructors, also while a frame is being run: only marks, frees later.
    if (!target) return;
    removeTarget(target, false);
    if (!_updating) reclaim();
}

void Scheduler::unscheduleAll(bool withSystem) {
    std::vector<Ref*> targets;
    targets.reserve(_targets.size());
    for (auto& entry : _targets) targets.push_back(entry.first);
    for (Ref* target : targets) removeTarget(target, !withSystem);
    if (!_updating) reclaim();
}

void Scheduler::pauseTarget(Ref* target) {
    if (!target) return;
    TargetState& state = stateFor(target);
    state.pausedMark = true;
    for (auto& entry : state.bySelector) entry.second->paused = true;
    for (auto& entry : state.byKey) entry.second->paused = true;
    if (state.update) state.update->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    TargetState* state = findState(target);
    if (!state) return;
    state->pausedMark = false;
    for (auto& entry : state->bySelector) entry.second->paused = false;
    for (auto& entry : state->byKey) entry.second->paused = false;
    if (state->update) state->update->paused = false;
    dropStateIfUnused(target);
}

bool Scheduler::isTargetPaused(Ref* target) const {
    const TargetState* state = findState(target);
    if (!state) return false;
    if (state->pausedMark) return true;
    if (!state->hasEntries()) return false;
    for (auto& entry : state->bySelector) {
        if (!entry.second->paused) return false;
    }
    for (auto& entry : state->byKey) {
        if (!entry.second->paused) return false;
    }
    return !state->update || state->update->paused;
}

size_t Scheduler::timerCount() const {
    return _liveTimers + _liveUpdates;
}

// ---- the frame ------------------------------------------------------------------------------------

void Scheduler::update(float dt) {
    if (_updating) {
        log("Scheduler::update - called from inside a scheduler callback; ignored");
        return;
    }
    RefPtr<Scheduler> keepAlive(this);
    _updating = true;
    const uint64_t pass = ++_pass;
    const double scaled = static_cast<double>(dt) * static_cast<double>(_timeScale);

    // Entries added during the walk land in the lists too, but with firstPass > pass.
    for (UpdateEntry* u : _updates) {
        if (u->removed || u->paused || u->firstPass > pass) continue;
        Ref* target = u->target;
        target->enterSchedulerCall();
        if (u->callsTargetUpdate) {
            target->update(static_cast<float>(scaled));
        } else {
            u->callback(static_cast<float>(scaled));
        }
        target->leaveSchedulerCall();
    }

    for (Timer* t : _timers) {
        if (t->removed || t->paused || t->firstPass > pass) continue;
        runTimer(t, scaled);
    }

    _updating = false;
    Ref::freeDeferred();
    reclaim();
}

void Scheduler::runTimer(Timer* t, double dt) {
    t->elapsed += dt;
    bool firedThisFrame = false;
    // Re-checked after every call: the callback may unschedule the timer or pause its target.
    while (!t->removed && !t->paused) {
        double due;
        float callDt;
        if (!t->fired && t->delay > 0.f) {
            due = t->delay;
            callDt = t->delay;
        } else if (t->interval <= 0.f) {
            if (firedThisFrame) break;
            due = t->elapsed;
            callDt = static_cast<float>(dt);
        } else {
            due = t->lastDue + static_cast<double>(t->interval);
            callDt = t->interval;
        }
        if (t->elapsed + kDueEpsilon < due) break;

        t->lastDue = due;
        t->fired = true;
        firedThisFrame = true;
        bool last = false;
        if (t->repeat != REPEAT_FOREVER) {
            if (t->timesExecuted >= t->repeat) {
                last = true;
            } else {
                ++t->timesExecuted;
            }
        }
        // A finished timer goes before its last call, so that a one-shot that schedules itself again
        // gets a fresh timer instead of renewing the one that is ending.
        if (last) removeTimer(t);
        invoke(t, callDt);
    }
}

void Scheduler::invoke(Timer* t, float dt) {
    // The record stays allocated until reclaim (after the walk); the target is marked for the call (freed
    // after the walk if it drops its last reference from inside its own callback).
    Ref* target = t->target;
    target->enterSchedulerCall();
    if (t->selector) {
        (target->*(t->selector))(dt);
    } else {
        t->callback(dt);
    }
    target->leaveSchedulerCall();
}

void Scheduler::reclaim() {
    // Deleting a record destroys its callback's captures, whose destructors may unschedule or schedule
    // more: the containers are consistent before any of them runs.
    while (!_deadTimers.empty() || !_deadUpdates.empty()) {
        std::vector<Timer*> timers;
        timers.swap(_deadTimers);
        std::vector<UpdateEntry*> updates;
        updates.swap(_deadUpdates);
        for (Timer* t : timers) _timers.erase(t->pos);
        for (UpdateEntry* u : updates) _updates.erase(u->pos);
        for (Timer* t : timers) delete t;
        for (UpdateEntry* u : updates) delete u;
    }
}

// ---- other threads --------------------------------------------------------------------------------

void Scheduler::runOnGameThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _gameThreadQueue.push_back(std::move(function));
}

void Scheduler::drainGameThreadQueue() {
    std::vector<std::function<void()>> queue;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        queue.swap(_gameThreadQueue);
    }
    // Functions queued by these run at the next drain.
    for (auto& function : queue) function();
}

}  // namespace qx

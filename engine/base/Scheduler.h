#pragma once
// Timers and per-frame updates, stepped by the director once per frame with the frame's dt.
//
// Timing contract (the game's timelines are written against it):
//  - A timer's due times are delay + k * interval after it was scheduled (first due time = delay when a
//    delay is given, else one interval). In each frame it fires once per due time reached, so a 1/70 s
//    timer fires 70 times a second at 60 fps. Due times are compared with a 1 us epsilon.
//  - The dt handed to a timer is its nominal time since the previous call (the interval; the delay for a
//    delayed first call). Interval 0 means once per frame, with the frame's dt.
//  - repeat = n gives n + 1 calls; REPEAT_FOREVER never stops.
//  - One timer per (target, selector) or (target, key): scheduling it again only changes the interval;
//    elapsed time, remaining delay and repeats stay.
//  - Anything scheduled during a frame first runs in the next frame, never synchronously.
//  - A callback may unschedule itself or any other timer; it takes effect at once (no further call in
//    the same frame). `unscheduleAllForTarget` followed by a new schedule in the same callback keeps the
//    new one.
//  - Order within a frame: per-frame updates by priority (lower first, first-come within a priority),
//    then interval timers in scheduling order.
//  - A paused target's timers and updates do not run and do not accumulate time. pauseTarget marks the
//    target paused until resumeTarget, even while it has nothing scheduled: entries scheduled on a marked
//    target start paused whatever their paused argument. Without the mark each entry keeps the paused
//    state it was scheduled with until the target is paused or resumed as a whole.
//    unscheduleAllForTarget forgets the target completely, its mark included.
//  - The scheduler holds no reference to a target. During its callback the target is marked instead of
//    retained (no atomic read-modify-write per target per frame): a target that drops its last reference
//    from inside its callback is freed once the pass is over. A target must unschedule itself before it is
//    destroyed; Node does so in its destructor.
//
// Game-thread only, except `runOnGameThread`, which any thread may call.

#include <climits>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {

class Scheduler : public Ref {
public:
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    // Priority of the action manager's update: before every other update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    // Steps everything by dt. Called by the director; tests may call it directly.
    void update(float dt) override;

    // Member-function timers.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                          bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

    // Callable timers, identified by (target, key). The target is only the owner (paused state, clean-up).
    void schedule(const std::function<void(float)>& callback, Ref* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const std::function<void(float)>& callback, Ref* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, Ref* target) const;

    // Per-frame update: calls target->update(dt) every frame.
    void scheduleUpdateForTarget(Ref* target, int priority, bool paused);
    // Per-frame callable (used by the action manager and the frame services).
    void scheduleUpdate(const std::function<void(float)>& callback, Ref* target, int priority, bool paused);
    void unscheduleUpdateForTarget(Ref* target);
    bool isUpdateScheduled(Ref* target) const;

    // Timers and the update of one target.
    void unscheduleAllForTarget(Ref* target);
    // Everything, including system updates when withSystem is true.
    void unscheduleAll(bool withSystem = false);

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Multiplies every dt; 1 by default.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Thread-safe: queues a function that the rendering thread runs at the start of its next frame.
    void runOnGameThread(std::function<void()> function);
    // Runs the queued functions now (the director calls this first thing in a frame).
    void drainGameThreadQueue();

    // Total number of registered timers and updates (for diagnostics and tests).
    size_t timerCount() const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetState;

    TargetState* findState(Ref* target) const;
    TargetState& stateFor(Ref* target);
    void dropStateIfUnused(Ref* target);
    Timer* findTimer(Ref* target, SEL_SCHEDULE selector, const std::string& key) const;
    void addTimer(Ref* target, SEL_SCHEDULE selector, std::function<void(float)> callback, const std::string& key,
                  float interval, unsigned int repeat, float delay, bool paused);
    void removeTimer(Timer* timer);
    void retire(Timer* timer);
    void retire(UpdateEntry* entry);
    void addUpdate(Ref* target, std::function<void(float)> callback, bool callsTargetUpdate, int priority, bool paused);
    void removeTarget(Ref* target, bool keepSystemUpdate);
    void runTimer(Timer* timer, double dt);
    void invoke(Timer* timer, float dt);
    void reclaim();

    // Lists, not vectors: entries are only appended while a frame walks them, and erased (reclaim) only
    // when no walk is under way, so iterators stay valid through every callback.
    std::list<Timer*> _timers;         // in scheduling order
    std::list<UpdateEntry*> _updates;  // by priority, first-come within a priority
    std::unordered_map<Ref*, TargetState*> _targets;
    // Unscheduled entries waiting to be freed at a point where no callback is running.
    std::vector<Timer*> _deadTimers;
    std::vector<UpdateEntry*> _deadUpdates;
    size_t _liveTimers = 0;
    size_t _liveUpdates = 0;
    float _timeScale = 1.f;
    uint64_t _pass = 0;  // number of update passes started
    bool _updating = false;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _gameThreadQueue;
};

}  // namespace qx

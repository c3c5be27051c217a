/*
 * Builds actions out of other actions: one after another, side by side, repeated, backwards or at
 * another speed. Sequence, Spawn and Repeat share one pattern: step adds frame time to a double
 * clock, update sets that clock from an outer progress value, and both pass it to advanceTo, which
 * starts, updates and stops the children. A child's callbacks may stop or restart the composite
 * that is calling it. For this reason start and stop raise _run, and the loops compare it with
 * their own copy after a call into a child and give up when it has changed.
 */
#include "actions/ActionsComposite.h"

#include <algorithm>

#include "actions/ActionManager.h"
#include "actions/ActionSupport.h"
#include "actions/ActionsInterval.h"
#include "base/Log.h"
#include "data/Array.h"

namespace qx {

using actiontiming::clockReached;
using actiontiming::keepTag;
using actiontiming::timeInto;

namespace {

// Progress of a child at `time` into it. Driven by frame steps the only way out of [0, 1] is the
// completion tolerance, which is cut off; an ease may drive a composite out of range on purpose.
float progress(double timeIntoChild, double duration, bool clampProgress) {
    // The division relies on the callers, which each test for a duration above 0 first.
    float p = static_cast<float>(timeIntoChild / duration);
    return clampProgress ? std::clamp(p, 0.f, 1.f) : p;
}

// nullEnds decides what a null entry means. With {a, null, b} it yields just a when true, as in a
// nullptr-terminated list, and fails when false. A list that starts with null is refused either
// way, since nothing is collected.
bool collect(std::initializer_list<FiniteTimeAction*> list, bool nullEnds, std::vector<FiniteTimeAction*>& out,
             const char* who) {
    for (FiniteTimeAction* action : list) {
        if (!action) {
            if (nullEnds) break;
            log("%s - null action in the list", who);
            return false;
        }
        out.push_back(action);
    }
    if (out.empty()) {
        log("%s - no actions", who);
        return false;
    }
    return true;
}

// Init runs this over the whole list before it retains anything, so a refused list leaves no child
// behind for the destructor to release.
bool checkList(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    if (actions.empty()) {
        log("%s - no actions", who);
        return false;
    }
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("%s - null action in the list", who);
            return false;
        }
    }
    return true;
}

bool fromArray(const Array* array, std::vector<FiniteTimeAction*>& out, const char* who) {
    if (!array) {
        log("%s - null array", who);
        return false;
    }
    for (Ref* object : *array) {
        // The cast gives null for a null entry as well, so that is refused here too. An empty
        // array passes and is turned down later by checkList.
        auto* action = dynamic_cast<FiniteTimeAction*>(object);
        if (!action) {
            log("%s - the array holds an object that is no finite-time action", who);
            return false;
        }
        out.push_back(action);
    }
    return true;
}

// Clones every action; false when one cannot be cloned.
bool cloneAll(const std::vector<FiniteTimeAction*>& actions, std::vector<FiniteTimeAction*>& out) {
    for (FiniteTimeAction* action : actions) {
        FiniteTimeAction* copy = action->clone();
        if (!copy) return false;
        out.push_back(copy);
    }
    return true;
}

}  // namespace

// ---- Sequence -------------------------------------------------------------------------------------

Sequence* Sequence::createWithList(std::initializer_list<FiniteTimeAction*> list, bool nullEnds) {
    std::vector<FiniteTimeAction*> actions;
    if (!collect(list, nullEnds, actions, "Sequence::create")) return nullptr;
    return createWith(new (std::nothrow) Sequence(), actions);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWith(new (std::nothrow) Sequence(), actions);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithList(actions, false);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return createWithList({first, second}, false);
}

Sequence* Sequence::createWithArray(const Array* actions) {
    std::vector<FiniteTimeAction*> list;
    if (!fromArray(actions, list, "Sequence::createWithArray")) return nullptr;
    return Sequence::create(list);
}

// Records where each step ends on the sequence's clock: durations 1, 2 and 0.5 give the ends 1, 3
// and 3.5. A step's start is not stored; advanceTo gets it as end minus duration.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkList(actions, "Sequence::create")) return false;
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        // One retain per list entry, matched by one release per entry in the destructor, so the
        // same action may be listed twice.
        action->retain();
        _actions.push_back(action);
        total += action->getDuration();
        _ends.push_back(total);
    }
    // The double sum is kept beside the float duration handed to the base, because step and update
    // measure against it.
    _totalEnd = total;
    setCurrent(0);
    return initWithDuration(static_cast<float>(total));
}

// Caches what advanceTo needs for the current step, so a frame need not read the lists. An index
// equal to the number of steps is valid: it makes _step null, which ends the loop in advanceTo.
void Sequence::setCurrent(size_t index) {
    _current = index;
    _step = index < _actions.size() ? _actions[index] : nullptr;
    _stepEnd = index < _ends.size() ? _ends[index] : _totalEnd;
    _stepIsLast = index + 1 == _actions.size();
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : _actions) action->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!cloneAll(_actions, copies)) return nullptr;
    return keepTag(Sequence::create(copies), this);
}

// Steps are reversed one by one and also change order: a, b becomes b reversed, a reversed. One
// step without a reverse makes the whole call return null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            log("Sequence::reverse - a step cannot be reversed");
            return nullptr;
        }
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A restart from inside a child's callback must end the pass that is still on the stack; the
    // new number tells it so.
    ++_run;
    _clock = 0.0;
    setCurrent(0);
    _finished = false;
    // Set before the call, so that a stop() made from inside the child's start still finds the
    // child marked and stops it. Later steps start only when their turn comes, and so see the
    // target as the steps before them left it.
    _currentStarted = true;
    _step->startWithTarget(target);
}

void Sequence::stop() {
    ++_run;
    if (_currentStarted && _step) {
        // Cleared before the call, so that a nested stop() does not stop the child twice. Steps
        // that have ended or not yet begun are not touched.
        _currentStarted = false;
        _step->stop();
    }
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    _clock += dt;
    _elapsed = static_cast<float>(_clock);
    // The end is judged with a tolerance here, since summed frame times seldom hit it exactly.
    // Progress is clamped for the same reason.
    advanceTo(_clock, clockReached(_clock, _totalEnd), true);
}

void Sequence::update(float t) {
    _clock = static_cast<double>(t) * _totalEnd;
    _elapsed = static_cast<float>(_clock);
    // Only an exact 1 is final. An ease that overshoots to 1.1 therefore leaves the last step
    // running and drives it past its end value until t settles on 1.
    advanceTo(_clock, t == 1.f, false);
}

// One call may pass through several steps. With ends 1, 3 and 3.5 and a clock jumping from 0.9 to
// 3.2, the first step ends, the second starts and ends, and the third starts and gets (3.2 - 3) /
// 0.5 = 0.4.
void Sequence::advanceTo(double time, bool final, bool clampProgress) {
    if (_finished) return;
    // A pass keeps the actions it steps alive (see ActionManager); a step from elsewhere may free this one.
    RefPtr<Sequence> keepAlive(ActionManager::isAnyPassRunning() ? nullptr : this);
    const unsigned int run = _run;
    while (_step) {
        FiniteTimeAction* action = _step;
        if (!_currentStarted) {
            _currentStarted = true;
            action->startWithTarget(_target);
            // After a change of _run the members belong to another run or to none, so the loop
            // returns without writing to them.
            if (run != _run) return;
        }
        double end = _stepEnd;
        // The last step ends with the sequence; only then may an overshooting ease drive it past 1.
        if (_stepIsLast ? final : clockReached(time, end)) {
            // Sent even to a step that has just started, so a long frame that jumps over a step
            // still applies its end value.
            action->update(1.f);
            if (run != _run) return;
            // The flag drops before stop(), so that stopping the sequence from inside that call
            // does not stop the child again.
            _currentStarted = false;
            action->stop();
            if (run != _run) return;
            // Moving on without returning lets the next step begin in the same frame, with the
            // time left over.
            setCurrent(_current + 1);
            continue;
        }
        double duration = action->getDuration();
        // A last step of zero length that is still waiting for the final call gets no update here,
        // which also avoids a division by 0.
        if (duration > 0.0) action->update(progress(timeInto(time, end - duration), duration, clampProgress));
        return;
    }
    // Makes further calls return at once until startWithTarget resets it.
    _finished = true;
}

// Each depth reaches one object further along the chain. For a sequence that holds a sequence that
// holds a fade, depth 1 asks for the inner sequence, depth 2 for the fade and depth 3 for the
// fade's colour state. A deeper call reads the objects that the shallower ones asked for.
void Sequence::prefetchParts(int depth) const {
    if (depth <= 1) {
        // The fields after the first 64 bytes, up to the lists, which a step does not read.
        const char* bytes = reinterpret_cast<const char*>(this);
        __builtin_prefetch(bytes + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(&_actions) - 1);
    }
    if (!_step) return;
    if (depth <= 1) {
        prefetchObject(_step);
    } else {
        _step->prefetchParts(depth - 1);
    }
}

// ---- Spawn ----------------------------------------------------------------------------------------

Spawn* Spawn::createWithList(std::initializer_list<FiniteTimeAction*> list, bool nullEnds) {
    std::vector<FiniteTimeAction*> actions;
    if (!collect(list, nullEnds, actions, "Spawn::create")) return nullptr;
    return createWith(new (std::nothrow) Spawn(), actions);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWith(new (std::nothrow) Spawn(), actions);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createWithList(actions, false);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return createWithList({first, second}, false);
}

Spawn* Spawn::createWithArray(const Array* actions) {
    std::vector<FiniteTimeAction*> list;
    if (!fromArray(actions, list, "Spawn::createWithArray")) return nullptr;
    return Spawn::create(list);
}

// The spawn lasts as long as its longest child: 1 and 3 give 3. _running runs parallel to _actions
// and marks the children that were started and not yet stopped.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkList(actions, "Spawn::create")) return false;
    float longest = 0.f;
    for (FiniteTimeAction* action : actions) {
        action->retain();
        _actions.push_back(action);
        longest = std::max(longest, action->getDuration());
    }
    _running.assign(_actions.size(), false);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : _actions) action->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!cloneAll(_actions, copies)) return nullptr;
    return keepTag(Spawn::create(copies), this);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* r = action->reverse();
        if (!r) {
            log("Spawn::reverse - an action cannot be reversed");
            return nullptr;
        }
        // Played backwards, a shorter action waits first and then ends with the others.
        if (action->getDuration() < _duration) {
            // In a spawn of 3 seconds a child of 1 second becomes a delay of 2 followed by its
            // reverse, so it fills the 3 seconds again. Should this yield null, init refuses the
            // list.
            r = Sequence::createWithTwoActions(DelayTime::create(_duration - action->getDuration()), r);
        }
        reversed.push_back(r);
    }
    return Spawn::create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    // Copied after the increment, so that only a stop or restart from inside a child's start
    // counts as a change. The children after that one are then left unstarted.
    const unsigned int run = _run;
    _clock = 0.0;
    _finished = false;
    _running.assign(_actions.size(), false);
    for (size_t i = 0; i < _actions.size(); ++i) {
        // Marked first, so that a stop() from inside this start reaches the child as well.
        _running[i] = true;
        _actions[i]->startWithTarget(target);
        if (run != _run) return;
    }
}

void Spawn::stop() {
    ++_run;
    for (size_t i = 0; i < _actions.size(); ++i) {
        // Children that ended on their own were stopped by advanceTo already and must not be
        // stopped a second time.
        if (!_running[i]) continue;
        _running[i] = false;
        _actions[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    _clock += dt;
    _elapsed = static_cast<float>(_clock);
    advanceTo(_clock, clockReached(_clock, _duration), true);
}

void Spawn::update(float t) {
    _clock = static_cast<double>(t) * _duration;
    _elapsed = static_cast<float>(_clock);
    advanceTo(_clock, t == 1.f, false);
}

// All children begin at 0, so the spawn's time is also the time into each child. With durations 1
// and 3 at clock 1.5, the first gets its end value and is stopped, while the second gets progress
// 0.5. Children are updated in list order, so where two set the same property the later one wins.
void Spawn::advanceTo(double time, bool final, bool clampProgress) {
    if (_finished) return;
    // A pass keeps the actions it steps alive (see ActionManager); a step from elsewhere may free this one.
    RefPtr<Spawn> keepAlive(ActionManager::isAnyPassRunning() ? nullptr : this);
    const unsigned int run = _run;
    bool allEnded = true;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        FiniteTimeAction* action = _actions[i];
        double duration = action->getDuration();
        bool longest = action->getDuration() >= _duration;
        // Children as long as the spawn itself end only on the final call, which lets an
        // overshooting ease drive them past 1. Shorter ones end at their own time, whatever the
        // ease does later.
        if (longest ? final : clockReached(time, duration)) {
            action->update(1.f);
            if (run != _run) return;
            _running[i] = false;
            action->stop();
            if (run != _run) return;
            continue;
        }
        allEnded = false;
        if (duration > 0.0) {
            action->update(progress(time, duration, clampProgress));
            if (run != _run) return;
        }
    }
    // Reached only when no child is left running. A return after a change of _run skips it, so a
    // restarted spawn is not marked as finished.
    if (allEnded) _finished = true;
}

// ---- Repeat ---------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createWith(new (std::nothrow) Repeat(), action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat::create - null action");
        return false;
    }
    action->retain();
    _inner = action;
    _times = times;
    return initWithDuration(static_cast<float>(totalTime()));
}

// Computed in double from the child's float duration on each call, as the float total given to the
// base would be rounded for a large count. A count of 0 gives 0.
double Repeat::totalTime() const {
    return static_cast<double>(_inner->getDuration()) * _times;
}

Repeat::~Repeat() {
    QX_SAFE_RELEASE(_inner);
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* copy = _inner->clone();
    return copy ? keepTag(Repeat::create(copy, _times), this) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    if (!r) {
        log("Repeat::reverse - the action cannot be reversed");
        return nullptr;
    }
    return Repeat::create(r, _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    _clock = 0.0;
    _done = 0;
    _finished = false;
    _innerStarted = false;
    // With a count of 0 the child is not started, and the first advanceTo just marks the action as
    // finished.
    if (_times > 0) {
        _innerStarted = true;
        _inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    ++_run;
    if (_innerStarted) {
        _innerStarted = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    _clock += dt;
    _elapsed = static_cast<float>(_clock);
    advanceTo(_clock, clockReached(_clock, totalTime()), true);
}

void Repeat::update(float t) {
    _clock = static_cast<double>(t) * totalTime();
    _elapsed = static_cast<float>(_clock);
    advanceTo(_clock, t == 1.f, false);
}

// With a duration of 2, a count of 3 and a clock jumping from 1.5 to 4.5, the first iteration ends
// at 2, the second starts and ends at 4, and the third starts and gets 0.5 / 2 = 0.25. A child of
// zero length runs all its iterations in the first step.
void Repeat::advanceTo(double time, bool final, bool clampProgress) {
    if (_finished) return;
    // A pass keeps the actions it steps alive (see ActionManager); a step from elsewhere may free this one.
    RefPtr<Repeat> keepAlive(ActionManager::isAnyPassRunning() ? nullptr : this);
    const unsigned int run = _run;
    const double duration = _inner->getDuration();
    while (_done < _times) {
        if (!_innerStarted) {
            _innerStarted = true;
            _inner->startWithTarget(_target);
            if (run != _run) return;
        }
        bool last = _done + 1 == _times;
        // Each boundary is a product and not a running sum, so errors do not add up over many
        // iterations. The last iteration waits for the final call, as the last step of a sequence
        // does.
        if (last ? final : clockReached(time, duration * (_done + 1))) {
            _inner->update(1.f);
            if (run != _run) return;
            _innerStarted = false;
            _inner->stop();
            if (run != _run) return;
            // Counted only after the check above: a restart from inside stop() has set _done to 0,
            // and that must stand.
            ++_done;
            continue;
        }
        if (duration > 0.0) _inner->update(progress(timeInto(time, duration * _done), duration, clampProgress));
        return;
    }
    _finished = true;
}

// ---- RepeatForever --------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createWith(new (std::nothrow) RepeatForever(), action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever::create - null action");
        return false;
    }
    action->retain();
    _inner = action;
    return true;
}

RepeatForever::~RepeatForever() {
    QX_SAFE_RELEASE(_inner);
}

RepeatForever* RepeatForever::clone() const {
    FiniteTimeAction* copy = _inner->clone();
    return copy ? keepTag(RepeatForever::create(copy), this) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    if (!r) {
        log("RepeatForever::reverse - the action cannot be reversed");
        return nullptr;
    }
    return RepeatForever::create(r);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++_run;
    _clock = 0.0;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    ++_run;
    _inner->stop();
    Action::stop();
}

// Adds no load for its own fields, unlike Sequence; depth 1 asks for the child, and deeper levels
// are handed on less one.
void RepeatForever::prefetchParts(int depth) const {
    if (depth <= 1) {
        prefetchObject(_inner);
    } else {
        _inner->prefetchParts(depth - 1);
    }
}

// With a duration of 2, a clock at 1.5 and a dt of 5, the clock reads 6.5; three iterations end,
// 0.5 is left and the child gets 0.25. Taking the duration off each time keeps the clock small, so
// it does not lose precision however long the action runs.
void RepeatForever::step(float dt) {
    // A pass keeps the actions it steps alive (see ActionManager); a step from elsewhere may free this one.
    RefPtr<RepeatForever> keepAlive(ActionManager::isAnyPassRunning() ? nullptr : this);
    const unsigned int run = _run;
    const double duration = _inner->getDuration();
    _clock += dt;
    // One iteration ends, the next starts with the time left over.
    auto nextIteration = [&]() {
        // The end value goes out before the restart, so that a child which reads its start values
        // from the target continues from a fully completed iteration.
        _inner->update(1.f);
        if (run != _run) return false;
        _inner->stop();
        if (run != _run) return false;
        _inner->startWithTarget(_target);
        return run == _run;
    };
    // A child of zero length runs once per step. In the loop below, taking 0 off the clock would
    // never bring it under the duration.
    if (duration <= 0.0) {
        _clock = 0.0;
        nextIteration();
        return;
    }
    while (clockReached(_clock, duration)) {
        // Also absorbs an end reached slightly early: 1.9999995 of 2 is within the tolerance, and
        // the small negative rest becomes 0 rather than a negative progress.
        _clock = timeInto(_clock, duration);
        if (!nextIteration()) return;
    }
    _inner->update(progress(_clock, duration, true));
}

// ---- ReverseTime ----------------------------------------------------------------------------------

ReverseTime* ReverseTime::create(ActionInterval* action) {
    return createWith(new (std::nothrow) ReverseTime(), action);
}

bool ReverseTime::init(ActionInterval* action) {
    if (!action) {
        log("ReverseTime::create - null action");
        return false;
    }
    action->retain();
    _inner = action;
    return initWithDuration(action->getDuration());
}

ReverseTime::~ReverseTime() {
    QX_SAFE_RELEASE(_inner);
}

ReverseTime* ReverseTime::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(ReverseTime::create(copy), this) : nullptr;
}

ActionInterval* ReverseTime::reverse() const {
    // Backwards twice is forwards, so a copy of the child is enough, without a wrapper or this
    // action's tag.
    return _inner->clone();
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ReverseTime::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float t) {
    // Only the child's update is driven and not its step: t 0.25 asks for its state at 0.75, and t
    // 1 for its state at 0.
    _inner->update(1.f - t);
}

// ---- Speed ----------------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    return createWith(new (std::nothrow) Speed(), action, speed);
}

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed::create - null action");
        return false;
    }
    action->retain();
    _inner = action;
    _speed = speed;
    return true;
}

Speed::~Speed() {
    QX_SAFE_RELEASE(_inner);
}

Speed* Speed::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(Speed::create(copy, _speed), this) : nullptr;
}

Speed* Speed::reverse() const {
    ActionInterval* r = _inner->reverse();
    if (!r) {
        log("Speed::reverse - the action cannot be reversed");
        return nullptr;
    }
    return Speed::create(r, _speed);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    _inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // The child keeps the time through its own step: at speed 2, a dt of 0.1 moves it by 0.2. A
    // speed of 0 hands on 0 each frame, so the child's time stands still.
    _inner->step(dt * _speed);
}

bool Speed::isDone() const {
    // Speed has no clock or duration of its own, so the end is the child's to decide.
    return _inner->isDone();
}

}  // namespace qx

#pragma once
// Actions made of other actions. They keep their own clock in double precision and drive their children
// through startWithTarget / update / stop, so:
//  - when a child ends inside a frame, the rest of the frame's time goes on to the next children in that
//    same frame (instant children between run in it too): a sequence of steps lasts exactly the sum of
//    their durations, and repeats carry the overshoot into the next iteration, so loops do not drift;
//  - each child starts (reads its start values) when the one before it ends;
//  - stopping a composite stops the child that is running; children not reached never start.
// A composite may be stopped (or its node removed) from inside one of its own call steps; the rest of
// that step is then skipped. Children are cloned by clone(). A composite driven by an ease walks its
// children forwards only: once a child has ended it is not run again within that run.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "actions/Action.h"

namespace qx {

class Array;

namespace detail {
template <typename T>
FiniteTimeAction* asFiniteAction(T* action) {
    return action;
}
inline FiniteTimeAction* asFiniteAction(std::nullptr_t) {
    return nullptr;
}
// The NULL terminator of C-style lists.
inline FiniteTimeAction* asFiniteAction(long) {
    return nullptr;
}
inline FiniteTimeAction* asFiniteAction(int) {
    return nullptr;
}
}  // namespace detail

// The steps one after another; duration = the sum of theirs.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first null (the terminator may be left out).
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return createWithList({first, detail::asFiniteAction(rest)...}, true);
    }
    // Every element must be non-null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // An engine array of finite-time actions.
    static Sequence* createWithArray(const Array* actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    // The reversed steps in reverse order; nullptr when a step has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return _finished; }
    // 1: the rest of this object's fields a step reads, and the step under way; below: that step's parts.
    void prefetchParts(int depth) const override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    static Sequence* createWithList(std::initializer_list<FiniteTimeAction*> list, bool nullEnds);
    void advanceTo(double time, bool final, bool clampProgress);
    // Makes step `index` the current one (past the last: none).
    void setCurrent(size_t index);

    // What a frame's step reads comes first, in the object itself (the current step and its end are copies
    // from the lists, which a frame then does not read).
    double _clock = 0.0;
    FiniteTimeAction* _step = nullptr;  // _actions[_current], nullptr past the last
    double _stepEnd = 0.0;              // _ends[_current]
    double _totalEnd = 0.0;             // _ends.back()
    size_t _current = 0;
    unsigned int _run = 0;
    bool _currentStarted = false;
    bool _finished = false;
    bool _stepIsLast = false;  // _current + 1 == _actions.size()
    std::vector<FiniteTimeAction*> _actions;
    std::vector<double> _ends;  // cumulative end time of each step
};

// The actions at the same time; duration = the longest one's, the shorter ones wait out the rest.
class Spawn : public ActionInterval {
public:
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return createWithList({first, detail::asFiniteAction(rest)...}, true);
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    static Spawn* createWithArray(const Array* actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    // Each action reversed, the shorter ones after a delay so that all end together.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return _finished; }

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    static Spawn* createWithList(std::initializer_list<FiniteTimeAction*> list, bool nullEnds);
    void advanceTo(double time, bool final, bool clampProgress);

    std::vector<FiniteTimeAction*> _actions;
    std::vector<bool> _running;
    double _clock = 0.0;
    bool _finished = false;
    unsigned int _run = 0;
};

// The action `times` times in a row (each run starts from the node's state when the previous ended).
// Repeat(a, 0) does nothing and ends at its first step.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return _finished; }

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

private:
    double totalTime() const;
    void advanceTo(double time, bool final, bool clampProgress);

    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 0;
    double _clock = 0.0;
    unsigned int _done = 0;  // iterations completed
    bool _innerStarted = false;
    bool _finished = false;
    unsigned int _run = 0;
};

// The action again and again; never done (stop it). An action of zero duration runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void prefetchParts(int depth) const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    FiniteTimeAction* _inner = nullptr;
    double _clock = 0.0;  // time into the current iteration
    unsigned int _run = 0;
};

// Plays the action backwards in time (update(t) drives it with 1 - t). Meant for single actions such as
// frame animations; for composites use reverse().
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~ReverseTime() override;

    ReverseTime* clone() const override;
    // A copy of the action itself.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;
};

// Runs an action faster (speed > 1) or slower; the speed may change while it runs.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);
    ~Speed() override;

    Speed* clone() const override;
    Speed* reverse() const;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;
    float _speed = 1.f;
};

}  // namespace qx

#pragma once
// Base classes of the actions that animate nodes, stepped by the ActionManager once per frame.
//
// Timing contract:
//  - An action started in frame N first steps in frame N+1 and that step credits frame N+1's dt, so an
//    action of duration d started at clock T completes in the first frame whose clock >= T + d.
//  - Overshoot carries into the next step of a sequence and across repeats: timelines are exact sums and
//    loops do not drift. An instant step of a sequence runs in the frame in which the step before it ends.
//  - At completion the end value is set exactly (update(1)), then stop() is called.
//  - Durations and random values are fixed when the action is built.
//  - clone() is a deep copy, autoreleased; one instance runs on at most one target at a time; a stopped
//    action can be run again.

#include "base/Ref.h"
#include "base/Types.h"

namespace qx {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    Ref* copy() const override { return clone(); }

    virtual bool isDone() const { return true; }
    // Called by the action manager when the action starts running on target.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the action no longer has a target afterwards.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t in [0, 1] (values outside for eases that overshoot).
    virtual void update(float time) override;
    // Asks the processor to start loading the objects `depth` levels below this one that the next step
    // reads (1: the ones this action points to). The action manager calls it a few targets ahead of the one
    // it steps, so that the loads of many targets overlap; only reads this action and the parts already
    // asked for, changes nothing. A leaf has no parts.
    virtual void prefetchParts(int depth) const { (void)depth; }

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    // The action that undoes this one (autoreleased); nullptr where there is none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float _duration = 0.f;
};

// An action that runs over its duration: step() accumulates elapsed time and calls update(elapsed/d).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    float getElapsed() const { return _elapsed; }
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    // For composite actions: sets elapsed time directly (used to carry overshoot).
    void setElapsed(float elapsed) { _elapsed = elapsed; }

protected:
    float _elapsed = 0.f;
};

// An action that happens at once: its first step applies it and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool _done = false;
};

}  // namespace qx

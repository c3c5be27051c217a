#pragma once
// Instant actions: applied at their first step (in a sequence, in the frame in which the step before
// them ends). Instants without an opposite reverse to a copy of themselves, so that a sequence holding
// them can still be reversed.
//
// Call actions retain their selector target (and CallFuncO its object) until the action is destroyed,
// so the call never reaches a freed object; a pointer to a virtual member calls the target's override.
// A call that is never reached (its sequence was stopped first) never runs, and its lambda captures are
// freed with the action.

#include <functional>

#include "actions/Action.h"
#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {

// Nodes that can be mirrored (sprites). FlipX / FlipY do nothing on other nodes.
class Flippable {
public:
    virtual ~Flippable() = default;
    virtual void setFlipX(bool flipX) = 0;
    virtual void setFlipY(bool flipY) = 0;
    virtual bool isFlippedX() const = 0;
    virtual bool isFlippedY() const = 0;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipX);
    bool init(bool flipX);
    FlipX* clone() const override;
    FlipX* reverse() const override;
    void update(float t) override;

protected:
    bool _flip = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipY);
    bool init(bool flipY);
    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float t) override;

protected:
    bool _flip = false;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    Place* reverse() const override;
    void update(float t) override;

protected:
    Vec2 _position;
};

// Removes the target from its parent, by default with clean-up (its actions and timers stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float t) override;

protected:
    bool _cleanup = true;
};

// Calls a member of a target (no argument) or a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);
    static CallFunc* create(const std::function<void()>& function);
    bool init(Ref* selectorTarget, SEL_CallFunc selector);
    bool init(const std::function<void()>& function);
    ~CallFunc() override;

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

    Ref* getTargetCallback() const { return _selectorTarget; }

protected:
    // Retains the new target, releases the old one.
    void setSelectorTarget(Ref* selectorTarget);
    // Runs the call; the action stays alive meanwhile even if the call stops it.
    virtual void execute();

    Ref* _selectorTarget = nullptr;

private:
    SEL_CallFunc _selector = nullptr;
    std::function<void()> _function;
};

// Calls with the node the action runs on.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* selectorTarget, SEL_CallFuncN selector);
    static CallFuncN* create(const std::function<void(Node*)>& function);
    bool init(Ref* selectorTarget, SEL_CallFuncN selector);
    bool init(const std::function<void(Node*)>& function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

protected:
    void execute() override;

private:
    SEL_CallFuncN _selector = nullptr;
    std::function<void(Node*)> _function;
};

// Calls with the node the action runs on and a pointer given at creation (not owned).
class CallFuncND : public CallFunc {
public:
    static CallFuncND* create(Ref* selectorTarget, SEL_CallFuncND selector, void* data);
    static CallFuncND* create(const std::function<void(Node*, void*)>& function, void* data);
    bool init(Ref* selectorTarget, SEL_CallFuncND selector, void* data);
    bool init(const std::function<void(Node*, void*)>& function, void* data);

    CallFuncND* clone() const override;
    CallFuncND* reverse() const override;

protected:
    void execute() override;

private:
    SEL_CallFuncND _selector = nullptr;
    std::function<void(Node*, void*)> _function;
    void* _data = nullptr;
};

// Calls with an object, retained until the action is destroyed.
class CallFuncO : public CallFunc {
public:
    static CallFuncO* create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object);
    bool init(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object);
    ~CallFuncO() override;

    CallFuncO* clone() const override;
    CallFuncO* reverse() const override;

    Ref* getObject() const { return _object; }

protected:
    void execute() override;

private:
    SEL_CallFuncO _selector = nullptr;
    Ref* _object = nullptr;
};

}  // namespace qx

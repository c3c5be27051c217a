/*
 * Builds, copies, reverses and applies the one-shot actions. Each create() hands a new object and
 * its arguments to createWith, clone() creates again from the stored arguments and passes the tag
 * on through keepTag, and update() does the work on the target without looking at its time value.
 * The call actions share one path: CallFunc::update holds a reference to the action and runs the
 * virtual execute(), which each derived class overrides to pass its own arguments. They also share
 * the retained _selectorTarget, while each class keeps a selector of its own type.
 */
#include "actions/ActionsInstant.h"

#include "actions/ActionSupport.h"
#include "base/Log.h"
#include "nodes/Node.h"

namespace qx {

using actiontiming::keepTag;

namespace {

// Calls through copies of the target and the member pointer: GCC 12 with -fsanitize=undefined
// miscompiles `(_member->*_memberSelector)(...)` inside these classes (it reads through a stack
// address), while the same call on locals is fine.
template <typename Selector, typename... Args>
void invoke(Ref* target, Selector selector, Args... args) {
    (target->*selector)(args...);
}

}  // namespace

// ---- visibility -----------------------------------------------------------------------------------

Show* Show::create() {
    // The nothrow form gives null instead of throwing when memory runs out, so createWith may be
    // handed a null object, here and in every create() below.
    return createWith(new (std::nothrow) Show());
}

Show* Show::clone() const {
    return keepTag(Show::create(), this);
}

// The result is another class, hence the ActionInstant return type. It is a fresh action that does
// not go through keepTag, so unlike a clone it does not take over this action's tag.
ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float t) {
    (void)t;
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return createWith(new (std::nothrow) Hide());
}

Hide* Hide::clone() const {
    return keepTag(Hide::create(), this);
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float t) {
    (void)t;
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createWith(new (std::nothrow) ToggleVisibility());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return keepTag(ToggleVisibility::create(), this);
}

// A toggle is its own opposite: visible becomes hidden on the first run and visible again on the
// second.
ToggleVisibility* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}

// Reads the visibility at the moment it runs, so the outcome depends on what earlier steps did to
// the node.
void ToggleVisibility::update(float t) {
    (void)t;
    if (_target) _target->setVisible(!_target->isVisible());
}

// ---- flips ----------------------------------------------------------------------------------------

FlipX* FlipX::create(bool flipX) {
    return createWith(new (std::nothrow) FlipX(), flipX);
}

bool FlipX::init(bool flipX) {
    _flip = flipX;
    return true;
}

FlipX* FlipX::clone() const {
    return keepTag(FlipX::create(_flip), this);
}

// Reverses the stored value, not the node's earlier state: FlipX(true) run on a node already
// flipped changes nothing, yet its reverse sets false.
FlipX* FlipX::reverse() const {
    return FlipX::create(!_flip);
}

void FlipX::update(float t) {
    (void)t;
    // Flippable is separate from Node, so the cast has to be checked at run time. It yields null
    // both for a node that is not Flippable and for a null target, so one test covers both.
    if (auto* flippable = dynamic_cast<Flippable*>(_target)) flippable->setFlipX(_flip);
}

FlipY* FlipY::create(bool flipY) {
    return createWith(new (std::nothrow) FlipY(), flipY);
}

bool FlipY::init(bool flipY) {
    _flip = flipY;
    return true;
}

FlipY* FlipY::clone() const {
    return keepTag(FlipY::create(_flip), this);
}

FlipY* FlipY::reverse() const {
    return FlipY::create(!_flip);
}

void FlipY::update(float t) {
    (void)t;
    if (auto* flippable = dynamic_cast<Flippable*>(_target)) flippable->setFlipY(_flip);
}

// ---- Place / RemoveSelf ---------------------------------------------------------------------------

Place* Place::create(const Vec2& position) {
    return createWith(new (std::nothrow) Place(), position);
}

bool Place::init(const Vec2& position) {
    _position = position;
    return true;
}

Place* Place::clone() const {
    return keepTag(Place::create(_position), this);
}

// The position the node had before is not recorded, so the reverse places it at the same point and
// does not bring it back.
Place* Place::reverse() const {
    return Place::create(_position);
}

void Place::update(float t) {
    (void)t;
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createWith(new (std::nothrow) RemoveSelf(), cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const {
    return keepTag(RemoveSelf::create(_cleanup), this);
}

// The former parent is not remembered, so the reverse is another removal with the same clean-up
// choice, not a re-adding.
RemoveSelf* RemoveSelf::reverse() const {
    return RemoveSelf::create(_cleanup);
}

void RemoveSelf::update(float t) {
    (void)t;
    // With clean-up this stops the very action that is running (and the sequence holding it); the
    // action manager keeps both alive until the step returns.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

// ---- CallFunc -------------------------------------------------------------------------------------

CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector) {
    return createWith(new (std::nothrow) CallFunc(), selectorTarget, selector);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return createWith(new (std::nothrow) CallFunc(), function);
}

// Both parts are checked before anything is stored, so a refused action has retained nothing.
bool CallFunc::init(Ref* selectorTarget, SEL_CallFunc selector) {
    if (!selectorTarget || !selector) {
        log("CallFunc::create - null target or selector");
        return false;
    }
    setSelectorTarget(selectorTarget);
    _selector = selector;
    return true;
}

// This form leaves _selectorTarget null, so getTargetCallback() returns null for an action made
// from a function.
bool CallFunc::init(const std::function<void()>& function) {
    if (!function) {
        log("CallFunc::create - empty function");
        return false;
    }
    _function = function;
    return true;
}

// Releases the target for the derived call classes too, so they must not release it themselves.
CallFunc::~CallFunc() {
    QX_SAFE_RELEASE(_selectorTarget);
}

void CallFunc::setSelectorTarget(Ref* selectorTarget) {
    // Retain comes before release because both may be the same object: with a count of 1,
    // releasing first would destroy it before it could be retained again.
    QX_SAFE_RETAIN(selectorTarget);
    QX_SAFE_RELEASE(_selectorTarget);
    _selectorTarget = selectorTarget;
}

// A non-empty _function tells which init was used. The copy shares the selector target but gets
// its own copy of the function, including whatever it captured by value.
CallFunc* CallFunc::clone() const {
    CallFunc* copy = _function ? CallFunc::create(_function) : CallFunc::create(_selectorTarget, _selector);
    return keepTag(copy, this);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float t) {
    (void)t;
    // The call may stop this action and drop the last other reference to it. Without this one, the
    // function and its captures could be destroyed while still running.
    RefPtr<CallFunc> keepAlive(this);
    execute();
}

void CallFunc::execute() {
    if (_function) {
        _function();
    } else if (_selectorTarget && _selector) {
        invoke(_selectorTarget, _selector);
    }
}

// ---- CallFuncN ------------------------------------------------------------------------------------

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector) {
    return createWith(new (std::nothrow) CallFuncN(), selectorTarget, selector);
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return createWith(new (std::nothrow) CallFuncN(), function);
}

// Fills this class's own _selector; the private one in CallFunc stays null, which is why clone()
// and execute() must be overridden as well.
bool CallFuncN::init(Ref* selectorTarget, SEL_CallFuncN selector) {
    if (!selectorTarget || !selector) {
        log("CallFuncN::create - null target or selector");
        return false;
    }
    setSelectorTarget(selectorTarget);
    _selector = selector;
    return true;
}

bool CallFuncN::init(const std::function<void(Node*)>& function) {
    if (!function) {
        log("CallFuncN::create - empty function");
        return false;
    }
    _function = function;
    return true;
}

CallFuncN* CallFuncN::clone() const {
    CallFuncN* copy = _function ? CallFuncN::create(_function) : CallFuncN::create(_selectorTarget, _selector);
    return keepTag(copy, this);
}

CallFuncN* CallFuncN::reverse() const {
    return clone();
}

// Reached through CallFunc::update, so the action is kept alive here too.
void CallFuncN::execute() {
    if (_function) {
        _function(_target);
    } else if (_selectorTarget && _selector) {
        invoke(_selectorTarget, _selector, _target);
    }
}

// ---- CallFuncND -----------------------------------------------------------------------------------

CallFuncND* CallFuncND::create(Ref* selectorTarget, SEL_CallFuncND selector, void* data) {
    return createWith(new (std::nothrow) CallFuncND(), selectorTarget, selector, data);
}

CallFuncND* CallFuncND::create(const std::function<void(Node*, void*)>& function, void* data) {
    return createWith(new (std::nothrow) CallFuncND(), function, data);
}

// The data pointer is stored as it is and may be null; it must stay valid for as long as this
// action or a clone of it can still run.
bool CallFuncND::init(Ref* selectorTarget, SEL_CallFuncND selector, void* data) {
    if (!selectorTarget || !selector) {
        log("CallFuncND::create - null target or selector");
        return false;
    }
    setSelectorTarget(selectorTarget);
    _selector = selector;
    _data = data;
    return true;
}

bool CallFuncND::init(const std::function<void(Node*, void*)>& function, void* data) {
    if (!function) {
        log("CallFuncND::create - empty function");
        return false;
    }
    _function = function;
    _data = data;
    return true;
}

// The copy gets the same data pointer, not a copy of what it points to.
CallFuncND* CallFuncND::clone() const {
    CallFuncND* copy =
        _function ? CallFuncND::create(_function, _data) : CallFuncND::create(_selectorTarget, _selector, _data);
    return keepTag(copy, this);
}

CallFuncND* CallFuncND::reverse() const {
    return clone();
}

void CallFuncND::execute() {
    if (_function) {
        _function(_target, _data);
    } else if (_selectorTarget && _selector) {
        invoke(_selectorTarget, _selector, _target, _data);
    }
}

// ---- CallFuncO ------------------------------------------------------------------------------------

CallFuncO* CallFuncO::create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object) {
    return createWith(new (std::nothrow) CallFuncO(), selectorTarget, selector, object);
}

// A null object is accepted and passed on to the call as null; only the target and the selector
// are required.
bool CallFuncO::init(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object) {
    if (!selectorTarget || !selector) {
        log("CallFuncO::create - null target or selector");
        return false;
    }
    setSelectorTarget(selectorTarget);
    _selector = selector;
    QX_SAFE_RETAIN(object);
    _object = object;
    return true;
}

// Only the object is released here; the base destructor runs next and releases the selector
// target.
CallFuncO::~CallFuncO() {
    QX_SAFE_RELEASE(_object);
}

// The clone refers to the same object but retains it again, so either action can be destroyed
// first.
CallFuncO* CallFuncO::clone() const {
    return keepTag(CallFuncO::create(_selectorTarget, _selector, _object), this);
}

CallFuncO* CallFuncO::reverse() const {
    return clone();
}

// There is no function form in this class, so the selector is the only case.
void CallFuncO::execute() {
    if (_selectorTarget && _selector) invoke(_selectorTarget, _selector, _object);
}

}  // namespace qx

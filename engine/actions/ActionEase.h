#pragma once
// Eases: wrap an interval action and reshape its progress, update(t) -> inner->update(f(t)).
// Every curve has f(0) = 0 and f(1) = 1 exactly, so the wrapped action still ends on its exact end
// value; back and elastic curves leave [0, 1] in between (the inner action overshoots).
// A null action gives nullptr (logged); a rate that is not positive is logged and taken as 1.

#include "actions/Action.h"

namespace qx {

// The curves, for code that eases values itself. t in [0, 1].
namespace tween {
float easeIn(float t, float rate);     // t^rate
float easeOut(float t, float rate);    // t^(1/rate)
float easeInOut(float t, float rate);  // easeIn over the first half, its mirror over the second
float exponentialIn(float t);          // 2^(10(t-1)), 0 at 0
float exponentialOut(float t);         // 1 - 2^(-10t), 1 at 1
float exponentialInOut(float t);
float sineIn(float t);     // 1 - cos(t*pi/2)
float sineOut(float t);    // sin(t*pi/2)
float sineInOut(float t);  // (1 - cos(t*pi)) / 2
// Back: overshoot s = 1.70158 (pulls back about 10% before leaving); the in-out form uses s * 1.525.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
// Elastic: an exponentially decaying sine of the given period (in units of t, default 0.3).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
// Bounce: out = a fall with three bounces of decreasing height (the standard 1/2.75 segments).
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
}  // namespace tween

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    ~ActionEase() override;

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return _inner; }
    // The eased progress for t.
    virtual float easedTime(float t) const = 0;

protected:
    ActionInterval* _inner = nullptr;
};

class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* action, float rate);
    float getRate() const { return _rate; }
    void setRate(float rate);

protected:
    float _rate = 1.f;
};

class EaseElastic : public ActionEase {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return _period; }
    void setPeriod(float period);

protected:
    float _period = DEFAULT_PERIOD;
};

// One class per curve. reverse() eases the reversed action with the mirrored curve (in <-> out, in-out
// stays); the mirror of EaseIn(r) is EaseOut(r) and back.

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    EaseExponentialInOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;
    float easedTime(float t) const override;
};

}  // namespace qx

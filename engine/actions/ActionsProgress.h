#pragma once
// Interval actions on a progress timer's percentage; on any other node they do nothing.
// ProgressTo starts from the percentage the timer has when the action starts; ProgressFromTo sets
// its start value itself. The end value is set exactly (the timer clamps it to 0..100).

#include "actions/Action.h"

namespace qx {

class ProgressTimer;

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);

    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _to = 0.f;
    float _from = 0.f;
    ProgressTimer* _timer = nullptr;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    // From the end value back to the start value.
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _from = 0.f;
    float _to = 0.f;
    ProgressTimer* _timer = nullptr;
};

}  // namespace qx

#pragma once
// Tweens a named property of the target from one value to another: every step calls the target's
// updateTweenAction(value, key). The target must implement ActionTweenDelegate (e.g. a service node
// fading the music volume); on any other node the tween only waits out its duration.

#include <string>

#include "actions/Action.h"

namespace qx {

class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    bool init(float duration, const std::string& key, float from, float to);

    ActionTween* clone() const override;
    ActionTween* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    const std::string& getKey() const { return _key; }

protected:
    std::string _key;
    float _from = 0.f;
    float _to = 0.f;
    ActionTweenDelegate* _delegate = nullptr;
};

}  // namespace qx

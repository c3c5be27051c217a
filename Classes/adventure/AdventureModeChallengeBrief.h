#pragma once
// The challenge's brief over the machine when the challenge starts: its goal and a go button. The player
// taps go (onButton): the brief closes and calls what the challenge manager registered, which hands the
// machine back and starts the challenge's clock.

#include "adventure/AdventureModeChallengeCallback.h"
#include "app/ModalLayer.h"

class AdventureModeChallenge;

class AdventureModeChallengeBrief : public ModalLayer {
public:
    static constexpr int kZOrder = 27;

    // create, then on the node at kZOrder.
    static AdventureModeChallengeBrief* showAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge);
    static AdventureModeChallengeBrief* create(qx::Node* node, AdventureModeChallenge* challenge);
    bool initAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge);
    ~AdventureModeChallengeBrief() override;

    void show();
    // Called once the brief has closed.
    void registerOnButtonTarget(qx::Ref* target, qx::SEL_CallFunc function);
    void setEnabledState(bool enabled) { _enabled = enabled; }
    // The go button: disables itself and closes the brief.
    void onButton(qx::Ref* sender = nullptr);
    // Removes the brief, then calls the registered function (once).
    void close();

protected:
    AdventureModeChallengeBrief() = default;

private:
    qx::Node* _node = nullptr;
    AdventureModeChallenge* _challenge = nullptr;
    AdventureModeChallengeCallback _onClosed;
    bool _enabled = true;
    bool _closed = false;
};

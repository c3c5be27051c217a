#pragma once
// The card of a failed challenge: what was reached of the goal, with go-to-map and retry buttons. The
// player taps one (onGoToMap, onRestartChallenge): the card closes and the opener's callback runs, once.

#include "adventure/AdventureModeChallengeCallback.h"
#include "app/ModalLayer.h"

class AdventureModeChallenge;

class AdventureModeChallengeFailedPopup : public ModalLayer {
public:
    static constexpr int kZOrder = 100;
    static constexpr int kOptionsDefault = 1;

    static AdventureModeChallengeFailedPopup* showAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                int options);
    static AdventureModeChallengeFailedPopup* showAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                int options, const qx::Vec2& origin);
    static AdventureModeChallengeFailedPopup* create(qx::Node* parent, AdventureModeChallenge* challenge, int options,
                                                     const qx::Vec2& origin);
    bool initAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge, int options, const qx::Vec2& origin);
    ~AdventureModeChallengeFailedPopup() override;

    void registerOnGoToMapCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void registerOnRestartChallengeCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void onGoToMap(qx::Ref* sender = nullptr);
    void onRestartChallenge(qx::Ref* sender = nullptr);

protected:
    AdventureModeChallengeFailedPopup() = default;

private:
    void closeWith(const AdventureModeChallengeCallback& callback);

    AdventureModeChallenge* _challenge = nullptr;
    int _options = kOptionsDefault;
    qx::Vec2 _origin;
    AdventureModeChallengeCallback _onGoToMap;
    AdventureModeChallengeCallback _onRestart;
    bool _closing = false;
};

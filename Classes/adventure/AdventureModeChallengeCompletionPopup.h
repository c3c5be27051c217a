#pragma once
// The card of a completed challenge: its medal, reward and (for a bonus game) score, with a go-to-map
// button. The player taps it (onGoToMap): the opener's callback runs once (the challenge manager pays the
// reward and leaves for the map).

#include <string>

#include "adventure/AdventureModeChallengeCallback.h"
#include "app/ModalLayer.h"

class AdventureModeChallenge;

class AdventureModeChallengeCompletionPopup : public ModalLayer {
public:
    static constexpr int kZOrder = 100;
    // Options: a gold medal (3) or another (1); both build the same card.
    static constexpr int kOptionsDefault = 1;
    static constexpr int kOptionsGold = 3;

    static AdventureModeChallengeCompletionPopup* showAsChildNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                  int options, const std::string& mapTag);
    static AdventureModeChallengeCompletionPopup* showAsChildNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                  int options, const std::string& mapTag,
                                                                  const qx::Vec2& origin);
    static AdventureModeChallengeCompletionPopup* create(qx::Node* parent, AdventureModeChallenge* challenge,
                                                         int options, const std::string& mapTag,
                                                         const qx::Vec2& origin);
    bool initAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge, int options, const std::string& mapTag,
                           const qx::Vec2& origin);
    ~AdventureModeChallengeCompletionPopup() override;

    void registerOnGoToMapCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void hideScoreResult() { _scoreResultShown = false; }
    bool isScoreResultShown() const { return _scoreResultShown; }
    void onGoToMap(qx::Ref* sender = nullptr);
    int getOptions() const { return _options; }

protected:
    AdventureModeChallengeCompletionPopup() = default;

private:
    AdventureModeChallenge* _challenge = nullptr;
    int _options = kOptionsDefault;
    std::string _mapTag;
    qx::Vec2 _origin;
    AdventureModeChallengeCallback _onGoToMap;
    bool _scoreResultShown = true;
    bool _closing = false;
};

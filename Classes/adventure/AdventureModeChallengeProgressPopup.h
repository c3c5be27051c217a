#pragma once
// The card of one challenge: its goal and progress, with play (or resume) and skip. Inside a machine the
// player taps resume (onPlay): the card closes and the machine plays on; on the map play opens the
// challenge. The opener registers what the buttons call.

#include <string>

#include "adventure/AdventureModeChallengeCallback.h"
#include "app/ModalLayer.h"

class AdventureModeChallenge;

class AdventureModeChallengeProgressPopup : public ModalLayer {
public:
    // Opened inside a machine (resume and close) or on the map (play and close).
    enum CPPOptions { kOptionsInMachine = 1, kOptionsOnMap = 2 };

    static constexpr int kZOrder = 100;

    // On the parent at kZOrder; the first form grows from the window centre.
    static AdventureModeChallengeProgressPopup* showAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                  CPPOptions options, const std::string& mapTag);
    static AdventureModeChallengeProgressPopup* showAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge,
                                                                  CPPOptions options, const qx::Vec2& origin,
                                                                  const std::string& mapTag);
    static AdventureModeChallengeProgressPopup* create(qx::Node* parent, AdventureModeChallenge* challenge,
                                                       CPPOptions options, const qx::Vec2& origin,
                                                       const std::string& mapTag);
    bool initAsChildOfNode(qx::Node* parent, AdventureModeChallenge* challenge, CPPOptions options,
                           const qx::Vec2& origin, const std::string& mapTag);
    ~AdventureModeChallengeProgressPopup() override;
    // The callbacks go with the screen: over a machine their target is the machine, the card's own parent,
    // which the card would otherwise keep alive.
    void cleanup() override;

    void registerOnPlayCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void registerOnGoToMapCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    // Not retained.
    void registerOnSkipChallengeWithNoGemsAttemptCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void onPlay(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);
    // The manager hears that no progress popup is shown; the card is closing (the opener removes it).
    void closeInstantly();
    void disableMenu() { _menuEnabled = false; }
    bool isMenuEnabled() const { return _menuEnabled; }
    std::string getChallengeStageTag() const;
    int getOptions() const { return _options; }

protected:
    AdventureModeChallengeProgressPopup() = default;

private:
    AdventureModeChallenge* _challenge = nullptr;
    int _options = kOptionsInMachine;
    qx::Vec2 _origin;
    std::string _mapTag;
    AdventureModeChallengeCallback _onPlay;
    AdventureModeChallengeCallback _onGoToMap;
    AdventureModeChallengeCallback _onSkipWithNoGems;
    bool _closing = false;
    bool _menuEnabled = true;
};

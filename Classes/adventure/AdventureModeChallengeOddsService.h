#pragma once
// The adventure mode's reward values, which the game server tunes, and the challenge changes it sends
// (targets, time limits, texts, minimum bets). The challenge manager owns the one instance and computes every
// challenge and chapter reward with it. Game thread only.

#include <new>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeChallengeOddsService : public qx::Ref {
public:
    static constexpr int kDefaultBaseValue = 500;
    static constexpr float kDefaultBronzeFactor = 0.2f;
    static constexpr float kDefaultSilverFactor = 0.3f;
    static constexpr float kDefaultGoldFactor = 0.5f;
    static constexpr float kDefaultChapterCompleteFactor = 0.3f;

    static AdventureModeChallengeOddsService* create() {
        return qx::createWith(new (std::nothrow) AdventureModeChallengeOddsService());
    }
    ~AdventureModeChallengeOddsService() override;
    bool init();

    // The default values and a new empty updates dictionary.
    void loadDefaults();
    void pollServer();

    // Challenge UUID to the dictionary of texts of its changes.
    qx::Dictionary* getChallengeUpdatesDictionary() const { return _challengeUpdates; }
    int getBaseValue() const { return _baseValue; }
    // By position in the stage: bronze (0), silver (1), gold (2); 0 for any other position.
    float getFactorForPosition(int position) const;
    float getRewardValueForChapterComplete() const { return _chapterCompleteFactor; }

    // floor(L x base x (9 x stage + 15) x factor(position) / 100) x 100 coins, L = (1 + ln(1 + 0.02 x level))^3
    // with the player's level: a whole number of hundreds, truncated towards zero.
    double calculateRewardForStageAndChallengeIndex(int stageIndex, int position) const;
    // The challenge's stage and position in its stage; 0 without a challenge.
    double calculateRewardForChallenge(const AdventureModeChallenge* challenge) const;

protected:
    AdventureModeChallengeOddsService() = default;

    int _baseValue = kDefaultBaseValue;
    float _bronzeFactor = kDefaultBronzeFactor;
    float _silverFactor = kDefaultSilverFactor;
    float _goldFactor = kDefaultGoldFactor;
    float _chapterCompleteFactor = kDefaultChapterCompleteFactor;
    qx::Dictionary* _challengeUpdates = nullptr;
};

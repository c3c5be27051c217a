#pragma once
// The adventure mode's reward values, which the game server tunes, and the challenge changes it sends
// (targets, time limits, texts, minimum bets). The challenge manager owns the one instance, asks it to poll
// each time the game becomes active, applies its changes to the map on show and computes every challenge and
// chapter reward with it. Game thread only.
//
// The reply of "adventuremode/getadventuremodeodds.php" (tag "ADVENTURE_MODE_CHALLENGE_NOTIFICATION"):
//   {"rewardValues": {"adventureModeBaseValue": 600 or "600", "adventureModeBronzePercent": 0.25 or "0.25",
//                     "adventureModeSilverPercent": ..., "adventureModeGoldPercent": ...},
//    "challengeUpdates": {"<UUID>": {"targetEventCount": 40 or "40", ...}, ...}}
// The values are read in that order; a member of an unexpected type (or a value no reward can use: a
// negative base, a factor that is negative or not finite, either above its maximum) is logged and ends the
// reading there, what was read before it stays. A member that is missing keeps its value. The updates replace
// the pending ones (each entry a dictionary of texts, integers written as decimal text). A reply that does not
// parse, a failed transfer or a status other than 200 keeps the last good values and the pending changes.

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
    // The largest base and medal factor a reply may set: every reward is base x factor times a level and stage
    // term, so an unbounded pair (a base of 2^31 with a factor of 3e19) asks for more coins than a wallet holds.
    static constexpr int kMaxBaseValue = 100000;
    static constexpr float kMaxFactor = 10.f;
    static constexpr const char* kEndpoint = "adventuremode/getadventuremodeodds.php";
    static constexpr const char* kReplyTag = "ADVENTURE_MODE_CHALLENGE_NOTIFICATION";

    // Observes its reply tag until it is destroyed.
    static AdventureModeChallengeOddsService* create() {
        return qx::createWith(new (std::nothrow) AdventureModeChallengeOddsService());
    }
    ~AdventureModeChallengeOddsService() override;
    bool init();

    // The default values and a new empty updates dictionary.
    void loadDefaults();
    // Asks the server, with "challenge_id" the shared manager's active challenge when it has one.
    void pollServer();
    void responsePollServer(qx::Ref* reply);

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

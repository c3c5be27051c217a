#pragma once
// Beat a score in a bonus game: the bonus's win decides at once, at or above the score completes the
// challenge, below it fails it (playing it again starts from 0).

#include <new>
#include <string>

#include "adventure/AdventureModeChallenge.h"

class AdventureModeBonusScoreChallenge : public AdventureModeChallenge {
public:
    static AdventureModeBonusScoreChallenge* create() {
        return qx::createWith(new (std::nothrow) AdventureModeBonusScoreChallenge());
    }

    qx::Dictionary* serializeProgressToDictionary() const override;
    void deserializeProgressFromDictionary(qx::Dictionary* progress) override;
    void handleEvent(AdventureModeChallengeEventType type, qx::Dictionary* event) override;
    void resetProgress() override;
    void updateChallengeTarget(qx::Dictionary* changes) override;
    void setChallengeDefinitionsFromDictionary(qx::Dictionary* definition) override;
    void simulateCompletion() override;
    void reset() override;
    bool init() override;
    float getProgressPercentage() const override { return percentOf(_score, _scoreToBeat); }

    int getScoreToBeat() const { return _scoreToBeat; }
    const std::string& getBonusGameTag() const { return _bonusGameTag; }
    int getScore() const { return _score; }

protected:
    AdventureModeBonusScoreChallenge() = default;

private:
    int _scoreToBeat = 0;
    std::string _bonusGameTag;
    int _score = 0;
};

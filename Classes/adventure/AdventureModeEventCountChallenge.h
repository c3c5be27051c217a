/*
 * Holds the running count, the target and the event type of a counting challenge, on top of the
 * state kept by AdventureModeChallenge. The definition sets target and type, handleEvent raises
 * the count, and the serialize and deserialize pair carries the count between sessions.
 */
#pragma once
// Reach a number of one kind of machine event (big wins, bonuses completed, spins ...): each event of the
// challenge's type adds one.

#include <new>

#include "adventure/AdventureModeChallenge.h"

class AdventureModeEventCountChallenge : public AdventureModeChallenge {
public:
    static AdventureModeEventCountChallenge* create() {
        return qx::createWith(new (std::nothrow) AdventureModeEventCountChallenge());
    }

    qx::Dictionary* serializeProgressToDictionary() const override;
    void deserializeProgressFromDictionary(qx::Dictionary* progress) override;
    void handleEvent(AdventureModeChallengeEventType type, qx::Dictionary* event) override;
    void resetProgress() override;
    void updateChallengeTarget(qx::Dictionary* changes) override;
    void setChallengeDefinitionsFromDictionary(qx::Dictionary* definition) override;
    void print() const override;
    void simulateCompletion() override;
    void reset() override;
    bool init() override;
    // Worked out from the two counts on every call, so it follows a changed target at once: 3
    // events of 12 are a quarter of the way.
    float getProgressPercentage() const override { return percentOf(_eventCount, _targetEventCount); }

    int getTargetEventCount() const { return _targetEventCount; }
    AdventureModeChallengeEventType getEventType() const { return _eventType; }
    int getEventCount() const { return _eventCount; }
    // Writes the count alone. Reaching the target this way does not complete the challenge;
    // handleEvent makes that check.
    void setEventCount(int count) { _eventCount = count; }

protected:
    AdventureModeEventCountChallenge() = default;

private:
    int _targetEventCount = 0;
    AdventureModeChallengeEventType _eventType = AdventureModeChallengeEventTypeBigWin;
    int _eventCount = 0;
};

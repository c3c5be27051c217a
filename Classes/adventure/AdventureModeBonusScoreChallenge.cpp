/*
 * Decides a challenge from the win of one bonus game. The definition supplies the target and the
 * game's tag; a bonus-completed event that arrives while the challenge is in progress stores the
 * win and settles the state at once. Saved progress holds the score beside the base class's UUID
 * and state but not the target, so the target has to come from the definition again.
 */
#include "adventure/AdventureModeBonusScoreChallenge.h"

#include <climits>
#include <cmath>

#include "data/Dictionary.h"
#include "data/String.h"

using namespace qx;
using namespace AdventureModeChallengeText;

namespace {

// The bonus win as posted ("1500", "1.2e+06"), truncated; beyond the int range it is held at the range's end
// (the conversion of such a double is undefined), and a text that is no number reads 0.
int scoreFromText(const std::string& text) {
    const double value = String(text).doubleValue();
    if (std::isnan(value)) return 0;
    // Both int limits are exact as doubles, so these comparisons lose nothing: a win of "3e9" is
    // held at 2147483647.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

Dictionary* AdventureModeBonusScoreChallenge::serializeProgressToDictionary() const {
    return serializeProgressWithCount("score", _score);
}

void AdventureModeBonusScoreChallenge::deserializeProgressFromDictionary(Dictionary* progress) {
    deserializeProgressWithCount(progress, "score", _score);
}

void AdventureModeBonusScoreChallenge::handleEvent(AdventureModeChallengeEventType type, Dictionary* event) {
    AdventureModeChallenge::handleEvent(type, event);
    // Once the state has left in-progress, a further bonus result is ignored until start() runs
    // again.
    if (getState() != AdventureModeChallengeStateInProgress || type != AdventureModeChallengeEventTypeBonusCompleted) {
        return;
    }
    std::string score;
    readText(event, "bonusScore", score);
    _score = scoreFromText(score);
    // With a target of 1500, a win of 1500 completes the challenge and 1499 fails it.
    setState(_score >= _scoreToBeat ? AdventureModeChallengeStateCompleted : AdventureModeChallengeStateFailed);
}

void AdventureModeBonusScoreChallenge::resetProgress() {
    _score = 0;
}

void AdventureModeBonusScoreChallenge::updateChallengeTarget(Dictionary* changes) {
    AdventureModeChallenge::updateChallengeTarget(changes);
    // A missing key keeps the present target, unlike the definition setter below, which zeroes it
    // first.
    readInt(changes, "scoreToBeat", _scoreToBeat);
}

void AdventureModeBonusScoreChallenge::setChallengeDefinitionsFromDictionary(Dictionary* definition) {
    AdventureModeChallenge::setChallengeDefinitionsFromDictionary(definition);
    // Cleared first because readText leaves its output alone when the key is absent, and an
    // earlier definition's tag would survive.
    _bonusGameTag.clear();
    readText(definition, "bonusGameTag", _bonusGameTag);
    _scoreToBeat = 0;
    readInt(definition, "scoreToBeat", _scoreToBeat);
}

void AdventureModeBonusScoreChallenge::simulateCompletion() {
    AdventureModeChallenge::simulateCompletion();
    // Raised to the target so that the progress percentage agrees with the completed state.
    _score = _scoreToBeat;
}

void AdventureModeBonusScoreChallenge::reset() {
    AdventureModeChallenge::reset();
    // The base reset touches only the state and the clock, so the score is cleared here.
    resetProgress();
}

bool AdventureModeBonusScoreChallenge::init() {
    if (!AdventureModeChallenge::init()) return false;
    setChallengeType(AdventureModeChallengeTypeBonusScore);
    _scoreToBeat = 0;
    _bonusGameTag.clear();
    _score = 0;
    return true;
}

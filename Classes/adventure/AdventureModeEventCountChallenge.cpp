/*
 * Counts machine events of one type and completes the challenge when the count reaches its target.
 * Type and target come from the definition, while only the count is added to the saved progress.
 * The base class is called first in most overrides, and its state decides whether an event still
 * counts.
 */
#include "adventure/AdventureModeEventCountChallenge.h"

#include "data/Dictionary.h"
#include "data/SmartLogger.h"

using namespace qx;
using namespace AdventureModeChallengeText;

Dictionary* AdventureModeEventCountChallenge::serializeProgressToDictionary() const {
    return serializeProgressWithCount("eventCount", _eventCount);
}

void AdventureModeEventCountChallenge::deserializeProgressFromDictionary(Dictionary* progress) {
    deserializeProgressWithCount(progress, "eventCount", _eventCount);
}

void AdventureModeEventCountChallenge::handleEvent(AdventureModeChallengeEventType type, Dictionary* event) {
    AdventureModeChallenge::handleEvent(type, event);
    // The state is read after the base has handled the event, so a challenge that is not in
    // progress by then counts nothing.
    if (getState() != AdventureModeChallengeStateInProgress || type != _eventType) return;
    ++_eventCount;
    // With a target of 3, the third matching event raises the count from 2 to 3 and completes. The
    // comparison also holds when a changed target is already below the count.
    if (_eventCount >= _targetEventCount) setState(AdventureModeChallengeStateCompleted);
}

void AdventureModeEventCountChallenge::resetProgress() {
    _eventCount = 0;
}

void AdventureModeEventCountChallenge::updateChallengeTarget(Dictionary* changes) {
    AdventureModeChallenge::updateChallengeTarget(changes);
    // Only the target changes here. A count that already meets the new target completes on the
    // next matching event, not at once.
    readInt(changes, "targetEventCount", _targetEventCount);
}

void AdventureModeEventCountChallenge::setChallengeDefinitionsFromDictionary(Dictionary* definition) {
    AdventureModeChallenge::setChallengeDefinitionsFromDictionary(definition);
    std::string eventType;
    readText(definition, "eventType", eventType);
    _eventType = getChallengeEventTypeFromString(eventType);
    // Cleared first, so a target from an earlier definition is not carried over.
    _targetEventCount = 0;
    readInt(definition, "targetEventCount", _targetEventCount);
}

void AdventureModeEventCountChallenge::print() const {
    AdventureModeChallenge::print();
    SmartLogger::log("targetEventCount=%d, eventType=%ld, eventCount=%d", _targetEventCount,
                     static_cast<long>(_eventType), _eventCount);
}

void AdventureModeEventCountChallenge::simulateCompletion() {
    AdventureModeChallenge::simulateCompletion();
    // The count is raised to the target so that the progress shown and saved agrees with the
    // completion.
    _eventCount = _targetEventCount;
}

void AdventureModeEventCountChallenge::reset() {
    AdventureModeChallenge::reset();
    resetProgress();
}

bool AdventureModeEventCountChallenge::init() {
    if (!AdventureModeChallenge::init()) return false;
    setChallengeType(AdventureModeChallengeTypeEventCount);
    _targetEventCount = 0;
    _eventType = AdventureModeChallengeEventTypeBigWin;
    _eventCount = 0;
    return true;
}

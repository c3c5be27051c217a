/*
 * Adds up how many positions a chosen symbol held over ended spins and completes the challenge
 * once the target is reached. The definition supplies the symbol, the target and the winning-spins
 * rule; handleEvent() raises _symbolCount and moves the state. The count alone is this class's
 * saved progress, next to what the base class stores.
 */
#include "adventure/AdventureModeSymbolCountChallenge.h"

#include <string>

#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"

using namespace qx;
using namespace AdventureModeChallengeText;

Dictionary* AdventureModeSymbolCountChallenge::serializeProgressToDictionary() const {
    // AdventureModeProgressWriter looks for this same key in the record; under another name its
    // pattern would be refused and each changed record serialized in full.
    return serializeProgressWithCount("symbolCount", _symbolCount);
}

void AdventureModeSymbolCountChallenge::deserializeProgressFromDictionary(Dictionary* progress) {
    deserializeProgressWithCount(progress, "symbolCount", _symbolCount);
}

void AdventureModeSymbolCountChallenge::handleEvent(AdventureModeChallengeEventType type, Dictionary* event) {
    AdventureModeChallenge::handleEvent(type, event);
    // Read after the base class has handled the event, so a state it has just changed is the one
    // tested.
    if (getState() != AdventureModeChallengeStateInProgress || type != AdventureModeChallengeEventTypeSpinEnded) {
        return;
    }
    auto* symbols = event ? dynamic_cast<Dictionary*>(event->objectForKey("symbolsCountDictionary")) : nullptr;
    if (!symbols) return;
    std::string machineType;
    readText(event, "MACHINE_TYPE", machineType);
    const bool cascade = machineType == "MACHINE_TYPE_CASCADE";
    // Positions are listed under the symbol's index as text: for symbol 3, a list of four entries
    // under "3" adds 4.
    auto* positions = dynamic_cast<Array*>(symbols->objectForKey(std::to_string(_symbol)));
    if (positions) {
        auto* winning = dynamic_cast<Bool*>(event->objectForKey("isWinningSpin"));
        // Cascade machines count whatever the winning-spins rule says. Elsewhere, with the rule
        // on, an event without "isWinningSpin" counts as not winning.
        const bool counts = cascade || !_countOnlyInWinningSpins || (winning && winning->getValue());
        if (counts) _symbolCount += static_cast<int>(positions->count());
    }
    // On a cascade machine the target is tested even when this event lacks the symbol. The count
    // is not capped: 18 plus 4 against a target of 20 completes with 22.
    if ((positions || cascade) && _symbolCount >= _targetSymbolCount) setState(AdventureModeChallengeStateCompleted);
}

void AdventureModeSymbolCountChallenge::resetProgress() {
    _symbolCount = 0;
}

// Changes the target only; a count that already meets the new one completes at a later ended spin,
// not here.
void AdventureModeSymbolCountChallenge::updateChallengeTarget(Dictionary* changes) {
    AdventureModeChallenge::updateChallengeTarget(changes);
    readInt(changes, "targetSymbolCount", _targetSymbolCount);
}

void AdventureModeSymbolCountChallenge::setChallengeDefinitionsFromDictionary(Dictionary* definition) {
    AdventureModeChallenge::setChallengeDefinitionsFromDictionary(definition);
    std::string symbol;
    if (readText(definition, "symbol", symbol)) {
        _symbol = ResourceManager::sharedResourceManager()->returnSymbolIdx(symbol);
    }
    // Cleared before reading, so an earlier definition's target cannot carry over; the flag below
    // is treated likewise, whereas _symbol keeps its value when no symbol is given.
    _targetSymbolCount = 0;
    readInt(definition, "targetSymbolCount", _targetSymbolCount);
    _countOnlyInWinningSpins = false;
    readFlag(definition, "countOnlyInWinningSpins", _countOnlyInWinningSpins);
}

void AdventureModeSymbolCountChallenge::print() const {
    AdventureModeChallenge::print();
    SmartLogger::log("symbol=%d, targetSymbolCount=%d, countOnlyInWinningSpins=%s, symbolCount=%d", _symbol,
                     _targetSymbolCount, _countOnlyInWinningSpins ? "YES" : "NO", _symbolCount);
}

void AdventureModeSymbolCountChallenge::simulateCompletion() {
    AdventureModeChallenge::simulateCompletion();
    // Brings the count into line with the completed state, so the percentage and the saved record
    // agree with it.
    _symbolCount = _targetSymbolCount;
}

void AdventureModeSymbolCountChallenge::reset() {
    AdventureModeChallenge::reset();
    // Only the count goes back to 0; symbol, target and rule stay as defined.
    resetProgress();
}

bool AdventureModeSymbolCountChallenge::init() {
    if (!AdventureModeChallenge::init()) return false;
    setChallengeType(AdventureModeChallengeTypeSymbolCount);
    _symbol = 0;
    _targetSymbolCount = 0;
    _countOnlyInWinningSpins = false;
    _symbolCount = 0;
    return true;
}

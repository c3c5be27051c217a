/*
 * Keeps an ordered list of challenges and answers questions about the stage by walking it. init()
 * makes the list and must succeed before anything else is called, since the other methods use
 * _challenges without a null test. readStageDefinitionsFromDictionary() then fills it. Whether the
 * stage is locked or completed is not stored but worked out from the challenges' states at each
 * call, so it cannot drift from them.
 */
#include "adventure/AdventureModeStage.h"

#include <string>

#include "adventure/AdventureModeChallenge.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"

using namespace qx;

AdventureModeStage::~AdventureModeStage() {
    QX_SAFE_RELEASE_NULL(_challenges);
}

bool AdventureModeStage::init() {
    // A repeated init() drops the earlier list first; the retain below is balanced here or in the
    // destructor.
    QX_SAFE_RELEASE_NULL(_challenges);
    _challenges = Array::create();
    QX_SAFE_RETAIN(_challenges);
    _stageIndex = 0;
    return _challenges != nullptr;
}

// Appends to the list without emptying it, so reading a second definition needs init() in between.
void AdventureModeStage::readStageDefinitionsFromDictionary(Dictionary* definition, int chapterIndex,
                                                            const std::string& chapterTitle) {
    AdventureModeChallengeText::readInt(definition, "stageIndex", _stageIndex);
    auto* entries = definition ? dynamic_cast<Array*>(definition->objectForKey("challenges")) : nullptr;
    if (!entries) return;
    for (Ref* entry : *entries) {
        auto* challengeDefinition = dynamic_cast<Dictionary*>(entry);
        if (!challengeDefinition) continue;
        AdventureModeChallenge* challenge = AdventureModeChallenge::parseChallengeInfoDictionary(challengeDefinition);
        if (!challenge) continue;
        challenge->setChapterIndex(chapterIndex);
        challenge->setStageIndex(_stageIndex);
        // Taken before the challenge is added, so it equals its position in the list: if the
        // second of three entries is unsupported, the others get 0 and 1.
        challenge->setIndexInStage(static_cast<int>(_challenges->count()));
        challenge->setChapterTitle(chapterTitle);
        // Shown counting from one: stage index 0 reads "STAGE 1".
        challenge->setStageTitle("STAGE " + std::to_string(_stageIndex + 1));
        challenge->setState(AdventureModeChallengeStateLocked);
        _challenges->addObject(challenge);
        // Gives up the reference the parse handed over; from here the list keeps the challenge
        // alive.
        challenge->release();
    }
}

// Null for an index out of range, which getChapterIndex() and unlock() rely on for an empty stage.
AdventureModeChallenge* AdventureModeStage::getChallengeAtIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _challenges->count()) return nullptr;
    return static_cast<AdventureModeChallenge*>(_challenges->objectAtIndex(static_cast<size_t>(index)));
}

int AdventureModeStage::getNumOfChallenges() const {
    return static_cast<int>(_challenges->count());
}

int AdventureModeStage::getNumOfCompletedChallenges() const {
    int completed = 0;
    for (Ref* object : *_challenges) {
        if (static_cast<AdventureModeChallenge*>(object)->isCompletedSuccessfully()) ++completed;
    }
    return completed;
}

int AdventureModeStage::getChapterIndex() const {
    AdventureModeChallenge* first = getChallengeAtIndex(0);
    return first ? first->getChapterIndex() : 0;
}

void AdventureModeStage::unlock() {
    if (AdventureModeChallenge* first = getChallengeAtIndex(0)) first->unlock();
}

// A single challenge in another state is enough to make the stage count as open.
bool AdventureModeStage::isLocked() const {
    for (Ref* object : *_challenges) {
        if (!static_cast<AdventureModeChallenge*>(object)->isLocked()) return false;
    }
    return true;
}

bool AdventureModeStage::isCompletedSuccessfully() const {
    return getNumOfCompletedChallenges() == getNumOfChallenges();
}

void AdventureModeStage::print() const {
    SmartLogger::log("Stage %d challenges", _stageIndex);
    for (Ref* object : *_challenges) static_cast<AdventureModeChallenge*>(object)->print();
}

void AdventureModeStage::reset() {
    for (Ref* object : *_challenges) static_cast<AdventureModeChallenge*>(object)->reset();
}

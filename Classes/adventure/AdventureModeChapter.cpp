/*
 * Builds a chapter's stages from its definition and answers questions about the chapter by asking
 * those stages. Lock, completion and earned medals are not stored here but worked out on each
 * call, so they follow the stages' state. Call init before anything else, since the other methods
 * use the stage array without a null check. The required medals are only kept and printed here:
 * unlock does not compare them with getUnlockProgress, so that decision lies with the caller.
 */
#include "adventure/AdventureModeChapter.h"

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeStage.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/Values.h"

using namespace qx;

AdventureModeChapter::~AdventureModeChapter() {
    QX_SAFE_RELEASE_NULL(_stages);
}

bool AdventureModeChapter::init() {
    QX_SAFE_RELEASE_NULL(_stages);
    _stages = Array::create();
    QX_SAFE_RETAIN(_stages);
    _chapterIndex = 0;
    _chapterTitle.clear();
    _requiredMedals = AdventureModeMedals();
    return _stages != nullptr;
}

// Index and title are read before the stages because each stage is given both. Stages are
// appended, so reading a second definition without init in between would keep the old ones as
// well.
void AdventureModeChapter::readChapterDefinitionsFromDictionary(Dictionary* definition) {
    AdventureModeChallengeText::readInt(definition, "chapterIndex", _chapterIndex);
    AdventureModeChallengeText::readText(definition, "chapterTitle", _chapterTitle);
    if (auto* entries = definition ? dynamic_cast<Array*>(definition->objectForKey("stages")) : nullptr) {
        for (Ref* entry : *entries) {
            auto* stageDefinition = dynamic_cast<Dictionary*>(entry);
            // A skipped entry leaves no gap: if the second of three is not a dictionary, the third
            // ends up at position 1.
            if (!stageDefinition) continue;
            AdventureModeStage* stage = AdventureModeStage::create();
            if (!stage) continue;
            stage->readStageDefinitionsFromDictionary(stageDefinition, _chapterIndex, _chapterTitle);
            _stages->addObject(stage);
        }
    }
    readChapterUnlockInfo(definition ? dynamic_cast<Dictionary*>(definition->objectForKey("unlockInfo")) : nullptr);
}

void AdventureModeChapter::readChapterUnlockInfo(Dictionary* unlockInfo) {
    _requiredMedals = AdventureModeMedals();
    AdventureModeChallengeText::readInt(unlockInfo, "numOfBronzeMedals", _requiredMedals.bronze);
    AdventureModeChallengeText::readInt(unlockInfo, "numOfSilverMedals", _requiredMedals.silver);
    AdventureModeChallengeText::readInt(unlockInfo, "numOfGoldMedals", _requiredMedals.gold);
}

// The index is the position in the array, which need not equal the stage's own getStageIndex.
AdventureModeStage* AdventureModeChapter::getStageAtIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _stages->count()) return nullptr;
    return static_cast<AdventureModeStage*>(_stages->objectAtIndex(static_cast<size_t>(index)));
}

Array* AdventureModeChapter::getStageIndices() const {
    Array* indices = Array::createWithCapacity(_stages->count());
    for (Ref* object : *_stages) {
        indices->addObject(Integer::create(static_cast<AdventureModeStage*>(object)->getStageIndex()));
    }
    return indices;
}

int AdventureModeChapter::getNumOfStages() const {
    return static_cast<int>(_stages->count());
}

// Medals are cumulative per stage: three completed challenges count as bronze, silver and gold at
// once. Stages with 3, 2 and 0 completed give bronze 2, silver 2, gold 1.
AdventureModeMedals AdventureModeChapter::getUnlockProgress() const {
    AdventureModeMedals earned;
    for (Ref* object : *_stages) {
        const int completed = static_cast<AdventureModeStage*>(object)->getNumOfCompletedChallenges();
        if (completed < 1 || completed > 3) continue;
        ++earned.bronze;
        if (completed >= 2) ++earned.silver;
        if (completed == 3) ++earned.gold;
    }
    return earned;
}

void AdventureModeChapter::unlock() {
    if (AdventureModeStage* first = getStageAtIndex(0)) first->unlock();
}

// The first stage stands for the whole chapter, matching unlock, which opens only that one. A
// chapter without stages reads as locked, and unlock does nothing to it.
bool AdventureModeChapter::isLocked() const {
    AdventureModeStage* first = getStageAtIndex(0);
    return !first || first->isLocked();
}

// True for a chapter without stages, as no stage contradicts it.
bool AdventureModeChapter::isCompletedSuccessfully() const {
    for (Ref* object : *_stages) {
        if (!static_cast<AdventureModeStage*>(object)->isCompletedSuccessfully()) return false;
    }
    return true;
}

void AdventureModeChapter::print() const {
    SmartLogger::log("Chapter %d info", _chapterIndex);
    SmartLogger::log("Number of medals required to unlock chapter: bronze=%d, silver=%d, gold=%d",
                     _requiredMedals.bronze, _requiredMedals.silver, _requiredMedals.gold);
    for (Ref* object : *_stages) static_cast<AdventureModeStage*>(object)->print();
}

// Stages stay in the array, and the title and required medals are untouched, so the definition
// need not be read again.
void AdventureModeChapter::reset() {
    for (Ref* object : *_stages) static_cast<AdventureModeStage*>(object)->reset();
}

// The adventure mode's queries and one-shot flags (a part of AdventureModeChallengeManager; its header lists the other
// files): the active challenge, the stages, chapters and challenges of the current map, what is locked, what may open,
// the medals towards the next chapter, and the flags that tell the map what to animate.

#include <algorithm>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeManagerHelpers.h"
#include "adventure/AdventureModeStage.h"
#include "data/Array.h"

using namespace qx;

using challenge_manager_helpers::challengeAt;

// ---- Queries ----

void AdventureModeChallengeManager::setActiveChallenge(AdventureModeChallenge* challenge) {
    if (challenge == _activeChallenge) return;
    // The new challenge is retained before the old one is released, so a challenge kept alive
    // through the old one survives the swap. Null is accepted on either side, and passing it
    // simply drops the held challenge.
    QX_SAFE_RETAIN(challenge);
    QX_SAFE_RELEASE(_activeChallenge);
    _activeChallenge = challenge;
}

int AdventureModeChallengeManager::getActiveStageIndex() const {
    // With no active challenge the answer is 0, which is also the index of the first stage, so a
    // caller that must tell the two apart has to look at the challenge itself.
    return _activeChallenge ? _activeChallenge->getStageIndex() : 0;
}

int AdventureModeChallengeManager::getNumOfStages() const {
    return _collection->getNumOfStages();
}

int AdventureModeChallengeManager::getNumOfChapters() const {
    return _collection->getNumOfChapters();
}

Array* AdventureModeChallengeManager::getChallengesForStage(int stageIndex) const {
    return _collection->getChallengesForStage(stageIndex);
}

int AdventureModeChallengeManager::getNumOfChallengesInStage(int stageIndex) const {
    AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(stageIndex);
    // A stage index the collection does not know counts as a stage with no challenges.
    return stage ? stage->getNumOfChallenges() : 0;
}

int AdventureModeChallengeManager::getNumOfChallengesCompletedForStage(int stageIndex) const {
    AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(stageIndex);
    return stage ? stage->getNumOfCompletedChallenges() : 0;
}

AdventureModeChallenge* AdventureModeChallengeManager::getChallengeByUUID(const std::string& uuid) const {
    return _collection->getChallengeByUUID(uuid);
}

AdventureModeChallenge* AdventureModeChallengeManager::getCurrentChallengeForStage(int stageIndex) const {
    Array* challenges = getChallengesForStage(stageIndex);
    if (!challenges || challenges->count() == 0) return nullptr;
    // The first challenge in stored order that is not successfully completed is the current one,
    // whatever else its state. With done, done, open, open the third is returned. The cast is
    // unchecked, so the array must hold challenges and nothing else.
    for (Ref* object : *challenges) {
        auto* challenge = static_cast<AdventureModeChallenge*>(object);
        if (!challenge->isCompletedSuccessfully()) return challenge;
    }
    // With the whole stage completed the last challenge stands for it, so null means that the
    // stage has no challenges.
    return static_cast<AdventureModeChallenge*>(challenges->lastObject());
}

Array* AdventureModeChallengeManager::getStageIndicesForChapter(int chapterIndex) const {
    AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(chapterIndex);
    // An unknown chapter gives an empty array, not null, so the caller can loop over the result
    // without a check.
    return chapter ? chapter->getStageIndices() : Array::create();
}

int AdventureModeChallengeManager::getMaxUnlockedStageIndex() const {
    return _collection->getMaxUnlockedStage();
}

bool AdventureModeChallengeManager::isStageLocked(int stageIndex) const {
    AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(stageIndex);
    // A stage that does not exist counts as locked, so an index past the end is not taken for an
    // open stage.
    return !stage || stage->isLocked();
}

void AdventureModeChallengeManager::unlockStage(int stageIndex) {
    // Unlocks without asking canUnlockStage: whether the stage has been earned is for the caller
    // to check first. An unknown index is ignored.
    if (AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(stageIndex)) stage->unlock();
}

bool AdventureModeChallengeManager::isChapterLocked(int chapterIndex) const {
    AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(chapterIndex);
    return !chapter || chapter->isLocked();
}

void AdventureModeChallengeManager::unlockChapter(int chapterIndex) {
    // The range is checked before the collection is asked. As with stages, the conditions in
    // canUnlockChapter are not tested here.
    if (chapterIndex < 0 || chapterIndex >= getNumOfChapters()) return;
    if (AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(chapterIndex)) chapter->unlock();
}

bool AdventureModeChallengeManager::isChapterCompleted(int chapterIndex) const {
    AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(chapterIndex);
    return chapter && chapter->isCompletedSuccessfully();
}

bool AdventureModeChallengeManager::canUnlockStage(int stageIndex) const {
    AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(stageIndex);
    if (!stage) return false;
    // A stage already open answers true, so this means "may be open", not "is waiting to be
    // unlocked".
    if (!stage->isLocked()) return true;
    // A locked chapter holds all its stages back, and stage 0 has no stage before it to earn it.
    if (isChapterLocked(stage->getChapterIndex()) || stageIndex < 1) return false;
    // One completed challenge in the stage before is enough: stage 5 may open once stage 4 has 1.
    // The index runs on across chapters, so the first stage of a chapter looks at the last one of
    // the chapter before.
    return getNumOfChallengesCompletedForStage(stageIndex - 1) >= 1;
}

bool AdventureModeChallengeManager::canUnlockChapter(int chapterIndex) const {
    // Chapter 0 needs no medals, and negative indices are answered the same way.
    if (chapterIndex <= 0) return true;
    if (chapterIndex >= getNumOfChapters()) return false;
    // Both calls take the chapter before the one asked about. For chapter 2, the medals earned in
    // chapter 1 are held against the requirement that getRequiredProgressToNextChapter(1) reads
    // from chapter 2.
    return getProgressToNextChapter(chapterIndex - 1).reaches(getRequiredProgressToNextChapter(chapterIndex - 1));
}

AdventureModeMedals AdventureModeChallengeManager::getProgressToNextChapter(int chapterIndex) const {
    if (chapterIndex < 0 || chapterIndex >= getNumOfChapters()) return AdventureModeMedals();
    return _collection->getChapterUnlockProgress(chapterIndex);
}

AdventureModeMedals AdventureModeChallengeManager::getRequiredProgressToNextChapter(int chapterIndex) const {
    // The requirement is stored with the chapter it opens, hence the + 1. With 3 chapters, index 1
    // reads chapter 2, while index 2 has no next chapter and gets default medals.
    if (chapterIndex + 1 < 0 || chapterIndex + 1 >= getNumOfChapters()) return AdventureModeMedals();
    return _collection->getChapterUnlockInfo(chapterIndex + 1);
}

AdventureModeMedals AdventureModeChallengeManager::getRemainingProgressToNextChapter(int chapterIndex) const {
    const AdventureModeMedals required = getRequiredProgressToNextChapter(chapterIndex);
    const AdventureModeMedals earned = getProgressToNextChapter(chapterIndex);
    AdventureModeMedals remaining;
    // Each metal is clamped by itself, so a surplus of one does not pay for another. Required 5
    // bronze and 2 silver, earned 7 and 1, leaves 0 bronze and 1 silver.
    remaining.bronze = std::max(0, required.bronze - earned.bronze);
    remaining.silver = std::max(0, required.silver - earned.silver);
    remaining.gold = std::max(0, required.gold - earned.gold);
    return remaining;
}

bool AdventureModeChallengeManager::hasCompletedBronzeChallengesInFirstChapter() const {
    // Silver and gold are left out on purpose of this test: the first chapter can pass here while
    // canUnlockChapter(1) still refuses.
    return getProgressToNextChapter(0).bronze >= getRequiredProgressToNextChapter(0).bronze;
}

bool AdventureModeChallengeManager::isFirstChallengeEngaged() const {
    AdventureModeChallenge* first = challengeAt(getChallengesForStage(0), 0);
    // Engaged means that the first challenge has ended, won or lost. One that is still running
    // does not count.
    return first && (first->getState() == AdventureModeChallengeStateCompleted ||
                     first->getState() == AdventureModeChallengeStateFailed);
}

// ---- Flags ----

void AdventureModeChallengeManager::resetNewStageUnlockedFlag() {
    _newStageUnlocked = false;
    // 0 is a real stage index too, so the index has a meaning only while the flag beside it is
    // set.
    _unlockedStageIndex = 0;
}

void AdventureModeChallengeManager::resetNewChapterUnlockedFlag() {
    _newChapterUnlocked = false;
    _unlockedChapterIndex = 0;
}

void AdventureModeChallengeManager::setChapterCompleted(int chapterIndex, bool completed) {
    // The index is stored even when completed is false, so readers must test the flag before they
    // use it.
    _chapterCompleted = completed;
    _completedChapterIndex = chapterIndex;
}

void AdventureModeChallengeManager::resetChapterCompletionFlag() {
    _chapterCompleted = false;
    _completedChapterIndex = 0;
}

void AdventureModeChallengeManager::setNewCollectionItemFound(bool found, int stageIndex) {
    _newCollectionItemFound = found;
    _newCollectionItemFoundStageIndex = stageIndex;
}

void AdventureModeChallengeManager::resetCollectionItemFoundFlag() {
    _newCollectionItemFound = false;
    _newCollectionItemFoundStageIndex = 0;
}

void AdventureModeChallengeManager::resetAllFlag() {
    // Each flag is cleared together with its index. A new flag of this kind needs its reset added
    // here as well.
    resetNewStageUnlockedFlag();
    resetNewChapterUnlockedFlag();
    resetChapterCompletionFlag();
    resetCollectionItemFoundFlag();
}

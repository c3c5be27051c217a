/*
 * Keeps the challenges of one map at a time, their progress and the prizes owed for them. Loading
 * always goes in the same order: definitions fill a collection, saved progress is laid over it,
 * then chapters are unlocked. A change of map replaces the collection, but while a challenge runs
 * the request is parked in _deferredReloadMap until runDeferredReload. Completions from the server
 * pass through completeChallenges, which checks the order of play before it changes a state.
 * Progress files, sync flags and prize ids carry the map's tag, so _currentActiveMap must be right
 * whenever one is built.
 */
#include "adventure/AdventureModeChallengeManager.h"

#include <algorithm>
#include <new>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManagerHelpers.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "adventure/AdventureModeStage.h"
#include "adventure/AdventureModeSyncService.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OutsideNumber.h"
#include "data/OwedPrizes.h"
#include "data/Plist.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

using challenge_manager_helpers::addDragonEggForChallenge;
using challenge_manager_helpers::challengeAt;
using challenge_manager_helpers::isDragonEggChallenge;

namespace {
// A map tagged "desert" gets the key SYNC_EXISTS_FOR_desert.
std::string syncFlagKey(const std::string& mapTag) {
    return "SYNC_EXISTS_FOR_" + mapTag;
}

// A server sync waits for the map until its progress is read again.
bool isSyncWaitingFor(const std::string& mapTag) {
    // The flag is stored as a float: exactly 1 means waiting, and a missing key reads as 0.
    return KeyValueStore::getInstance()->getFloatForKey(syncFlagKey(mapTag), 0.f) == 1.f;
}

// Callers clear the flag after the reload. If the program ends in between, the flag is still set
// and the progress is read again next time.
void clearSyncWaitingFor(const std::string& mapTag) {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setFloatForKey(syncFlagKey(mapTag), 0.f);
    store->flush();
}
}  // namespace

namespace {
// Holds one reference of its own, taken in sharedManager.
AdventureModeChallengeManager* s_sharedManager = nullptr;
}  // namespace

// Creates the manager on first use. If that fails it returns nullptr, and the next call tries
// again.
AdventureModeChallengeManager* AdventureModeChallengeManager::sharedManager() {
    if (!s_sharedManager) {
        s_sharedManager = create();
        QX_SAFE_RETAIN(s_sharedManager);
    }
    return s_sharedManager;
}

void AdventureModeChallengeManager::forgetSharedNews() {
    // Does not create the manager: without one there are no flags to reset.
    if (s_sharedManager) s_sharedManager->resetAllFlag();
}

AdventureModeChallengeManager* AdventureModeChallengeManager::create() {
    return createWith(new (std::nothrow) AdventureModeChallengeManager());
}

AdventureModeChallengeManager::~AdventureModeChallengeManager() {
    // Keeps the notification centre from calling an object that is gone.
    NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE_NULL(_activeChallenge);
    QX_SAFE_RELEASE_NULL(_collection);
    QX_SAFE_RELEASE_NULL(_oddsService);
}

bool AdventureModeChallengeManager::init() {
    if (!Node::init()) return false;
    _oddsService = AdventureModeChallengeOddsService::create();
    QX_SAFE_RETAIN(_oddsService);
    _currentActiveMap = kDefaultMap;
    _collection = AdventureModeChallengeCollection::create();
    QX_SAFE_RETAIN(_collection);
    // Checked after both retains. On failure the destructor releases whichever of the two was
    // made.
    if (!_oddsService || !_collection) return false;
    // Definitions, progress and unlocking must stay in this order: progress can only be laid on
    // challenges that the definitions have created, and unlocking works on the states that were
    // loaded.
    _collection->parseChallengeDefinitionsFileForMap(_currentActiveMap);
    _challengeRunning = false;
    _scaleFactor = Tools::isHighRes() ? 1.f : 0.5f;
    loadProgressData();
    unlockFirstChapter();
    unlockAllRelevantChapters();
    resetAllFlag();
    _openingChallenge = false;
    _progressPopUpShown = false;
    _effectsLoaded = false;
    _extraRewards = 0;
    return true;
}

// ---- Map and progress ----

void AdventureModeChallengeManager::setCurrentActiveMap(const std::string& mapTag) {
    SmartLogger::log("AdventureModeChallengeManager::setCurrentActiveMap - %s", mapTag.c_str());
    _userInMap = true;
    // Replacing the collection under a running challenge would swap out the objects it works on,
    // so the map is only noted. One map is remembered, so a later request replaces an earlier one.
    if (_challengeRunning) {
        SmartLogger::log("AdventureModeChallengeManager::setCurrentActiveMap - %s waits for the running challenge",
                         mapTag.c_str());
        _deferredReloadMap = mapTag;
        return;
    }
    // Stands before the comparison with the active map, because a waiting sync calls for a fresh
    // read even when the map stays the same.
    if (isSyncWaitingFor(mapTag)) {
        loadProgressForCurrentMap(mapTag);
        clearSyncWaitingFor(mapTag);
        return;
    }
    if (mapTag == _currentActiveMap) return;
    // Must come before the load, which changes _currentActiveMap. Saved afterwards, the old map's
    // progress would no longer go to its own file.
    saveProgressData();
    loadProgressForCurrentMap(mapTag);
}

void AdventureModeChallengeManager::loadProgressForCurrentMap(const std::string& mapTag) {
    // Repeats the guard of setCurrentActiveMap for callers that come here directly.
    if (_challengeRunning) {
        SmartLogger::log(
            "AdventureModeChallengeManager::loadProgressForCurrentMap - %s waits for the running challenge",
            mapTag.c_str());
        _deferredReloadMap = mapTag;
        return;
    }
    // Made before any member changes, so a failure leaves the old map and its collection in use.
    AdventureModeChallengeCollection* collection = AdventureModeChallengeCollection::create();
    if (!collection) return;
    _currentActiveMap = mapTag;
    _progressWriter.clear();
    collection->retain();
    QX_SAFE_RELEASE(_collection);
    // Until loadProgressData chooses a new one, _activeChallenge still belongs to the collection
    // just released.
    _collection = collection;
    _collection->parseChallengeDefinitionsFileForMap(mapTag);
    loadProgressData();
    unlockFirstChapter();
    unlockAllRelevantChapters();
}

void AdventureModeChallengeManager::runDeferredReload() {
    // Does nothing without a parked request or while a challenge still runs, so it can be called
    // at any time.
    if (_deferredReloadMap.empty() || _challengeRunning) return;
    const std::string mapTag = _deferredReloadMap;
    _deferredReloadMap.clear();
    SmartLogger::log("AdventureModeChallengeManager::runDeferredReload - %s", mapTag.c_str());
    const bool sameMap = mapTag == _currentActiveMap;
    // The reload builds new challenge objects, so the active one is remembered by its UUID and not
    // by its pointer.
    const std::string activeUUID = _activeChallenge ? _activeChallenge->getUUID() : "";
    // For another map the present progress is saved first, while its tag is still current. For the
    // same map the file is read as it stands.
    if (!sameMap) saveProgressData();
    loadProgressForCurrentMap(mapTag);
    if (isSyncWaitingFor(mapTag)) clearSyncWaitingFor(mapTag);
    // The load made the file's last active stage current. This returns to the challenge that was
    // active before, and if its UUID is no longer found the load's choice stays.
    if (sameMap && !activeUUID.empty()) {
        if (AdventureModeChallenge* same = getChallengeByUUID(activeUUID)) setActiveChallenge(same);
    }
}

// For the tag "desert" the file is adventureModeProgressData_desert.plist in the writable folder.
std::string AdventureModeChallengeManager::progressFileForMap(const std::string& mapTag) {
    return FileUtils::getInstance()->getWritablePath() + "adventureModeProgressData_" + mapTag + ".plist";
}

void AdventureModeChallengeManager::loadProgressData() {
    SmartLogger::log("AdventureModeChallengeManager::loadProgressData() - LOADING progress data for [%s]",
                     _currentActiveMap.c_str());
    FileUtils* files = FileUtils::getInstance();
    const std::string path = progressFileForMap(_currentActiveMap);
    bool migrated = false;
    Dictionary* progress = files->isFileExist(path) ? Plist::readDictionary(path) : nullptr;
    // The size test tells a file with unreadable content from one of zero bytes. The latter is not
    // renamed, and its empty dictionary is used as it is.
    if (progress && progress->count() == 0 && files->getFileSize(path) > 0) {
        // A file that does not read as a property list: kept aside, so the next save does not destroy what
        // may still be recovered of it; the map starts as if it had none.
        SmartLogger::log("AdventureModeChallengeManager::loadProgressData - unreadable progress file kept as %s",
                         (path + ".unreadable").c_str());
        files->renameFile(path, path + ".unreadable");
        // For the default map this null also lets the older file be tried below.
        progress = nullptr;
    }
    if (!progress && _currentActiveMap == kDefaultMap) {
        SmartLogger::log("Trying to load older adventureModeProgressData file...");
        // Versions with one map kept the world map's progress under this name; it is read in place of the
        // missing file and saved under the new name.
        const std::string olderPath = files->getWritablePath() + "adventureModeProgressData.plist";
        if (files->isFileExist(olderPath)) {
            progress = Plist::readDictionary(olderPath);
            migrated = true;
        }
    }
    if (!progress) {
        SmartLogger::log("loadProgressData - no progress data was found for %s", _currentActiveMap.c_str());
        // A map without progress starts at stage 0. The collection keeps the states given by its
        // definitions, and settleStages is not run.
        setActiveChallenge(getCurrentChallengeForStage(0));
        return;
    }
    _collection->loadProgressDataFromProgressDictionary(progress);
    int lastActive = 0;
    AdventureModeChallengeText::readInt(progress, "lastActiveStageIndex", lastActive);
    // With 30 stages the indexes 0 to 29 are accepted. A stored 30, possible when the definitions
    // now hold fewer stages, falls back to 0.
    if (lastActive < 0 || lastActive >= getNumOfStages()) {
        lastActive = 0;
        progress->setObject(String::create("0"), "lastActiveStageIndex");
    }
    setActiveChallenge(getCurrentChallengeForStage(lastActive));
    // Needs the loaded states, and runs before the save below so that a file taken over already
    // holds the settled ones.
    settleStages();
    if (migrated) {
        SmartLogger::log("AdventureModeChallengeManager::loadProgressData - older progress file taken over");
        saveProgressData();
    }
}

// Opens stages that the loaded states entitle the player to, by two rules. Inside a chapter, a
// completed first challenge opens the next stage. If all the unlocked stages are completed, the
// first locked stage is opened as well, whatever its chapter.
void AdventureModeChallengeManager::settleStages() {
    const int stages = getNumOfStages();
    AdventureModeStage* firstLocked = nullptr;
    bool everyUnlockedCompleted = true;
    for (int s = 0; s < stages; ++s) {
        AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(s);
        if (!stage) continue;
        if (stage->isLocked()) {
            if (!firstLocked) firstLocked = stage;
            continue;
        }
        // The last stage has no successor, so next can be null. The chapter comparison keeps this
        // rule from opening a new chapter.
        AdventureModeStage* next = _collection->getStageFromGlobalStageIndex(s + 1);
        AdventureModeChallenge* first = stage->getChallengeAtIndex(0);
        if (next && next->isLocked() && next->getChapterIndex() == stage->getChapterIndex() && first &&
            first->isCompletedSuccessfully()) {
            if (AdventureModeChallenge* nextFirst = next->getChallengeAtIndex(0)) {
                nextFirst->setState(AdventureModeChallengeStateUnlocked);
            }
        }
        if (!stage->isCompletedSuccessfully()) everyUnlockedCompleted = false;
    }
    // Keeps a player who has finished all the open stages from being left with nothing to play. It
    // also applies when no stage is unlocked, because the flag then keeps its initial true.
    if (everyUnlockedCompleted && firstLocked) {
        if (AdventureModeChallenge* first = firstLocked->getChallengeAtIndex(0)) {
            first->setState(AdventureModeChallengeStateUnlocked);
        }
    }
}

void AdventureModeChallengeManager::saveProgressData() {
    SmartLogger::log("AdventureModeChallengeManager::saveProgressData() - SAVING progress data for [%s]",
                     _currentActiveMap.c_str());
    // Saving is refused for a map without stages.
    if (getNumOfStages() == 0) {
        // Without its definitions the map knows none of the file's challenges: writing would empty the file.
        SmartLogger::log("AdventureModeChallengeManager::saveProgressData - %s has no stages: file kept",
                         _currentActiveMap.c_str());
        return;
    }
    const std::string path = progressFileForMap(_currentActiveMap);
    // The writer returns true when it has dealt with the save. Otherwise the whole dictionary is
    // built and written here.
    if (_progressWriter.write(_collection, getActiveStageIndex(), path)) return;
    Dictionary* progress = Dictionary::create();
    // Stored as text, in the same form as the "0" that loadProgressData puts in for a bad index.
    progress->setObject(String::create(std::to_string(getActiveStageIndex())), "lastActiveStageIndex");
    _collection->saveProgressDataToProgressDictionary(progress);
    Plist::writeDictionaryInBackground(progress, path);
}

void AdventureModeChallengeManager::clearProgressData() {
    // Clearing comes first and saving last: the first chapter has to be unlocked again before a
    // challenge is made active, and the file must hold the finished result.
    _collection->clearProgressData();
    unlockFirstChapter();
    unlockAllRelevantChapters();
    setActiveChallenge(getCurrentChallengeForStage(0));
    saveProgressData();
}

// Applies the order of play to a completion sent by the server. The third challenge of stage 4
// (position 2) needs the first challenge of stage 3 and the challenge at position 1 of stage 4 to
// be completed. The first challenge of stage 0 needs nothing. The challenge must not be null.
bool AdventureModeChallengeManager::mayServerComplete(const AdventureModeChallenge* challenge) const {
    const int stageIndex = challenge->getStageIndex();
    if (stageIndex > 0) {
        AdventureModeChallenge* previousFirst = challengeAt(getChallengesForStage(stageIndex - 1), 0);
        if (!previousFirst || !previousFirst->isCompletedSuccessfully()) return false;
    }
    const int position = challenge->getIndexInStage();
    if (position == 0) return true;
    AdventureModeChallenge* before = challengeAt(getChallengesForStage(stageIndex), static_cast<size_t>(position - 1));
    return before && before->isCompletedSuccessfully();
}

void AdventureModeChallengeManager::completeChallenges(Array* uuids, bool skipUnknown, bool notify) {
    // Gathered in a separate pass, so that an unknown UUID, when skipUnknown is false, ends the
    // call before any state has changed. An element that is not a String counts as unknown.
    std::vector<AdventureModeChallenge*> gathered;
    if (uuids) {
        for (Ref* object : *uuids) {
            auto* uuid = dynamic_cast<String*>(object);
            AdventureModeChallenge* challenge = uuid ? getChallengeByUUID(uuid->getString()) : nullptr;
            if (challenge) {
                gathered.push_back(challenge);
            } else if (!skipUnknown) {
                SmartLogger::log("AdventureModeChallengeManager::completeChallenges() - unknown challenge [%s]",
                                 uuid ? uuid->getString().c_str() : "");
                return;
            }
        }
    }
    // The order of the list matters, since each completion can make the next one possible. With
    // nothing completed in stage 0, a list of its positions 0 and 1 completes both, while 1 before
    // 0 completes only position 0.
    for (AdventureModeChallenge* challenge : gathered) {
        const int chapterIndex = challenge->getChapterIndex();
        // A closed chapter ends the whole list. What was completed before it is saved, but the
        // flags are not reset and no notification is posted.
        if (chapterIndex > 0 && !canUnlockChapter(chapterIndex)) {
            SmartLogger::log("AdventureModeChallengeManager::completeChallenges() - chapter [%d] is not open",
                             chapterIndex);
            saveProgressData();
            return;
        }
        if (mayServerComplete(challenge)) {
            challenge->setState(AdventureModeChallengeStateCompleted);
            SmartLogger::log(
                "AdventureModeChallengeManager::completeChallenges() - Challenge index [%d] marked as complete",
                chapterIndex);
            handleChallengeCompletion(challenge);
        }
        if (isDragonEggChallenge(challenge)) addDragonEggForChallenge(challenge);
    }
    // Reached with a null or empty list too, which then still saves, resets the flags and notifies
    // if asked.
    saveProgressData();
    resetAllFlag();
    if (notify)
        NotificationCenter::getInstance()->postNotification("ADVENTURE_MODE_CHALLENGE_MANAGER_COMPLETE_CHALLENGES");
}

void AdventureModeChallengeManager::restoreChallenges(Array* records) {
    if (!records) return;
    Array* completions = Array::create();
    // Stays -1 when no record matches a challenge of this map, and the active stage then becomes
    // 0.
    int highestStage = -1;
    for (Ref* object : *records) {
        auto* record = dynamic_cast<Dictionary*>(object);
        std::string uuid;
        int state = 0;
        if (!record || !AdventureModeChallengeText::readText(record, "UUID", uuid) ||
            !AdventureModeChallengeText::readInt(record, "state", state)) {
            SmartLogger::log("Received corrupted challenge restore information.");
            AnalyticX::reportError("Received corrupted challenge restore information.");
            // One bad record ends the restore before the save and the completions below, though
            // counts from earlier records are already in the challenges.
            return;
        }
        // Collected before the lookup, so the list can hold UUIDs this map does not know. That is
        // why completeChallenges is called with skipUnknown set.
        if (state == AdventureModeChallengeStateCompleted) completions->addObject(String::create(uuid));
        AdventureModeChallenge* challenge = getChallengeByUUID(uuid);
        if (!challenge) continue;
        highestStage = std::max(highestStage, challenge->getStageIndex());
        AdventureModeSyncService::restoreCountFromRecord(challenge, record);
    }
    setActiveChallenge(getCurrentChallengeForStage(std::max(highestStage, 0)));
    saveProgressData();
    // Runs after the loop, so the counts of all records are in place before any challenge is
    // completed.
    if (completions->count() > 0) completeChallenges(completions, true, true);
}

void AdventureModeChallengeManager::applyChangesFromServer() {
    Dictionary* updates = _oddsService->getChallengeUpdatesDictionary();
    if (!updates || updates->count() == 0) {
        SmartLogger::log("AdventureModeChallengeManager::applyChangesFromServer - no changes received");
        return;
    }
    // The updates are keyed by UUID. Entries for challenges outside the loaded map, or whose value
    // is not a dictionary, are passed over.
    for (const auto& element : *updates) {
        AdventureModeChallenge* challenge = getChallengeByUUID(element.getStrKey());
        auto* changes = dynamic_cast<Dictionary*>(element.getObject());
        if (challenge && changes) challenge->updateChallengeTarget(changes);
    }
}

void AdventureModeChallengeManager::updateChallengeByUUID(const std::string& uuid, Dictionary* changes) {
    AdventureModeChallenge* challenge = getChallengeByUUID(uuid);
    if (challenge && changes) challenge->updateChallengeTarget(changes);
}

void AdventureModeChallengeManager::pollServerForChanges() {
    SmartLogger::log("AdventureModeChallengeManager::pollServerForChanges");
    _oddsService->pollServer();
}

Dictionary* AdventureModeChallengeManager::getAllUnlockedChallengesSerialised() {
    Dictionary* serialised = _collection->getAllUnlockedChallengesSerialised();
    // Leaves the dictionary to the autorelease pool, so a caller that wants to keep it must retain
    // it.
    serialised->autorelease();
    return serialised;
}

// ---- Rewards ----

double AdventureModeChallengeManager::calculateRewardForChallenge(const AdventureModeChallenge* challenge) const {
    return _oddsService->calculateRewardForChallenge(challenge);
}

double AdventureModeChallengeManager::calculateRewardForCurrentChallenge() const {
    // -1 means that no challenge is active, which keeps the case apart from a reward of 0.
    return _activeChallenge ? calculateRewardForChallenge(_activeChallenge) : -1.0;
}

// Multiplies the sum of the challenge rewards by the chapter factor, then adds the extra rewards
// unmultiplied. Rewards of 100, 200 and 300 with a factor of 0.5 and extras of 50 give 350.
// _extraRewards is not tied to a chapter, so it must have been set for this one. A chapter without
// stages yields the extras alone.
int AdventureModeChallengeManager::calculateRewardForChapter(int chapterIndex) const {
    double sum = 0.0;
    if (Array* stages = _collection->getStagesForChapter(chapterIndex)) {
        for (Ref* stage : *stages) {
            for (Ref* challenge : *static_cast<AdventureModeStage*>(stage)->getChallenges()) {
                sum += calculateRewardForChallenge(static_cast<AdventureModeChallenge*>(challenge));
            }
        }
    }
    // A high level times the largest values the server may set can pass the int range: the prize saturates.
    return OutsideNumber::toInt(sum * _oddsService->getRewardValueForChapterComplete() + _extraRewards);
}

// Adds up the rewards of challenges not yet completed, so it has to run before they are marked
// completed. With rewards of 100 (completed), 200 and 300 the extras are 500.
void AdventureModeChallengeManager::setExtraRewardsForSkippedChallenges(int chapterIndex) {
    // Reset before the lookup, so a chapter without stages does not keep the extras of an earlier
    // one.
    _extraRewards = 0;
    Array* stages = _collection->getStagesForChapter(chapterIndex);
    if (!stages) return;
    for (Ref* stage : *stages) {
        for (Ref* object : *static_cast<AdventureModeStage*>(stage)->getChallenges()) {
            auto* challenge = static_cast<AdventureModeChallenge*>(object);
            if (challenge->isCompletedSuccessfully()) continue;
            _extraRewards = OutsideNumber::toInt(_extraRewards + calculateRewardForChallenge(challenge));
        }
    }
}

// Chapter 2 of a map tagged "desert" gives adventureChapter:desert:2. The tag keeps equal chapter
// indexes of different maps apart, so owing and paying must happen with the same map active.
std::string AdventureModeChallengeManager::chapterPrizeId(int chapterIndex) const {
    return "adventureChapter:" + _currentActiveMap + ":" + std::to_string(chapterIndex);
}

double AdventureModeChallengeManager::oweChapterReward(int chapterIndex, bool commitNow) {
    const std::string id = chapterPrizeId(chapterIndex);
    // A prize already owed and earned keeps its amount. If 350 was recorded and the calculation
    // would now give 400, the answer is still 350.
    if (OwedPrizes::isOwed(id) && OwedPrizes::isEarned(id)) return OwedPrizes::owedCredit(id).coins;
    Wallet::Credit reward;
    reward.coins = calculateRewardForChapter(chapterIndex);
    OwedPrizes::oweEarning(id, reward, "AdventureModeChallengeManager::oweChapterReward");
    // Lets the caller have the debt written out at once, without waiting for a later flush.
    if (commitNow) qx::KeyValueStore::getInstance()->flush();
    return OwedPrizes::owedCredit(id).coins;
}

bool AdventureModeChallengeManager::isChapterRewardEarned(int chapterIndex) const {
    return OwedPrizes::isEarned(chapterPrizeId(chapterIndex));
}

// Includes the map's tag like the chapter ids. A null challenge gives an id that ends in the
// colon.
std::string AdventureModeChallengeManager::challengePrizeId(const AdventureModeChallenge* challenge) const {
    return std::string(kOwedRewardPrefix) + ":" + _currentActiveMap + ":" + (challenge ? challenge->getUUID() : "");
}

// Returns the id under which the reward can be looked up later. For a null challenge the id comes
// back but nothing is owed.
std::string AdventureModeChallengeManager::oweChallengeReward(const AdventureModeChallenge* challenge) {
    const std::string id = challengePrizeId(challenge);
    if (!challenge) return id;
    Wallet::Credit reward;
    reward.coins = calculateRewardForChallenge(challenge);
    OwedPrizes::oweEarning(id, reward, "adventure challenge " + challenge->getUUID());
    return id;
}

bool AdventureModeChallengeManager::isChallengeRewardEarned(const AdventureModeChallenge* challenge) const {
    // The null test comes first, so the id without a UUID is never looked up here.
    return challenge && OwedPrizes::isEarned(challengePrizeId(challenge));
}

bool AdventureModeChallengeManager::payChapterReward(int chapterIndex, const char* source) {
    // Builds the id from the active map, so the map must still be the one for which the reward was
    // owed.
    return OwedPrizes::pay(chapterPrizeId(chapterIndex), source);
}

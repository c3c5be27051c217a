#include "adventure/AdventureModeChallengeManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeStage.h"
#include "base/NotificationCenter.h"
#include "collections/DragonEggsCollectionManager.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "net/SmartLogger.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The chapter whose find-item challenges hide the dragon eggs.
constexpr int kDragonEggsChapterIndex = 7;

constexpr const char* kMapEffects[] = {
    "adventure_map_ui_menu_closes.mp3",
    "adventure_map_ui_menu_opens.mp3",
    "adventure_map_sound_touch_UI.mp3",
    "adventure_map_sound_touch_stage.mp3",
};

AdventureModeChallenge* challengeAt(Array* challenges, size_t index) {
    if (!challenges || index >= challenges->count()) return nullptr;
    return static_cast<AdventureModeChallenge*>(challenges->objectAtIndex(index));
}

bool isDragonEggChallenge(const AdventureModeChallenge* challenge) {
    return challenge && challenge->getChallengeType() == AdventureModeChallengeTypeFindItem &&
           challenge->getChapterIndex() == kDragonEggsChapterIndex;
}

// The dragon-eggs manager adds the challenge's egg to the collection: the first egg it has not found yet.
void addDragonEggForChallenge(AdventureModeChallenge* challenge) {
    auto* findItem = dynamic_cast<AdventureModeFindItemChallenge*>(challenge);
    if (!findItem || !findItem->getItemsFound()) return;
    for (const std::string& item : findItem->getItemsFound()->keys()) {
        if (findItem->isItemFound(item)) continue;
        DragonEggsCollectionManager::sharedManager()->addCurrentItemToCollectionForChallenge(findItem, item);
        return;
    }
}

std::string syncFlagKey(const std::string& mapTag) {
    return "SYNC_EXISTS_FOR_" + mapTag;
}

// A server sync waits for the map until its progress is read again.
bool isSyncWaitingFor(const std::string& mapTag) {
    return KeyValueStore::getInstance()->getFloatForKey(syncFlagKey(mapTag), 0.f) == 1.f;
}

void clearSyncWaitingFor(const std::string& mapTag) {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setFloatForKey(syncFlagKey(mapTag), 0.f);
    store->flush();
}

// The key of a counting kind's progress in its record; nullptr for find-item challenges, which restore
// nothing of their progress.
const char* progressCountKey(const AdventureModeChallenge* challenge) {
    switch (challenge->getChallengeType()) {
        case AdventureModeChallengeTypeEventCount:
            return "eventCount";
        case AdventureModeChallengeTypeBonusScore:
            return "score";
        case AdventureModeChallengeTypeSymbolCount:
            return "symbolCount";
        default:
            return nullptr;
    }
}

}  // namespace

AdventureModeChallengeManager* AdventureModeChallengeManager::sharedManager() {
    static AdventureModeChallengeManager* instance = [] {
        AdventureModeChallengeManager* manager = create();
        QX_SAFE_RETAIN(manager);
        return manager;
    }();
    return instance;
}

AdventureModeChallengeManager* AdventureModeChallengeManager::create() {
    return createWith(new (std::nothrow) AdventureModeChallengeManager());
}

AdventureModeChallengeManager::~AdventureModeChallengeManager() {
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
    if (!_oddsService || !_collection) return false;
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
    if (_challengeRunning) {
        SmartLogger::log("AdventureModeChallengeManager::setCurrentActiveMap - %s waits for the running challenge",
                         mapTag.c_str());
        _deferredReloadMap = mapTag;
        return;
    }
    if (isSyncWaitingFor(mapTag)) {
        loadProgressForCurrentMap(mapTag);
        clearSyncWaitingFor(mapTag);
        return;
    }
    if (mapTag == _currentActiveMap) return;
    saveProgressData();
    loadProgressForCurrentMap(mapTag);
}

void AdventureModeChallengeManager::loadProgressForCurrentMap(const std::string& mapTag) {
    if (_challengeRunning) {
        SmartLogger::log(
            "AdventureModeChallengeManager::loadProgressForCurrentMap - %s waits for the running challenge",
            mapTag.c_str());
        _deferredReloadMap = mapTag;
        return;
    }
    AdventureModeChallengeCollection* collection = AdventureModeChallengeCollection::create();
    if (!collection) return;
    _currentActiveMap = mapTag;
    _progressWriter.clear();
    collection->retain();
    QX_SAFE_RELEASE(_collection);
    _collection = collection;
    _collection->parseChallengeDefinitionsFileForMap(mapTag);
    loadProgressData();
    unlockFirstChapter();
    unlockAllRelevantChapters();
}

void AdventureModeChallengeManager::runDeferredReload() {
    if (_deferredReloadMap.empty() || _challengeRunning) return;
    const std::string mapTag = _deferredReloadMap;
    _deferredReloadMap.clear();
    SmartLogger::log("AdventureModeChallengeManager::runDeferredReload - %s", mapTag.c_str());
    const bool sameMap = mapTag == _currentActiveMap;
    const std::string activeUUID = _activeChallenge ? _activeChallenge->getUUID() : "";
    if (!sameMap) saveProgressData();
    loadProgressForCurrentMap(mapTag);
    if (isSyncWaitingFor(mapTag)) clearSyncWaitingFor(mapTag);
    if (sameMap && !activeUUID.empty()) {
        if (AdventureModeChallenge* same = getChallengeByUUID(activeUUID)) setActiveChallenge(same);
    }
}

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
    if (progress && progress->count() == 0 && files->getFileSize(path) > 0) {
        // A file that does not read as a property list: kept aside, so the next save does not destroy what
        // may still be recovered of it; the map starts as if it had none.
        SmartLogger::log("AdventureModeChallengeManager::loadProgressData - unreadable progress file kept as %s",
                         (path + ".unreadable").c_str());
        files->renameFile(path, path + ".unreadable");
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
        setActiveChallenge(getCurrentChallengeForStage(0));
        return;
    }
    _collection->loadProgressDataFromProgressDictionary(progress);
    int lastActive = 0;
    AdventureModeChallengeText::readInt(progress, "lastActiveStageIndex", lastActive);
    if (lastActive < 0 || lastActive >= getNumOfStages()) {
        lastActive = 0;
        progress->setObject(String::create("0"), "lastActiveStageIndex");
    }
    setActiveChallenge(getCurrentChallengeForStage(lastActive));
    settleStages();
    if (migrated) {
        SmartLogger::log("AdventureModeChallengeManager::loadProgressData - older progress file taken over");
        saveProgressData();
    }
}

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
    if (everyUnlockedCompleted && firstLocked) {
        if (AdventureModeChallenge* first = firstLocked->getChallengeAtIndex(0)) {
            first->setState(AdventureModeChallengeStateUnlocked);
        }
    }
}

void AdventureModeChallengeManager::saveProgressData() {
    SmartLogger::log("AdventureModeChallengeManager::saveProgressData() - SAVING progress data for [%s]",
                     _currentActiveMap.c_str());
    if (getNumOfStages() == 0) {
        // Without its definitions the map knows none of the file's challenges: writing would empty the file.
        SmartLogger::log("AdventureModeChallengeManager::saveProgressData - %s has no stages: file kept",
                         _currentActiveMap.c_str());
        return;
    }
    const std::string path = progressFileForMap(_currentActiveMap);
    if (_progressWriter.write(_collection, getActiveStageIndex(), path)) return;
    Dictionary* progress = Dictionary::create();
    progress->setObject(String::create(std::to_string(getActiveStageIndex())), "lastActiveStageIndex");
    _collection->saveProgressDataToProgressDictionary(progress);
    Plist::writeDictionaryInBackground(progress, path);
}

void AdventureModeChallengeManager::clearProgressData() {
    _collection->clearProgressData();
    unlockFirstChapter();
    unlockAllRelevantChapters();
    setActiveChallenge(getCurrentChallengeForStage(0));
    saveProgressData();
}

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
    for (AdventureModeChallenge* challenge : gathered) {
        const int chapterIndex = challenge->getChapterIndex();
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
    saveProgressData();
    resetAllFlag();
    if (notify)
        NotificationCenter::getInstance()->postNotification("ADVENTURE_MODE_CHALLENGE_MANAGER_COMPLETE_CHALLENGES");
}

void AdventureModeChallengeManager::restoreChallenges(Array* records) {
    if (!records) return;
    Array* completions = Array::create();
    int highestStage = -1;
    for (Ref* object : *records) {
        auto* record = dynamic_cast<Dictionary*>(object);
        std::string uuid;
        int state = 0;
        if (!record || !AdventureModeChallengeText::readText(record, "UUID", uuid) ||
            !AdventureModeChallengeText::readInt(record, "state", state)) {
            SmartLogger::log("Received corrupted challenge restore information.");
            AnalyticX::reportError("Received corrupted challenge restore information.");
            return;
        }
        if (state == AdventureModeChallengeStateCompleted) completions->addObject(String::create(uuid));
        AdventureModeChallenge* challenge = getChallengeByUUID(uuid);
        if (!challenge) continue;
        highestStage = std::max(highestStage, challenge->getStageIndex());
        const char* key = progressCountKey(challenge);
        if (!key) continue;
        int restored = 0;
        AdventureModeChallengeText::readInt(record, key, restored);
        Dictionary* own = challenge->serializeProgressToDictionary();
        int current = 0;
        AdventureModeChallengeText::readInt(own, key, current);
        if (restored > current) {
            own->setObject(String::create(std::to_string(restored)), key);
            challenge->deserializeProgressFromDictionary(own);
        }
    }
    setActiveChallenge(getCurrentChallengeForStage(std::max(highestStage, 0)));
    saveProgressData();
    if (completions->count() > 0) completeChallenges(completions, true, true);
}

void AdventureModeChallengeManager::applyChangesFromServer() {
    Dictionary* updates = _oddsService->getChallengeUpdatesDictionary();
    if (!updates || updates->count() == 0) {
        SmartLogger::log("AdventureModeChallengeManager::applyChangesFromServer - no changes received");
        return;
    }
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
    serialised->autorelease();
    return serialised;
}

// ---- Rewards ----

double AdventureModeChallengeManager::calculateRewardForChallenge(const AdventureModeChallenge* challenge) const {
    return _oddsService->calculateRewardForChallenge(challenge);
}

double AdventureModeChallengeManager::calculateRewardForCurrentChallenge() const {
    return _activeChallenge ? calculateRewardForChallenge(_activeChallenge) : -1.0;
}

int AdventureModeChallengeManager::calculateRewardForChapter(int chapterIndex) const {
    double sum = 0.0;
    if (Array* stages = _collection->getStagesForChapter(chapterIndex)) {
        for (Ref* stage : *stages) {
            for (Ref* challenge : *static_cast<AdventureModeStage*>(stage)->getChallenges()) {
                sum += calculateRewardForChallenge(static_cast<AdventureModeChallenge*>(challenge));
            }
        }
    }
    return static_cast<int>(sum * _oddsService->getRewardValueForChapterComplete() + _extraRewards);
}

void AdventureModeChallengeManager::setExtraRewardsForSkippedChallenges(int chapterIndex) {
    _extraRewards = 0;
    Array* stages = _collection->getStagesForChapter(chapterIndex);
    if (!stages) return;
    for (Ref* stage : *stages) {
        for (Ref* object : *static_cast<AdventureModeStage*>(stage)->getChallenges()) {
            auto* challenge = static_cast<AdventureModeChallenge*>(object);
            if (challenge->isCompletedSuccessfully()) continue;
            _extraRewards = static_cast<int>(_extraRewards + calculateRewardForChallenge(challenge));
        }
    }
}

// ---- Queries ----

void AdventureModeChallengeManager::setActiveChallenge(AdventureModeChallenge* challenge) {
    if (challenge == _activeChallenge) return;
    QX_SAFE_RETAIN(challenge);
    QX_SAFE_RELEASE(_activeChallenge);
    _activeChallenge = challenge;
}

int AdventureModeChallengeManager::getActiveStageIndex() const {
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
    for (Ref* object : *challenges) {
        auto* challenge = static_cast<AdventureModeChallenge*>(object);
        if (!challenge->isCompletedSuccessfully()) return challenge;
    }
    return static_cast<AdventureModeChallenge*>(challenges->lastObject());
}

Array* AdventureModeChallengeManager::getStageIndicesForChapter(int chapterIndex) const {
    AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(chapterIndex);
    return chapter ? chapter->getStageIndices() : Array::create();
}

int AdventureModeChallengeManager::getMaxUnlockedStageIndex() const {
    return _collection->getMaxUnlockedStage();
}

bool AdventureModeChallengeManager::isStageLocked(int stageIndex) const {
    AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(stageIndex);
    return !stage || stage->isLocked();
}

void AdventureModeChallengeManager::unlockStage(int stageIndex) {
    if (AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(stageIndex)) stage->unlock();
}

bool AdventureModeChallengeManager::isChapterLocked(int chapterIndex) const {
    AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(chapterIndex);
    return !chapter || chapter->isLocked();
}

void AdventureModeChallengeManager::unlockChapter(int chapterIndex) {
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
    if (!stage->isLocked()) return true;
    if (isChapterLocked(stage->getChapterIndex()) || stageIndex < 1) return false;
    return getNumOfChallengesCompletedForStage(stageIndex - 1) >= 1;
}

bool AdventureModeChallengeManager::canUnlockChapter(int chapterIndex) const {
    if (chapterIndex <= 0) return true;
    if (chapterIndex >= getNumOfChapters()) return false;
    return getProgressToNextChapter(chapterIndex - 1).reaches(getRequiredProgressToNextChapter(chapterIndex - 1));
}

AdventureModeMedals AdventureModeChallengeManager::getProgressToNextChapter(int chapterIndex) const {
    if (chapterIndex < 0 || chapterIndex >= getNumOfChapters()) return AdventureModeMedals();
    return _collection->getChapterUnlockProgress(chapterIndex);
}

AdventureModeMedals AdventureModeChallengeManager::getRequiredProgressToNextChapter(int chapterIndex) const {
    if (chapterIndex + 1 < 0 || chapterIndex + 1 >= getNumOfChapters()) return AdventureModeMedals();
    return _collection->getChapterUnlockInfo(chapterIndex + 1);
}

AdventureModeMedals AdventureModeChallengeManager::getRemainingProgressToNextChapter(int chapterIndex) const {
    const AdventureModeMedals required = getRequiredProgressToNextChapter(chapterIndex);
    const AdventureModeMedals earned = getProgressToNextChapter(chapterIndex);
    AdventureModeMedals remaining;
    remaining.bronze = std::max(0, required.bronze - earned.bronze);
    remaining.silver = std::max(0, required.silver - earned.silver);
    remaining.gold = std::max(0, required.gold - earned.gold);
    return remaining;
}

bool AdventureModeChallengeManager::hasCompletedBronzeChallengesInFirstChapter() const {
    return getProgressToNextChapter(0).bronze >= getRequiredProgressToNextChapter(0).bronze;
}

bool AdventureModeChallengeManager::isFirstChallengeEngaged() const {
    AdventureModeChallenge* first = challengeAt(getChallengesForStage(0), 0);
    return first && (first->getState() == AdventureModeChallengeStateCompleted ||
                     first->getState() == AdventureModeChallengeStateFailed);
}

// ---- Flags ----

void AdventureModeChallengeManager::resetNewStageUnlockedFlag() {
    _newStageUnlocked = false;
    _unlockedStageIndex = 0;
}

void AdventureModeChallengeManager::resetNewChapterUnlockedFlag() {
    _newChapterUnlocked = false;
    _unlockedChapterIndex = 0;
}

void AdventureModeChallengeManager::setChapterCompleted(int chapterIndex, bool completed) {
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
    resetNewStageUnlockedFlag();
    resetNewChapterUnlockedFlag();
    resetChapterCompletionFlag();
    resetCollectionItemFoundFlag();
}

// ---- Progression ----

void AdventureModeChallengeManager::handleChallengeCompletion(AdventureModeChallenge* challenge) {
    if (!challenge) return;
    AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(challenge->getStageIndex());
    if (stage) {
        if (AdventureModeChallenge* next = stage->getChallengeAtIndex(challenge->getIndexInStage() + 1)) next->unlock();
    }
    unlockNextChapterIfPossible(challenge->getChapterIndex());
    const int nextStage = challenge->getStageIndex() + 1;
    if (nextStage < getNumOfStages() && canUnlockStage(nextStage) && isStageLocked(nextStage)) {
        unlockStage(nextStage);
        _newStageUnlocked = true;
        _unlockedStageIndex = nextStage;
    }
    if (isChapterCompleted(challenge->getChapterIndex())) setChapterCompleted(challenge->getChapterIndex(), true);
    if (BackupManager* backup = BackupManager::sharedManager()) {
        backup->backupUserData("vellora_trail_update_progress", true);
    }
}

void AdventureModeChallengeManager::updateActiveChallenge() {
    if (_newChapterUnlocked) {
        AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(_unlockedChapterIndex);
        AdventureModeStage* first = chapter ? chapter->getStageAtIndex(0) : nullptr;
        if (first && first->getChallengeAtIndex(0)) setActiveChallenge(first->getChallengeAtIndex(0));
    } else if (_newStageUnlocked) {
        if (AdventureModeChallenge* first = challengeAt(getChallengesForStage(_unlockedStageIndex), 0)) {
            setActiveChallenge(first);
        }
    }
}

void AdventureModeChallengeManager::unlockAllRelevantChapters() {
    const int chapters = getNumOfChapters();
    for (int c = 1; c < chapters; ++c) {
        if (canUnlockChapter(c)) unlockChapter(c);
    }
}

void AdventureModeChallengeManager::unlockNextChapterIfPossible(int chapterIndex) {
    const int next = chapterIndex + 1;
    if (next >= getNumOfChapters() || next < 0) return;
    if (chapterIndex >= 0 && !canUnlockChapter(next)) return;
    if (!isChapterLocked(next)) return;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(next), "chapter");
    AnalyticX::reportQXEvent("CHAPTER_UNLOCK", "parameters", parameters);
    unlockChapter(next);
    _newChapterUnlocked = true;
    _unlockedChapterIndex = next;
    AdventureModeChapter* chapter = _collection->getChapterFromChapterIndex(next);
    AdventureModeStage* first = chapter ? chapter->getStageAtIndex(0) : nullptr;
    if (first) _unlockedStageIndex = first->getStageIndex();
}

// ---- On the map ----

void AdventureModeChallengeManager::showChallengeScreenOnAdventureMap(AdventureModeChallenge* challenge,
                                                                      const Point& point) {
    // The progress popup (and the download progress of its machine) opens on the map: built with the popup.
    (void)point;
    setActiveChallenge(challenge);
    if (challenge) {
        SmartLogger::log("Showing challenge screen for theme tag - %s", challenge->getThemeTag().c_str());
    }
}

void AdventureModeChallengeManager::skipCurrentChallenge() {
    AdventureModeChallenge* active = _activeChallenge;
    if (!active) return;
    active->setState(AdventureModeChallengeStateCompleted);
    if (_challengeRunning) {
        updateProgress();
        return;
    }
    RefPtr<AdventureModeChallenge> keep(active);
    const double reward = calculateRewardForChallenge(active);
    Wallet::addToBalance(reward, "AdventureModeChallengeManager::skipCurrentChallenge");
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::createWithFormat("%.1f", reward), "reward");
    AnalyticX::reportQXEvent("CHALLENGE_COMPLETE", "parameters", parameters);
    // The completion is kept at once: the map's celebration lasts seconds, and an app stopped meanwhile
    // would otherwise have charged the gems and paid the reward for a challenge the file still has open.
    handleChallengeCompletion(active);
    _skipCompletedUUID = active->getUUID();
    if (isDragonEggChallenge(active)) {
        addDragonEggForChallenge(active);
        setNewCollectionItemFound(true, active->getStageIndex());
    }
    saveProgressData();
    if (AdventureMapLayer* map = AdventureMapLayer::instance()) {
        map->showChallengeSkippedExperience(active, static_cast<int>(reward));
    }
}

void AdventureModeChallengeManager::endChallengeSkippedExperience() {
    if (!_activeChallenge || _activeChallenge->getUUID() != _skipCompletedUUID) {
        handleChallengeCompletion(_activeChallenge);
    }
    _skipCompletedUUID.clear();
    saveProgressData();
    loadProgressData();
    restartMap();
}

void AdventureModeChallengeManager::restartMap() {
    if (AdventureMapLayer* map = AdventureMapLayer::instance()) map->restart();
}

double AdventureModeChallengeManager::getGemPriceForChallenge(int position, int level) const {
    switch (position) {
        case 0:
            return level + 4.0;
        case 1:
            return 4.0 * level + 16.0;
        default:
            return 7.0 * level + 28.0;
    }
}

void AdventureModeChallengeManager::loadAdventureMapEffects() {
    if (_effectsLoaded) return;
    for (const char* effect : kMapEffects) getSharedSoundHelper()->preloadStageEffect(effect, kDefaultMap);
    _effectsLoaded = true;
}

void AdventureModeChallengeManager::unloadAdventureMapEffects() {
    if (!_effectsLoaded) return;
    for (const char* effect : kMapEffects) getSharedSoundHelper()->unloadStageEffect(effect, kDefaultMap);
    getSharedSoundHelper()->stopAllEffects();
    _effectsLoaded = false;
}

// ---- Testing and debugging ----

void AdventureModeChallengeManager::simulateActiveChallengeCompletion() {
    AdventureModeChallenge* active = _activeChallenge;
    if (!active) return;
    active->simulateCompletion();
    if (isDragonEggChallenge(active)) {
        addDragonEggForChallenge(active);
        setNewCollectionItemFound(true, active->getStageIndex());
    }
    if (_challengeRunning) {
        updateProgress();
    } else {
        handleChallengeCompletion(active);
        saveProgressData();
    }
}

void AdventureModeChallengeManager::simulateStageCompletion() {
    AdventureModeChallenge* active = _activeChallenge;
    if (!active) return;
    const bool eggs = active->getChapterIndex() == kDragonEggsChapterIndex;
    RefPtr<Array> challenges = getChallengesForStage(active->getStageIndex());
    if (!challenges) return;
    for (Ref* object : *challenges) {
        auto* challenge = static_cast<AdventureModeChallenge*>(object);
        challenge->simulateCompletion();
        if (eggs && challenge->getChallengeType() == AdventureModeChallengeTypeFindItem) {
            addDragonEggForChallenge(challenge);
            setNewCollectionItemFound(true, challenge->getStageIndex());
        }
        handleChallengeCompletion(challenge);
        updateActiveChallenge();
    }
}

// Running a challenge: opening, clock, events, popups, leaving

bool AdventureModeChallengeManager::openChallenge(AdventureModeChallenge* challenge) {
    // Until the run is built: the challenge becomes the active one and its machine opens.
    if (!challenge || challenge->getThemeTag().empty()) {
        SmartLogger::log("AdventureModeChallengeManager::openChallenge - no challenge machine to open");
        return false;
    }
    setActiveChallenge(challenge);
    g_isInChallenge = true;
    _openingChallenge = true;
    Tools::openStageWithoutEntryChecks(challenge->getThemeTag());
    _openingChallenge = false;
    return true;
}

void AdventureModeChallengeManager::startChallenge(AdventureModeChallenge* challenge) {
    (void)challenge;
}

void AdventureModeChallengeManager::startBonus(int bonusTag) {
    (void)bonusTag;
}

void AdventureModeChallengeManager::onBonusEnded(Ref* win) {
    (void)win;
}

void AdventureModeChallengeManager::handleEvent(Ref* object) {
    (void)object;
}

void AdventureModeChallengeManager::updateProgress() {}

void AdventureModeChallengeManager::handleStartOfLongEvent(Ref* object) {
    (void)object;
}

void AdventureModeChallengeManager::handleEndOfLongEvent(Ref* object) {
    (void)object;
}

void AdventureModeChallengeManager::enteredMachine(Ref* object) {
    (void)object;
}

void AdventureModeChallengeManager::exitedMachine(Ref* object) {
    (void)object;
}

void AdventureModeChallengeManager::onSetBtnEnabled(Ref* dictionary) {
    (void)dictionary;
}

void AdventureModeChallengeManager::onSetBtnStates(Ref* dictionary) {
    (void)dictionary;
}

void AdventureModeChallengeManager::showChallengeProgressBar() {}

void AdventureModeChallengeManager::showChallengeBrief() {}

void AdventureModeChallengeManager::removeChallengeBrief() {}

void AdventureModeChallengeManager::showChallengeProgressPopup() {}

void AdventureModeChallengeManager::showChallengeCompletePopup() {}

void AdventureModeChallengeManager::showChallengeFailedPopup() {}

void AdventureModeChallengeManager::endChallenge() {}

void AdventureModeChallengeManager::stopActiveChallenge() {}

void AdventureModeChallengeManager::onTimedChallengeUpdate() {}

void AdventureModeChallengeManager::onTimedChallengeComplete() {}

void AdventureModeChallengeManager::stopTimedChallengeTimer() {}

void AdventureModeChallengeManager::resumeTimedChallengeTimer() {}

void AdventureModeChallengeManager::endTimedChallenge() {}

void AdventureModeChallengeManager::endTimedChallengeOnExit() {}

void AdventureModeChallengeManager::goToMapOnComplete() {}

void AdventureModeChallengeManager::goToMapOnFailure() {}

void AdventureModeChallengeManager::goToMap() {}

void AdventureModeChallengeManager::exitOnComplete() {}

void AdventureModeChallengeManager::nextStage() {}

void AdventureModeChallengeManager::nextChallenge() {}

void AdventureModeChallengeManager::restartChallenge() {}

void AdventureModeChallengeManager::handleEventStartCallBlock() {}

void AdventureModeChallengeManager::handleEventCompletionCallBlock() {}

void AdventureModeChallengeManager::onProgressBarPressedFromFirstExperience() {}

void AdventureModeChallengeManager::disableProgressPopupButtonsForFirstExperience() {}

int AdventureModeChallengeManager::getBonusTagForBonusName(const std::string& name) {
    (void)name;
    return 0;
}

std::string AdventureModeChallengeManager::getBonusIconNameByBonus(int bonusTag) {
    (void)bonusTag;
    return "";
}

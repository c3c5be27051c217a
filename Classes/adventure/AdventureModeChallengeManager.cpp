#include "adventure/AdventureModeChallengeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapEasterLayer.h"
#include "adventure/AdventureMapFirstExperienceLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeBrief.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeCompletionPopup.h"
#include "adventure/AdventureModeChallengeFailedPopup.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "adventure/AdventureModeChallengeProgressBar.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeStage.h"
#include "adventure/AdventureModeSymbolCountExperience.h"
#include "adventure/AdventureModeSyncService.h"
#include "adventure/AdventureModeSyncUpdateService.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/Bonus.h"
#include "bonus/BonusFactory.h"
#include "collections/DragonEggsCollectionManager.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/OutsideNumber.h"
#include "data/OwedPrizes.h"
#include "data/Plist.h"
#include "data/String.h"
#include "data/TimedEvent.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "net/ContentManager.h"
#include "net/SmartLogger.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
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
    const std::string egg = DragonEggsCollectionManager::firstItemNotFound(challenge);
    if (egg.empty()) return;
    DragonEggsCollectionManager::sharedManager()->addCurrentItemToCollectionForChallenge(
        static_cast<AdventureModeFindItemChallenge*>(challenge), egg);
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
        AdventureModeSyncService::restoreCountFromRecord(challenge, record);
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
    // A high level times the largest values the server may set can pass the int range: the prize saturates.
    return OutsideNumber::toInt(sum * _oddsService->getRewardValueForChapterComplete() + _extraRewards);
}

void AdventureModeChallengeManager::setExtraRewardsForSkippedChallenges(int chapterIndex) {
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

std::string AdventureModeChallengeManager::chapterPrizeId(int chapterIndex) const {
    return "adventureChapter:" + _currentActiveMap + ":" + std::to_string(chapterIndex);
}

double AdventureModeChallengeManager::oweChapterReward(int chapterIndex, bool commitNow) {
    const std::string id = chapterPrizeId(chapterIndex);
    if (OwedPrizes::isOwed(id)) return OwedPrizes::owedCredit(id).coins;
    Wallet::Credit reward;
    reward.coins = calculateRewardForChapter(chapterIndex);
    OwedPrizes::owe(id, reward, "AdventureModeChallengeManager::oweChapterReward");
    if (commitNow) qx::KeyValueStore::getInstance()->flush();
    return OwedPrizes::owedCredit(id).coins;
}

bool AdventureModeChallengeManager::payChapterReward(int chapterIndex, const char* source) {
    return OwedPrizes::pay(chapterPrizeId(chapterIndex), source);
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
    if (isChapterCompleted(challenge->getChapterIndex())) {
        setChapterCompleted(challenge->getChapterIndex(), true);
        oweChapterReward(challenge->getChapterIndex());
    }
    AdventureModeSyncUpdateService::updateServerSyncData(this);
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
    setActiveChallenge(challenge);
    if (!challenge) return;
    // The egg a find-item challenge hides is chosen before its card shows it.
    if (dynamic_cast<AdventureModeFindItemChallenge*>(challenge)) {
        DragonEggsCollectionManager::sharedManager()->setCollectionItemForCurrentChallenge();
    }
    // The Easter map is a map layer too: the one on show takes the window.
    AdventureMapLayer* map = AdventureMapLayer::instance();
    if (!map) {
        SmartLogger::log("AdventureModeChallengeManager::showChallengeScreenOnAdventureMap - no map on show");
        return;
    }
    AdventureModeChallengeProgressPopup* popup = AdventureModeChallengeProgressPopup::showAsChildOfNode(
        map, challenge, AdventureModeChallengeProgressPopup::kOptionsOnMap, point, _currentActiveMap);
    SmartLogger::log("Showing challenge screen for theme tag - %s", challenge->getThemeTag().c_str());
    if (!popup) return;
    popup->registerOnGoToMapCallback(map, callfunc_selector(AdventureMapLayer::onChallengeWindowClosedWithX));
    popup->registerOnPlayCallback(map, callfunc_selector(AdventureMapLayer::onChallengeWindowClosedWithPlayButton));
    popup->registerOnSkipChallengeWithNoGemsAttemptCallback(
        map, callfunc_selector(AdventureMapLayer::onSkipChallengeWithNoGemsAttempt));
    ThemeDownloadManager* machines = ContentManager::sharedContentManager()->getThemeDownloadManager();
    if (machines && machines->isCurrentlyDownloadingPackage(challenge->getThemeTag())) {
        // The window stays while the machine's package comes; a skip waits for it.
        map->registerPopUpWindow(popup);
        map->displayDownloadProgress();
        popup->setSkipBtnState(false);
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

namespace {

// The machine's long features, whose time the clock does not count.
constexpr const char* kLongEventStarts[] = {
    "BASESTAGE_GENIE_EVENT_START",
    "BASESTAGE_BONUS_START",
    "BASESTAGE_LEPRECHAUN_EVENT_START",
    "BASESTAGE_HOT_MACHINE_EVENT_START",
};
constexpr const char* kLongEventEnds[] = {
    "BASESTAGE_GENIE_EVENT_END",
    "BASESTAGE_BONUS_END",
    "BASESTAGE_LEPRECHAUN_EVENT_END",
    "BASESTAGE_HOT_MACHINE_EVENT_END",
    "BASESTAGE_DOUBLE_OR_NOTHING_EVENT_END",
};

constexpr int kProgressBarZOrder = 15;
constexpr int kBriefZOrder = 27;
constexpr int kFirstExperienceZOrder = 29;
constexpr int kProgressPopupZOrder = 22;
constexpr int kTimerZOrder = 20;
constexpr int kMachinePopupZOrder = 100;
constexpr int kBonusPopupZOrder = 2000;
constexpr int kCompletionOverFlyingCollectZOrder = 2000;
constexpr float kSceneFadeSeconds = 0.3f;
constexpr float kBalanceFlightSeconds = 3.0f;
constexpr unsigned int kBalanceToolFlags = 255;
constexpr float kBarShowDelay = 1.0f;
constexpr int kBarRevealActionTag = 7684854;

// A retained field takes a new value: the new one is held before the old one goes.
template <typename T>
void hold(T*& field, T* value) {
    QX_SAFE_RETAIN(value);
    QX_SAFE_RELEASE(field);
    field = value;
}

bool stateOf(Ref* object, bool& state) {
    auto* dictionary = dynamic_cast<Dictionary*>(object);
    auto* value = dictionary ? dynamic_cast<Bool*>(dictionary->objectForKey("state")) : nullptr;
    if (!value) return false;
    state = value->getValue();
    return true;
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

struct BonusRow {
    const char* name;
    int number;
    // "plain": the bonus-select picture; "map": the world map's picture; nullptr: no icon.
    const char* kind;
    const char* icon;
};

constexpr BonusRow kBonusRows[] = {
    {nullptr, 0, "plain", "BubblesBonusIcon"},
    {"BONUS_WHEEL", 1, "plain", "SpinBonusIcon"},
    {"BONUS_BALL", 2, "plain", "BallBonusIcon"},
    {"BONUS_VAULT", 3, "plain", "VaultBonusIcon"},
    {"BONUS_GEM", 4, "plain", "SpaceGemsBonusIcon"},
    {"BONUS_MONEY", 5, "plain", "MoneyGrabbersBonusIcon"},
    {"BONUS_CUTTHEROPE", 6, "plain", "CutTheRopeBonusIcon"},
    {"BONUS_COINFLOW", 7, "map", "ThemedBonusIcon_coinflow"},
    {"BONUS_DIAMONDSCUTTER", 8, nullptr, nullptr},
    {"BONUS_MONEY_COUNT", 9, "plain", "MoneyCountIcon"},
    {"BONUS_TNT", 10, "plain", "TntIcon"},
    {"BONUS_SACK_HUNT", 11, "plain", "sack_hunt_icon"},
    {"BONUS_WISHING_WELL", 14, "plain", "WishingWellIcon"},
    {"BONUS_THEME_LADY_BUG", 16, "map", "ThemedBonusIcon_ladybug"},
    {"BONUS_THEME_HAUNTED_HOUSE", 17, "map", "ThemedBonusIcon_haunted"},
    {"BONUS_THEME_EGYPTIAN", 18, "map", "ThemedBonusIcon_egytian"},
    {"BONUS_THEME_PIRATESLEGENDS", 19, "map", "ThemedBonusIcon_pirateslegends"},
    {"BONUS_THEME_DRAGON", 20, "map", "ThemedBonusIcon_dragon"},
    {"BONUS_THEME_CANDY", 21, "map", "ThemedBonusIcon_candy"},
    {"KRONOS_FIRE", 23, nullptr, nullptr},
    {"BONUS_ROYAL_JACKPOT_BONUS", 24, nullptr, nullptr},
    {nullptr, 25, "plain", "bubbles_cannon_icon"},
    {"BONUS_HILO", 26, "plain", "HiloIcon"},
    {"BONUS_DIVING_UNDERWATER", 27, "plain", "DivingIcon"},
    {"BONUS_HOME_WORLD_PORTAL", 28, "plain", "home_world_portal_bonus_icon"},
};

}  // namespace

BaseStage* AdventureModeChallengeManager::runStage() {
    return BaseStage::Instance();
}

bool AdventureModeChallengeManager::isBonusRun() const {
    return _activeChallenge && _activeChallenge->getChallengeType() == AdventureModeChallengeTypeBonusScore;
}

bool AdventureModeChallengeManager::openChallenge(AdventureModeChallenge* challenge) {
    if (!challenge) {
        SmartLogger::log("AdventureModeChallengeManager::openChallenge - no challenge to open");
        return false;
    }
    const bool bonus = challenge->getChallengeType() == AdventureModeChallengeTypeBonusScore;
    if (!bonus && challenge->getThemeTag().empty()) {
        SmartLogger::log("AdventureModeChallengeManager::openChallenge - no challenge machine to open");
        return false;
    }
    RefPtr<AdventureModeChallenge> keep(challenge);
    g_isInChallenge = true;
    _openingChallenge = true;
    if (bonus) {
        const std::string& bonusGameTag = static_cast<AdventureModeBonusScoreChallenge*>(challenge)->getBonusGameTag();
        SmartLogger::log("Generate Bonus %s", bonusGameTag.c_str());
        startBonus(getBonusTagForBonusName(bonusGameTag));
        startChallenge(challenge);
    } else {
        Tools::openStageWithoutEntryChecks(challenge->getThemeTag());
        startChallenge(challenge);
        if (BaseStage* machine = runStage()) {
            machine->setExitToOption(_currentActiveMap);
            machine->setDisableMoveToNewMachineOnLevelUp(true);
        }
    }
    _openingChallenge = false;
    return true;
}

void AdventureModeChallengeManager::startBonus(int bonusTag) {
    Bonus* bonus = BonusFactory::GenerateBonus(bonusTag, runStage());
    if (!bonus) {
        SmartLogger::log("AdventureModeChallengeManager::startBonus - no bonus game %d", bonusTag);
        return;
    }
    Scene* scene = Scene::create();
    if (!scene) return;
    hold(_bonus, bonus);
    bonus->registerResponder(this, callfuncO_selector(AdventureModeChallengeManager::onBonusEnded));
    scene->addChild(bonus);
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFadeSeconds, scene, Color3B::BLACK));
}

void AdventureModeChallengeManager::onBonusEnded(Ref* win) {
    auto* amount = dynamic_cast<Double*>(win);
    Dictionary* event = Dictionary::create();
    event->setObject(String::create("BONUS_COMPLETED_EVENT"), "notificationName");
    event->setObject(String::createWithFormat("%f", amount ? amount->getValue() : 0.0), "bonusScore");
    NotificationCenter::getInstance()->postNotification("BONUS_COMPLETED_EVENT", event);
}

void AdventureModeChallengeManager::startChallenge(AdventureModeChallenge* challenge) {
    if (!challenge) return;
    RefPtr<AdventureModeChallenge> keep(challenge);
    stopObservingRun();
    forgetTimer(true);
    removeRunNodes();
    setActiveChallenge(challenge);
    challenge->start();
    // A new run has no progress popup open (one left by the last run went with its screen).
    _progressPopUpShown = false;
    const bool bonus = challenge->getChallengeType() == AdventureModeChallengeTypeBonusScore;
    BaseStage* machine = bonus ? nullptr : runStage();

    if (challenge->getTimeLimited()) {
        challenge->resetProgress();
        _challengeTimer = TimedEvent::createWithResponder(
            this, callfunc_selector(AdventureModeChallengeManager::onTimedChallengeUpdate),
            callfunc_selector(AdventureModeChallengeManager::onTimedChallengeComplete));
        if (_challengeTimer) {
            _challengeTimer->setDurationAndFrequency(static_cast<float>(challenge->getTimeLimitInSeconds()), 1.0f);
            if (machine) {
                const Size window = Director::getInstance()->getWinSize();
                Sprite* background = Sprite::create(
                    Tools::imageNameByStageWithStage("adventure_mode_challenge_time_timer_bg", _currentActiveMap));
                _timerLabel = LabelBMFont::create(
                    Tools::parseHourlyTimeAsFloatToString(static_cast<float>(challenge->getTimeLimitInSeconds())),
                    Tools::fontNameByStageWithStageWithNoCache("adventure_map_stage_number_font", _currentActiveMap));
                if (background) {
                    background->setPosition(Vec2::ZERO);
                    _challengeTimer->addChild(background);
                    if (_timerLabel) {
                        const Size size = background->getContentSize();
                        _timerLabel->setPosition(Vec2(0.7f * size.width, 0.525f * size.height));
                        _timerLabel->setScale(0.85f * _scaleFactor);
                        background->addChild(_timerLabel);
                    }
                } else if (_timerLabel) {
                    _challengeTimer->addChild(_timerLabel);
                }
                machine->addExternalNode(_challengeTimer, kChallengeTimerTag,
                                         Vec2(0.5f * window.width, 0.2f * window.height), kTimerZOrder);
            }
        }
    }

    resetNewStageUnlockedFlag();
    resetNewChapterUnlockedFlag();
    resetCollectionItemFoundFlag();

    if (machine) {
        hold(_progressBar,
             AdventureModeChallengeProgressBar::showAsChildOfNode(machine, challenge, 0, _currentActiveMap));
        if (_progressBar) {
            if (_progressBar->getParent() == machine) machine->reorderChild(_progressBar, kProgressBarZOrder);
            _progressBar->registerOnButtonTarget(
                this, callfunc_selector(AdventureModeChallengeManager::showChallengeProgressPopup));
        }
        machine->startWaiting();
        showChallengeBrief();
    }

    _challengeRunning = true;
    observeRun();
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("adventure_map_challenge_started");
}

void AdventureModeChallengeManager::observeRun() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureModeChallengeManager::enteredMachine),
                        "BASESTAGE_ENTERED_MACHINE");
    centre->addObserver(this, notification_selector(AdventureModeChallengeManager::onSetBtnEnabled),
                        "BASESTAGE_SETBTNENABLED");
    centre->addObserver(this, notification_selector(AdventureModeChallengeManager::onSetBtnStates),
                        "BASESTAGE_SET_BTN_STATES");
    for (const std::string& name : AdventureModeChallenge::getEventNotificationNames()) {
        centre->addObserver(this, notification_selector(AdventureModeChallengeManager::handleEvent), name);
    }
    centre->addObserver(this, notification_selector(AdventureModeChallengeManager::exitedMachine),
                        "BASESTAGE_EXITED_MACHINE");
    centre->postNotification("ADVENTURE_MODE_CHALLENGE_STARTED");
    for (const char* name : kLongEventStarts) {
        centre->addObserver(this, notification_selector(AdventureModeChallengeManager::handleStartOfLongEvent), name);
    }
    for (const char* name : kLongEventEnds) {
        centre->addObserver(this, notification_selector(AdventureModeChallengeManager::handleEndOfLongEvent), name);
    }
}

void AdventureModeChallengeManager::stopObservingRun() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    for (const char* name : {"BASESTAGE_ENTERED_MACHINE", "BASESTAGE_SETBTNENABLED", "BASESTAGE_SET_BTN_STATES",
                             "BASESTAGE_EXITED_MACHINE"}) {
        centre->removeObserver(this, name);
    }
    for (const std::string& name : AdventureModeChallenge::getEventNotificationNames()) {
        centre->removeObserver(this, name);
    }
    for (const char* name : kLongEventStarts) centre->removeObserver(this, name);
    for (const char* name : kLongEventEnds) centre->removeObserver(this, name);
}

void AdventureModeChallengeManager::showChallengeProgressBar() {
    if (_progressBar) _progressBar->setVisibleState(true);
}

void AdventureModeChallengeManager::showChallengeBrief() {
    BaseStage* machine = runStage();
    if (!machine || !_activeChallenge) return;
    hold(_brief, AdventureModeChallengeBrief::showAsChildOfNode(machine, _activeChallenge));
    if (_brief) {
        if (_brief->getParent() == machine) machine->reorderChild(_brief, kBriefZOrder);
        _brief->registerOnButtonTarget(this, callfunc_selector(AdventureModeChallengeManager::removeChallengeBrief));
    }
}

void AdventureModeChallengeManager::removeChallengeBrief() {
    QX_SAFE_RELEASE_NULL(_brief);
    if (BaseStage* machine = runStage()) {
        machine->setBtnEnabled(true);
        machine->setBtnStates(true);
        machine->stopWaiting();
    }
    if (_challengeTimer && _challengeRunning && !_clockStarted) {
        _challengeTimer->startTimer();
        _clockStarted = true;
    }
}

void AdventureModeChallengeManager::handleEvent(Ref* object) {
    auto* event = dynamic_cast<Dictionary*>(object);
    if (!event || !_activeChallenge || !_challengeRunning) return;
    RefPtr<AdventureModeChallenge> active(_activeChallenge);
    std::string name;
    AdventureModeChallengeText::readText(event, "notificationName", name);
    _lastNotification = name;
    active->handleEvent(AdventureModeChallenge::getChallengeEventTypeFromNotificationName(name), event);
    updateProgress();
    switch (active->getChallengeType()) {
        case AdventureModeChallengeTypeSymbolCount: {
            BaseStage* machine = runStage();
            AdventureModeSymbolCountExperience* flight =
                machine ? AdventureModeSymbolCountExperience::create(machine, active.get()) : nullptr;
            if (!flight) break;
            const Vec2 target = _progressBar ? _progressBar->getChallengeMarkPosition() : Vec2::ZERO;
            flight->startAnimation(target, dynamic_cast<Dictionary*>(event->objectForKey("symbolsCountDictionary")),
                                   this, callfunc_selector(AdventureModeChallengeManager::handleEventStartCallBlock),
                                   this,
                                   callfunc_selector(AdventureModeChallengeManager::handleEventCompletionCallBlock));
            break;
        }
        case AdventureModeChallengeTypeEventCount:
        case AdventureModeChallengeTypeFindItem:
            if (_progressBar) _progressBar->updateProgress();
            break;
        default:
            break;
    }
}

void AdventureModeChallengeManager::updateProgress() {
    NotificationCenter::getInstance()->postNotification("ADVENTURE_MODE_CHALLENGE_UPDATED");
    RefPtr<AdventureModeChallenge> active(_activeChallenge);
    if (!active) return;
    const int state = active->getState();
    if (state == AdventureModeChallengeStateCompleted || state == AdventureModeChallengeStateFailed) {
        endChallenge();
        forgetTimer(true);
        if (state == AdventureModeChallengeStateCompleted) {
            // Owed from now: the popup's button pays it, or the next launch when the app stops before.
            Wallet::Credit reward;
            reward.coins = calculateRewardForChallenge(active.get());
            _owedRewardId =
                OwedPrizes::oweCommitted(kOwedRewardPrefix, reward, "adventure challenge " + active->getUUID());
            showChallengeCompletePopup();
            handleChallengeCompletion(active.get());
        } else {
            showChallengeFailedPopup();
        }
    }
    saveProgressData();
    finishRun();
}

void AdventureModeChallengeManager::moveOwedRewardOfAnOlderVersion() {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string text = store->getStringForKey(kOlderOwedAmountKey, "");
    if (text.empty()) return;
    const std::string uuid = store->getStringForKey(kOlderOwedChallengeKey, "");
    char* end = nullptr;
    const double amount = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(amount) || amount <= 0.0) {
        SmartLogger::log(
            "AdventureModeChallengeManager::moveOwedRewardOfAnOlderVersion - unusable owed reward "
            "'%s' removed",
            text.c_str());
    } else {
        Wallet::Credit reward;
        reward.coins = amount;
        OwedPrizes::owe(OwedPrizes::freshId(kOwedRewardPrefix), reward, "adventure challenge " + uuid);
    }
    // The owe above is queued: this flush commits it with the old keys' removal.
    store->setStringForKey(kOlderOwedAmountKey, "");
    store->setStringForKey(kOlderOwedChallengeKey, "");
    store->flush();
}

void AdventureModeChallengeManager::handleEventStartCallBlock() {
    getSharedSoundHelper()->playStageEffect("adventure_map_particles-symbols-go-out.mp3", kDefaultMap);
}

void AdventureModeChallengeManager::handleEventCompletionCallBlock() {
    if (_progressBar) _progressBar->updateProgress();
    BaseStage* machine = runStage();
    if (AppSettings::getDidEnterMachineOnChallengeMode() || isFirstChallengeEngaged() ||
        _currentActiveMap != kDefaultMap || !machine || machine->getChildByTag(kProgressBarWithPopupTag)) {
        return;
    }
    machine->startWaiting();
    AppSettings::setDidEnterMachineOnChallengeMode(true);
    hold(_firstExperience, AdventureMapFirstExperienceLayer::create());
    if (!_firstExperience) return;
    _firstExperience->registerSelectorsForProgressBar(
        this, callfunc_selector(AdventureModeChallengeManager::onProgressBarPressedFromFirstExperience));
    machine->addChild(_firstExperience, kFirstExperienceZOrder);
    _firstExperience->startFirstExperienceFromMachine();
}

void AdventureModeChallengeManager::onProgressBarPressedFromFirstExperience() {
    if (BaseStage* machine = runStage()) machine->stopWaiting();
    if (_firstExperience) _firstExperience->removeFromParentAndCleanup(true);
    QX_SAFE_RELEASE_NULL(_firstExperience);
    showChallengeProgressPopup();
}

void AdventureModeChallengeManager::handleStartOfLongEvent(Ref*) {
    if (_activeChallenge && _activeChallenge->getTimeLimited() && _challengeTimer && _clockStarted &&
        _challengeTimer->getRemainingDuration() > 0.f) {
        _challengeTimer->pauseTimer();
    }
}

void AdventureModeChallengeManager::handleEndOfLongEvent(Ref*) {
    if (_activeChallenge && _activeChallenge->getTimeLimited() && _challengeTimer && _clockStarted &&
        _challengeTimer->getRemainingDuration() > 0.f) {
        _challengeTimer->continueTimer();
    }
}

void AdventureModeChallengeManager::enteredMachine(Ref*) {}

void AdventureModeChallengeManager::exitedMachine(Ref* object) {
    // A bonus game's run has no machine; a machine leaving the screen behind the challenge's own (the one the
    // player came from) is not the run's.
    auto* machine = dynamic_cast<BaseStage*>(object);
    if (isBonusRun() || (machine && machine != runStage())) return;
    endChallenge();
    forgetTimer(false);
    forgetRunNodes();
    finishRun();
}

void AdventureModeChallengeManager::onSetBtnEnabled(Ref* dictionary) {
    bool state = false;
    if (!stateOf(dictionary, state)) return;
    SmartLogger::log("AdventureModeChallengeManager::onSetBtnEnabled - state: %s", boolText(state));
    if (!_progressBar) return;
    _progressPopUpShown = !state;
    SmartLogger::log("isProgressPopUpShown - %s", boolText(_progressPopUpShown));
    _progressBar->setEnabledState(state);
}

void AdventureModeChallengeManager::onSetBtnStates(Ref* dictionary) {
    bool state = false;
    if (!stateOf(dictionary, state)) return;
    SmartLogger::log("AdventureModeChallengeManager::onSetBtnStates - state: %s", boolText(state));
    if (!_progressBar) return;
    _progressPopUpShown = !state;
    SmartLogger::log("isProgressPopUpShown - %s", boolText(_progressPopUpShown));
    if (!state) {
        _progressBar->stopActionByTag(kBarRevealActionTag);
        _progressBar->setVisibleState(false);
        return;
    }
    // Run on the bar, which leaves with the machine: a machine that goes within the second takes the call along.
    RefPtr<AdventureModeChallengeProgressBar> bar(_progressBar);
    Action* reveal =
        Sequence::create(DelayTime::create(kBarShowDelay), CallFunc::create([bar] { bar->setVisibleState(true); }));
    reveal->setTag(kBarRevealActionTag);
    _progressBar->stopActionByTag(kBarRevealActionTag);
    _progressBar->runAction(reveal);
}

void AdventureModeChallengeManager::showChallengeProgressPopup() {
    if (_progressPopUpShown || !_activeChallenge) return;
    BaseStage* machine = runStage();
    if (!machine) return;
    _progressPopUpShown = true;
    AnalyticX::reportQXEvent("CHALLENGE_PROGRESS_PRESS");
    machine->startWaiting();
    const Vec2 origin = _progressBar ? _progressBar->getBackgroundPosition() : Vec2::ZERO;
    hold(_progressPopup, AdventureModeChallengeProgressPopup::showAsChildOfNode(
                             machine, _activeChallenge, AdventureModeChallengeProgressPopup::kOptionsInMachine, origin,
                             _currentActiveMap));
    if (_progressBar) _progressBar->setTag(kProgressBarWithPopupTag);
    if (!_progressPopup) return;
    _progressPopup->setPositionX(-Tools::getLeftMargin());
    if (_progressPopup->getParent() == machine) machine->reorderChild(_progressPopup, kProgressPopupZOrder);
    _progressPopup->registerOnPlayCallback(machine, callfunc_selector(BaseStage::stopWaiting));
    _progressPopup->registerOnSkipChallengeWithNoGemsAttemptCallback(
        machine, callfunc_selector(BaseStage::onSkipChallengeWithNoGemsAttempt));
}

void AdventureModeChallengeManager::disableProgressPopupButtonsForFirstExperience() {
    // PLAY and SKIP wait for the tutorial's screens; the close button answers, so the player can always leave.
    if (_progressPopup) _progressPopup->setHeldByGuidance(true);
    // The window on the map is the map's child, not held here.
    if (AdventureMapLayer* map = AdventureMapLayer::instance()) {
        for (Node* child : map->getChildren()) {
            if (auto* window = dynamic_cast<AdventureModeChallengeProgressPopup*>(child)) {
                window->setHeldByGuidance(true);
            }
        }
    }
}

void AdventureModeChallengeManager::showChallengeCompletePopup() {
    AdventureModeChallenge* active = _activeChallenge;
    if (!active) return;
    const int options = active->getMark() == AdventureModeChallengeMarkGold
                            ? AdventureModeChallengeCompletionPopup::kOptionsGold
                            : AdventureModeChallengeCompletionPopup::kOptionsDefault;
    Node* parent = nullptr;
    int zOrder = kMachinePopupZOrder;
    if (isBonusRun()) {
        parent = _bonus;
        zOrder = kBonusPopupZOrder;
    } else {
        stopTimedChallengeTimer();
        getSharedSoundHelper()->stopBackgroundMusic();
        BaseStage* machine = runStage();
        if (machine) machine->startWaiting();
        parent = machine;
        auto* eventCount = dynamic_cast<AdventureModeEventCountChallenge*>(active);
        if (eventCount && (eventCount->getEventType() == AdventureModeChallengeEventTypeFlyingSackCollect ||
                           eventCount->getEventType() == AdventureModeChallengeEventTypeFlyingDiamondCollect)) {
            zOrder = kCompletionOverFlyingCollectZOrder;
        }
    }
    if (!parent) {
        SmartLogger::log("AdventureModeChallengeManager::showChallengeCompletePopup - nothing to show it on");
        return;
    }
    hold(_completionPopup,
         AdventureModeChallengeCompletionPopup::showAsChildNode(parent, active, options, _currentActiveMap));
    if (!_completionPopup) return;
    if (_completionPopup->getParent() == parent) parent->reorderChild(_completionPopup, zOrder);
    if (!isBonusRun()) {
        _completionPopup->hideScoreResult();
        _completionPopup->setPositionX(-Tools::getLeftMargin());
    }
    _completionPopup->registerOnGoToMapCallback(this,
                                                callfunc_selector(AdventureModeChallengeManager::goToMapOnComplete));
}

void AdventureModeChallengeManager::showChallengeFailedPopup() {
    RefPtr<AdventureModeChallenge> active(_activeChallenge);
    if (!active) return;
    Node* parent = nullptr;
    int zOrder = kMachinePopupZOrder;
    if (isBonusRun()) {
        parent = _bonus;
        zOrder = kBonusPopupZOrder;
    } else {
        BaseStage* machine = runStage();
        if (machine) machine->startWaiting();
        parent = machine;
        active->resetProgress();
        endChallenge();
        forgetTimer(true);
    }
    if (!parent) {
        SmartLogger::log("AdventureModeChallengeManager::showChallengeFailedPopup - nothing to show it on");
        return;
    }
    hold(_failedPopup, AdventureModeChallengeFailedPopup::showAsChildOfNode(
                           parent, active.get(), AdventureModeChallengeFailedPopup::kOptionsDefault));
    if (!_failedPopup) return;
    if (_failedPopup->getParent() == parent) parent->reorderChild(_failedPopup, zOrder);
    _failedPopup->registerOnGoToMapCallback(this, callfunc_selector(AdventureModeChallengeManager::goToMapOnFailure));
    _failedPopup->registerOnRestartChallengeCallback(
        this, callfunc_selector(AdventureModeChallengeManager::restartChallenge));
}

void AdventureModeChallengeManager::endChallenge() {
    saveProgressData();
    stopObservingRun();
    if (!_challengeRunning) return;
    _challengeRunning = false;
    NotificationCenter::getInstance()->postNotification("ADVENTURE_MODE_CHALLENGE_ENDED");
}

void AdventureModeChallengeManager::stopActiveChallenge() {
    endChallenge();
    forgetTimer(true);
    forgetRunNodes();
    finishRun();
}

void AdventureModeChallengeManager::forgetTimer(bool removeFromMachine) {
    _clockStarted = false;
    _timerLabel = nullptr;
    if (!_challengeTimer) return;
    TimedEvent* timer = _challengeTimer;
    _challengeTimer = nullptr;
    timer->pauseTimer();
    if (removeFromMachine && timer->getParent()) {
        BaseStage* machine = runStage();
        if (machine && timer->getParent() == machine) {
            machine->removeExternalNodeWithNode(timer);
        } else {
            timer->removeFromParentAndCleanup(true);
        }
    }
    // Not released at once: the clock's own tick may be the caller.
    timer->autorelease();
}

void AdventureModeChallengeManager::forgetRunNodes() {
    QX_SAFE_RELEASE_NULL(_progressBar);
    QX_SAFE_RELEASE_NULL(_brief);
    QX_SAFE_RELEASE_NULL(_progressPopup);
    QX_SAFE_RELEASE_NULL(_firstExperience);
}

void AdventureModeChallengeManager::removeRunNodes() {
    for (Node* node : {static_cast<Node*>(_progressBar), static_cast<Node*>(_brief), static_cast<Node*>(_progressPopup),
                       static_cast<Node*>(_firstExperience)}) {
        if (node) node->removeFromParentAndCleanup(true);
    }
    forgetRunNodes();
}

void AdventureModeChallengeManager::finishRun() {
    if (!_challengeRunning && hasDeferredReload()) runDeferredReload();
}

void AdventureModeChallengeManager::onTimedChallengeUpdate() {
    if (_challengeTimer && _timerLabel) {
        _timerLabel->setString(Tools::parseHourlyTimeAsFloatToString(_challengeTimer->getRemainingDuration()));
    }
}

void AdventureModeChallengeManager::onTimedChallengeComplete() {
    if (_challengeTimer && _timerLabel) {
        _timerLabel->setString(
            Tools::parseHourlyTimeAsFloatToString(std::max(_challengeTimer->getRemainingDuration(), 0.f)));
    }
    showChallengeFailedPopup();
    finishRun();
}

void AdventureModeChallengeManager::stopTimedChallengeTimer() {
    if (_challengeTimer) _challengeTimer->pauseTimer();
}

void AdventureModeChallengeManager::resumeTimedChallengeTimer() {
    if (_challengeTimer && _clockStarted) _challengeTimer->continueTimer();
}

void AdventureModeChallengeManager::endTimedChallenge() {
    forgetTimer(true);
}

void AdventureModeChallengeManager::endTimedChallengeOnExit() {
    forgetTimer(false);
}

void AdventureModeChallengeManager::goToMapOnComplete() {
    const bool bonus = isBonusRun();
    payRewardWithFlight(bonus ? static_cast<Node*>(_bonus) : static_cast<Node*>(runStage()),
                        bonus ? kBonusPopupZOrder : kMachinePopupZOrder);
}

void AdventureModeChallengeManager::payRewardWithFlight(Node* parent, int zOrder) {
    // The reward the completion stored: paid here once, with its flight into the balance.
    const double reward = OwedPrizes::owedCredit(_owedRewardId).coins;
    const Size window = Director::getInstance()->getWinSize();
    BalanceTool* flight =
        parent ? BalanceTool::showAsChildOfNode(
                     parent, zOrder, Vec2(0.5f * window.width, 0.5f * window.height), Vec2::ZERO, kBalanceFlightSeconds,
                     g_rMyBalance, g_rMyBalance + reward, g_rMyGems, g_rMyGems, g_rMyBlackDiamonds, g_rMyBlackDiamonds,
                     kBalanceToolFlags, this, callfunc_selector(AdventureModeChallengeManager::exitOnComplete))
               : nullptr;
    if (!_owedRewardId.empty()) OwedPrizes::pay(_owedRewardId, "AdventureModeChallengeManager::goToMapOnComplete");
    _owedRewardId.clear();
    QX_SAFE_RELEASE_NULL(_completionPopup);
    if (!flight) exitOnComplete();
}

void AdventureModeChallengeManager::replaceBonusWithMap() {
    PromotionsManager::getPromotionsManager()->disableDisplay();
    Scene* map = _currentActiveMap == AdventureMapEasterLayer::kMapTag
                     ? AdventureMapEasterLayer::scene()
                     : AdventureMapLayer::sceneWithTag(_currentActiveMap);
    QX_SAFE_RELEASE_NULL(_bonus);
    if (map) Director::getInstance()->replaceScene(TransitionFade::create(kSceneFadeSeconds, map, Color3B::BLACK));
}

void AdventureModeChallengeManager::goToMapOnFailure() {
    QX_SAFE_RELEASE_NULL(_failedPopup);
    if (isBonusRun()) {
        replaceBonusWithMap();
        return;
    }
    if (BaseStage* machine = runStage()) machine->exit();
}

void AdventureModeChallengeManager::goToMap() {
    BaseStage* machine = runStage();
    if (!machine) return;
    machine->stopWaiting();
    if (!_chapterCompleted && !_newChapterUnlocked && !_newStageUnlocked) {
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("exited_machine");
    }
    machine->exit();
}

void AdventureModeChallengeManager::exitOnComplete() {
    if (isBonusRun()) {
        updateActiveChallenge();
        replaceBonusWithMap();
        return;
    }
    BaseStage* machine = runStage();
    if (machine) machine->stopWaiting();
    updateActiveChallenge();
    if (!machine) return;
    if (!_chapterCompleted && !_newChapterUnlocked && !_newStageUnlocked) {
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("exited_machine");
    }
    machine->exit();
}

void AdventureModeChallengeManager::nextStage() {
    payRewardWithFlight(runStage(), kMachinePopupZOrder);
}

void AdventureModeChallengeManager::nextChallenge() {}

void AdventureModeChallengeManager::restartChallenge() {
    RefPtr<AdventureModeChallenge> active(_activeChallenge);
    QX_SAFE_RELEASE_NULL(_failedPopup);
    if (!active) return;
    if (active->getChallengeType() == AdventureModeChallengeTypeBonusScore) {
        startBonus(
            getBonusTagForBonusName(static_cast<AdventureModeBonusScoreChallenge*>(active.get())->getBonusGameTag()));
    } else if (BaseStage* machine = runStage()) {
        machine->stopWaiting();
    }
    startChallenge(active.get());
}

int AdventureModeChallengeManager::getBonusTagForBonusName(const std::string& name) {
    for (const BonusRow& row : kBonusRows) {
        if (row.name && name == row.name) return row.number;
    }
    return 0;
}

std::string AdventureModeChallengeManager::getBonusIconNameByBonus(int bonusTag) {
    for (const BonusRow& row : kBonusRows) {
        if (row.number != bonusTag) continue;
        if (!row.kind) return "";
        if (std::string(row.kind) == "map") return Tools::imageNameByStageWithStage(row.icon, kDefaultMap);
        return Tools::imageNameForName(std::string("Others/BonusSelectBoxes/") + row.icon);
    }
    return "";
}

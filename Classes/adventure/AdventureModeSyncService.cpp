/*
 * Merges server records into a map's progress and writes the result to the map's file.
 * restoreEveryMap gives each map its own service; restoreMap runs syncChallengesForMap, then marks
 * the map and may have it reloaded. The sync parses the definitions into the service's collection,
 * lays the local progress over them, raises counts from the records, saves, and lets
 * completeChallengesForMap set completed states and save again. That order matters, as each step
 * works on what the one before left in the collection. Whether the map is the manager's current
 * one decides where progress is read from and whether the restore has to wait.
 */
#include "adventure/AdventureModeSyncService.h"

#include <algorithm>
#include <vector>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChapter.h"
#include "adventure/AdventureModeStage.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "tools/AnalyticX.h"

using namespace qx;

namespace {

// The key of a counting kind's progress in its record; nullptr for the kinds that restore no count.
const char* countKeyOf(const AdventureModeChallenge* challenge) {
    // restoreCountFromRecord uses the same key for the server's record and for the challenge's own
    // serialised progress, so each name here has to match both.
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

bool isCompleted(const AdventureModeChallenge* challenge) {
    return challenge && challenge->getState() == AdventureModeChallengeStateCompleted;
}

}  // namespace

AdventureModeSyncService* AdventureModeSyncService::create(AdventureModeChallengeManager* manager) {
    auto* service = new (std::nothrow) AdventureModeSyncService();
    if (service && service->init(manager ? manager : AdventureModeChallengeManager::sharedManager())) {
        service->autorelease();
        return service;
    }
    delete service;
    return nullptr;
}

AdventureModeSyncService::~AdventureModeSyncService() {
    QX_SAFE_RELEASE_NULL(_collection);
    QX_SAFE_RELEASE_NULL(_manager);
}

bool AdventureModeSyncService::init(AdventureModeChallengeManager* manager) {
    _collection = AdventureModeChallengeCollection::create();
    if (!_collection || !manager) return false;
    _collection->retain();
    _manager = manager;
    _manager->retain();
    return true;
}

bool AdventureModeSyncService::isCurrentMap(const std::string& mapTag) const {
    return _manager->getCurrentActiveMap() == mapTag;
}

// Expects the map's definitions to be in the collection already, since the progress is applied to
// the challenges they describe.
int AdventureModeSyncService::loadLocalProgress(const std::string& mapTag) {
    if (isCurrentMap(mapTag) && _manager->getCollection()) {
        // The manager's own challenges are the freshest progress of the map on show.
        Dictionary* progress = Dictionary::create();
        // The progress passes through a dictionary, so the restore works on the service's own
        // challenges and leaves the manager's objects alone.
        _manager->getCollection()->saveProgressDataToProgressDictionary(progress);
        _collection->loadProgressDataFromProgressDictionary(progress);
        return _manager->getActiveStageIndex();
    }
    const std::string path = AdventureModeChallengeManager::progressFileForMap(mapTag);
    if (!FileUtils::getInstance()->isFileExist(path)) return 0;
    Dictionary* progress = Plist::readDictionary(path);
    _collection->loadProgressDataFromProgressDictionary(progress);
    int lastActive = 0;
    AdventureModeChallengeText::readInt(progress, "lastActiveStageIndex", lastActive);
    // A file from a longer map may name a stage that is gone: 12 with 10 stages becomes 9. The
    // inner max keeps the upper bound at 0 when there are no stages, as std::clamp is undefined
    // with its bounds reversed.
    return std::clamp(lastActive, 0, std::max(_collection->getNumOfStages() - 1, 0));
}

bool AdventureModeSyncService::restoreCountFromRecord(AdventureModeChallenge* challenge, Dictionary* record) {
    const char* key = challenge ? countKeyOf(challenge) : nullptr;
    int restored = 0;
    if (!key || !AdventureModeChallengeText::readInt(record, key, restored)) return false;
    Dictionary* own = challenge->serializeProgressToDictionary();
    int current = 0;
    AdventureModeChallengeText::readInt(own, key, current);
    // With 4 counted locally, a record of 7 is taken and one of 4 or 3 is not, so repeating a
    // restore changes nothing.
    if (restored <= current) return false;
    // Just this key is replaced in the challenge's own serialised form, so its other values
    // survive. The record's state is not taken here; completeChallengesForMap decides on that.
    own->setObject(String::create(std::to_string(restored)), key);
    challenge->deserializeProgressFromDictionary(own);
    return true;
}

void AdventureModeSyncService::restoreEveryMap(Array* records, AdventureModeChallengeManager* manager) {
    for (const std::string& mapTag : AppSettings::getAllChallengeMapTags()) {
        // A new service per map starts with an empty collection and a last active stage of 0, so
        // nothing carries over from the map before.
        if (AdventureModeSyncService* service = create(manager)) service->restoreMap(mapTag, records);
    }
    KeyValueStore::getInstance()->flush();
}

void AdventureModeSyncService::restoreMap(const std::string& mapTag, Array* records) {
    // The result is not looked at: the mark below is set even when no record matched or the
    // restore is still waiting.
    syncChallengesForMap(mapTag, records);
    KeyValueStore::getInstance()->setFloatForKey("SYNC_EXISTS_FOR_" + mapTag, 1.0f);
    if (g_nPageState == kAdventureMapPageState && isCurrentMap(mapTag)) _manager->setCurrentActiveMap(mapTag);
}

bool AdventureModeSyncService::syncChallengesForMap(const std::string& mapTag, Array* records) {
    SmartLogger::log("AdventureModeSyncService::syncChallengesForMap - %s: %d challenge records", mapTag.c_str(),
                     records ? static_cast<int>(records->count()) : 0);
    if (!records || records->count() == 0) return false;
    if (isCurrentMap(mapTag) && _manager->isChallengeRunning()) {
        SmartLogger::log("AdventureModeSyncService::syncChallengesForMap() - %s waits for the running challenge",
                         mapTag.c_str());
        // The service is autoreleased and the records belong to the caller, so both are retained
        // until the delayed work has run. The two releases in the closure balance these.
        retain();
        records->retain();
        runWhenNoChallengeRuns(_manager, this, "AdventureModeSyncService", [this, mapTag, records] {
            // The caller's reload request was served before the file changed: the map reloads again.
            restoreMap(mapTag, records);
            // The flush of restoreEveryMap has long passed by now, so the mark set by this later
            // restoreMap needs its own.
            KeyValueStore::getInstance()->flush();
            records->release();
            // Last on purpose: this may be the final reference to the service.
            release();
        });
        return true;
    }

    _collection->parseChallengeDefinitionsFileForMap(mapTag);
    const int localLastActive = loadLocalProgress(mapTag);
    Array* completed = Array::create();
    int maxStageIndex = 0;
    bool anyOfThisMap = false;
    for (Ref* object : *records) {
        auto* record = dynamic_cast<Dictionary*>(object);
        std::string uuid;
        int state = 0;
        // One unreadable record ends the whole restore. Counts raised by earlier records exist
        // only in the service's collection, and nothing has been saved yet, so the file stays as
        // it was.
        if (!AdventureModeChallengeText::readText(record, "UUID", uuid) ||
            !AdventureModeChallengeText::readInt(record, "state", state)) {
            SmartLogger::log(
                "AdventureModeSyncService::syncChallengesForMap() - Received corrupted challenge restore information.");
            AnalyticX::reportError("Recieved corrupted challenge restore information.");
            return false;
        }
        // Collected before the lookup, so the list can hold challenges of other maps;
        // completeChallengesForMap finds no challenge for those and drops them.
        if (state == AdventureModeChallengeStateCompleted) completed->addObject(String::create(uuid));
        AdventureModeChallenge* challenge = _collection->getChallengeByUUID(uuid);
        if (!challenge) continue;
        anyOfThisMap = true;
        // Any record of this map counts towards the highest stage, whatever its state.
        maxStageIndex = std::max(maxStageIndex, challenge->getStageIndex());
        restoreCountFromRecord(challenge, record);
    }
    if (!anyOfThisMap) {
        // Records of other maps only: this map's progress stays as it is.
        SmartLogger::log("AdventureModeSyncService::syncChallengesForMap() - no records for [%s]: nothing restored",
                         mapTag.c_str());
        return false;
    }
    SmartLogger::log(
        "AdventureModeSyncService::syncChallengesForMap() - maxStageIndex restored is [%d], Setting activeChallenge "
        "for this stage",
        maxStageIndex);
    // saveDataForMap takes the current map's last active stage from the manager, so the manager's
    // active challenge is moved before the save.
    if (isCurrentMap(mapTag)) {
        if (AdventureModeChallenge* active = _manager->getCurrentChallengeForStage(maxStageIndex)) {
            _manager->setActiveChallenge(active);
        }
    }
    // The restore does not move the player back: records up to stage 3 with a local last active
    // stage of 5 give 5. This field is read for maps other than the current one.
    _lastActiveStageIndex = std::max(maxStageIndex, localLastActive);
    // Saved here so that the raised counts reach the file even when no record is completed.
    saveDataForMap(mapTag);
    if (completed->count() > 0) {
        SmartLogger::log(
            "AdventureModeSyncService::syncChallengesForMap() - restore successful, running completeChallengesForMap "
            "[%s]",
            mapTag.c_str());
        completeChallengesForMap(mapTag, completed);
    }
    return true;
}

void AdventureModeSyncService::completeChallengesForMap(const std::string& mapTag, Array* uuids) {
    std::vector<AdventureModeChallenge*> listed;
    if (uuids) {
        for (Ref* object : *uuids) {
            auto* uuid = dynamic_cast<String*>(object);
            AdventureModeChallenge* challenge = uuid ? _collection->getChallengeByUUID(uuid->getString()) : nullptr;
            // A UUID listed twice is taken once, and one unknown to this collection is dropped.
            if (challenge && std::find(listed.begin(), listed.end(), challenge) == listed.end()) {
                listed.push_back(challenge);
            }
        }
    }
    // The checks below look at states set earlier in the same pass, so predecessors have to come
    // first. Stage 2 mark 1, stage 1 mark 3 and stage 1 mark 1 are handled as 1/1, 1/3, 2/1,
    // whatever order the server sent.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const AdventureModeChallenge* a, const AdventureModeChallenge* b) {
                         if (a->getStageIndex() != b->getStageIndex()) return a->getStageIndex() < b->getStageIndex();
                         return a->getMark() < b->getMark();
                     });
    for (AdventureModeChallenge* challenge : listed) {
        const int chapterIndex = challenge->getChapterIndex();
        // The first chapter has no gate. For later ones the previous chapter's progress is asked
        // for again at each challenge, after the completions already made in this pass.
        if (chapterIndex > 0 && !_collection->getChapterUnlockProgress(chapterIndex - 1)
                                     .reaches(_collection->getChapterUnlockInfo(chapterIndex))) {
            SmartLogger::log(
                "AdventureModeSyncService::completeChallengesForMap() - challenge did not meet prerequisites for map "
                "[%s], ABORTING",
                mapTag.c_str());
            break;
        }
        const int stageIndex = challenge->getStageIndex();
        const int position = challenge->getIndexInStage();
        AdventureModeStage* stage = _collection->getStageFromGlobalStageIndex(stageIndex);
        // The predecessor may be completed from local progress or from this pass. If the first and
        // third of a stage are listed but the second is not completed, the first is taken and the
        // third passed over.
        if (position > 0 && !(stage && isCompleted(stage->getChallengeAtIndex(position - 1)))) continue;
        if (stageIndex > 0) {
            AdventureModeStage* previous = _collection->getStageFromGlobalStageIndex(stageIndex - 1);
            // Just the first challenge of the previous stage has to be completed, not the whole
            // stage.
            if (!(previous && isCompleted(previous->getChallengeAtIndex(0)))) continue;
        }
        challenge->setState(AdventureModeChallengeStateCompleted);
    }
    // Reached after an early break too, so the completions made up to that point are kept.
    saveDataForMap(mapTag);
}

void AdventureModeSyncService::saveDataForMap(const std::string& mapTag) {
    SmartLogger::log("AdventureModeSyncService::saveDataForMap() - SAVING progress data for [%s]", mapTag.c_str());
    if (_collection->getNumOfStages() == 0) {
        // Without its definitions the map knows none of its challenges: writing would empty its file.
        SmartLogger::log("AdventureModeSyncService::saveDataForMap - %s has no stages: file kept", mapTag.c_str());
        return;
    }
    // For a map that is not current, the stored index is 0 until syncChallengesForMap has set it.
    const int lastActive = isCurrentMap(mapTag) ? _manager->getActiveStageIndex() : _lastActiveStageIndex;
    Dictionary* progress = Dictionary::create();
    progress->setObject(String::create(std::to_string(lastActive)), "lastActiveStageIndex");
    _collection->saveProgressDataToProgressDictionary(progress);
    Plist::writeDictionaryInBackground(progress, AdventureModeChallengeManager::progressFileForMap(mapTag));
}

void AdventureModeSyncService::runWhenNoChallengeRuns(AdventureModeChallengeManager* manager, Ref* owner,
                                                      const std::string& key, std::function<void()> work) {
    if (!manager->isChallengeRunning()) {
        work();
        return;
    }
    static unsigned waits = 0;
    // The number makes each wait's key unique. Two waits of one owner under the same name become
    // "name#1" and "name#2", so neither is taken for the other and each unschedules only itself.
    const std::string waitKey = key + "#" + std::to_string(++waits);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The timer asks the manager at each tick, so it is retained until the work is done.
    manager->retain();
    scheduler->schedule(
        [manager, owner, waitKey, work = std::move(work)](float) {
            if (manager->isChallengeRunning()) return;
            // The timer, and this closure with it, goes before the work runs: everything is copied out.
            AdventureModeChallengeManager* waited = manager;
            std::function<void()> run = work;
            Director::getInstance()->getScheduler()->unschedule(waitKey, owner);
            // The work may release the owner, as the delayed restore does, so after it only the
            // local copy of the manager's pointer is used.
            run();
            waited->release();
        },
        owner, 0.5f, Scheduler::REPEAT_FOREVER, 0.5f, false, waitKey);
}

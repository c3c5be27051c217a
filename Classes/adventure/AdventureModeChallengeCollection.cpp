/*
 * Reads a map's definitions into chapters, indexes their stages and challenges, and answers
 * lookups and progress requests from the result. Parsing empties everything, fills the chapters by
 * index and then builds the indices; the UUID and stage lookups find nothing before that. The
 * chapters' lists hold the map's order, and the two indices point at the same stage and challenge
 * objects. Progress is therefore applied through the UUID index and is seen at once by walks over
 * the chapters.
 */
#include "adventure/AdventureModeChallengeCollection.h"

#include <string>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeStage.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/SmartLogger.h"
#include "platform/FileUtils.h"

using namespace qx;

namespace {

// Retains the new value before releasing the old one, so passing the object already in the slot
// does not destroy it. Either may be null.
template <typename T>
T* replaceRetained(T*& slot, T* value) {
    QX_SAFE_RETAIN(value);
    QX_SAFE_RELEASE(slot);
    slot = value;
    return value;
}

}  // namespace

AdventureModeChallengeCollection::~AdventureModeChallengeCollection() {
    QX_SAFE_RELEASE_NULL(_challengesByUUID);
    QX_SAFE_RELEASE_NULL(_chapters);
    QX_SAFE_RELEASE_NULL(_stagesByIndex);
}

// Succeeds only when all three dictionaries exist, because the other methods use them without a
// null check.
bool AdventureModeChallengeCollection::init() {
    clearAll();
    return _challengesByUUID && _chapters && _stagesByIndex;
}

// Fresh dictionaries replace the old ones. The stage count must return to 0 as well, because
// buildIndices adds to it.
void AdventureModeChallengeCollection::clearAll() {
    _numOfStages = 0;
    replaceRetained(_challengesByUUID, Dictionary::create());
    replaceRetained(_chapters, Dictionary::create());
    replaceRetained(_stagesByIndex, Dictionary::create());
}

std::string AdventureModeChallengeCollection::definitionsFileForMap(const std::string& mapTag) {
    return "StageInfo/AdventureModeChallengeDefinitions_" + mapTag + ".plist";
}

void AdventureModeChallengeCollection::parseChallengeDefinitionsFileForMap(const std::string& mapTag) {
    SmartLogger::log("AdventureModeChallengeCollection::parseChallengeDefinitionsFileForMap() for theme: %s",
                     mapTag.c_str());
    // Comes first, so nothing of an earlier parse can mix with the new chapters.
    clearAll();
    const std::string path = FileUtils::getInstance()->fullPathForFilename(definitionsFileForMap(mapTag));
    SmartLogger::log("AdventureModeChallengeCollection::parseChallengeDefinitionsFileForMap - Parsing file [%s]",
                     path.c_str());
    Dictionary* root = Plist::readDictionary(path);
    for (const auto& element : *root) {
        auto* definition = dynamic_cast<Dictionary*>(element.getObject());
        if (!definition) continue;
        AdventureModeChapter* chapter = AdventureModeChapter::create();
        if (!chapter) continue;
        // Must run before the chapter is stored, as the key is the index the chapter reports, not
        // the key used in the file.
        chapter->readChapterDefinitionsFromDictionary(definition);
        _chapters->setObject(chapter, std::to_string(chapter->getChapterIndex()));
    }
    buildIndices();
}

// Walks chapters by number instead of by dictionary order, so stages are indexed in map order.
// With chapters 0, 1 and 3 the count is 3, number 2 is not found, and the whole map is emptied
// instead of being left half indexed.
void AdventureModeChallengeCollection::buildIndices() {
    const int chapters = getNumOfChapters();
    for (int c = 0; c < chapters; ++c) {
        auto* chapter = dynamic_cast<AdventureModeChapter*>(_chapters->objectForKey(std::to_string(c)));
        if (!chapter) {
            // Chapter indices must run 0, 1, 2 ... : a gap leaves later chapters out of reach.
            SmartLogger::log("Challenge definitions parsing failed");
            clearAll();
            return;
        }
        for (Ref* stageObject : *chapter->getStages()) {
            auto* stage = static_cast<AdventureModeStage*>(stageObject);
            for (Ref* challengeObject : *stage->getChallenges()) {
                auto* challenge = static_cast<AdventureModeChallenge*>(challengeObject);
                // The first challenge in map order keeps the UUID. A later duplicate stays in its
                // stage's list, but lookups and loaded progress reach only the first.
                if (_challengesByUUID->objectForKey(challenge->getUUID())) {
                    SmartLogger::log("Duplicate UUID, UUID %s is duplicate", challenge->getUUID().c_str());
                    continue;
                }
                _challengesByUUID->setObject(challenge, challenge->getUUID());
            }
            // The key is the stage's global index, which counts across chapters and not within
            // one.
            _stagesByIndex->setObject(stage, std::to_string(stage->getStageIndex()));
        }
        _numOfStages += chapter->getNumOfStages();
    }
}

int AdventureModeChallengeCollection::getNumOfChapters() const {
    return static_cast<int>(_chapters->count());
}

int AdventureModeChallengeCollection::getNumOfStages() const {
    return _numOfStages;
}

AdventureModeChapter* AdventureModeChallengeCollection::getChapterFromChapterIndex(int chapterIndex) const {
    const std::string key = std::to_string(chapterIndex);
    auto* chapter = dynamic_cast<AdventureModeChapter*>(_chapters->objectForKey(key));
    if (!chapter) {
        SmartLogger::log(
            "AdventureModeChallengeCollection::getChapterFromChapterIndex(): ERROR - Chapter [%s] was not found in "
            "chaptersDictionary (count = %d)",
            key.c_str(), getNumOfChapters());
    }
    return chapter;
}

// Unlike the chapter lookup, an unknown index is not logged here.
AdventureModeStage* AdventureModeChallengeCollection::getStageFromGlobalStageIndex(int stageIndex) const {
    return dynamic_cast<AdventureModeStage*>(_stagesByIndex->objectForKey(std::to_string(stageIndex)));
}

Array* AdventureModeChallengeCollection::getStagesForChapter(int chapterIndex) const {
    AdventureModeChapter* chapter = getChapterFromChapterIndex(chapterIndex);
    return chapter ? chapter->getStages() : nullptr;
}

Array* AdventureModeChallengeCollection::getChallengesForStage(int stageIndex) const {
    AdventureModeStage* stage = getStageFromGlobalStageIndex(stageIndex);
    return stage ? stage->getChallenges() : nullptr;
}

AdventureModeChallenge* AdventureModeChallengeCollection::getChallengeByUUID(const std::string& uuid) const {
    return dynamic_cast<AdventureModeChallenge*>(_challengesByUUID->objectForKey(uuid));
}

// A locked stage answers with its own global index, while the running count is returned only when
// no stage is locked. For chapters of 3 and 2 stages numbered from 0, a lock starting at the
// second chapter gives 3, and no lock gives 5.
int AdventureModeChallengeCollection::getMaxUnlockedStage() const {
    int index = 0;
    const int chapters = getNumOfChapters();
    for (int c = 0; c < chapters; ++c) {
        AdventureModeChapter* chapter = getChapterFromChapterIndex(c);
        if (!chapter) continue;
        for (Ref* object : *chapter->getStages()) {
            auto* stage = static_cast<AdventureModeStage*>(object);
            if (stage->isLocked()) return stage->getStageIndex();
            ++index;
        }
    }
    return index;
}

AdventureModeMedals AdventureModeChallengeCollection::getChapterUnlockInfo(int chapterIndex) const {
    AdventureModeChapter* chapter = getChapterFromChapterIndex(chapterIndex);
    return chapter ? chapter->getUnlockInfo() : AdventureModeMedals();
}

AdventureModeMedals AdventureModeChallengeCollection::getChapterUnlockProgress(int chapterIndex) const {
    AdventureModeChapter* chapter = getChapterFromChapterIndex(chapterIndex);
    return chapter ? chapter->getUnlockProgress() : AdventureModeMedals();
}

Array* AdventureModeChallengeCollection::getAllUnlockedChallenges() const {
    // Not autoreleased: the reference from new passes to the caller.
    auto* unlocked = new Array();
    const int chapters = getNumOfChapters();
    for (int c = 0; c < chapters; ++c) {
        AdventureModeChapter* chapter = getChapterFromChapterIndex(c);
        if (!chapter) continue;
        for (Ref* stageObject : *chapter->getStages()) {
            auto* stage = static_cast<AdventureModeStage*>(stageObject);
            // A locked stage hides its challenges even when one of them is itself unlocked.
            if (stage->isLocked()) continue;
            for (Ref* challengeObject : *stage->getChallenges()) {
                if (!static_cast<AdventureModeChallenge*>(challengeObject)->isLocked()) {
                    unlocked->addObject(challengeObject);
                }
            }
        }
    }
    return unlocked;
}

Dictionary* AdventureModeChallengeCollection::getAllUnlockedChallengesSerialised() const {
    auto* serialised = new Dictionary();
    // The list is only a helper here. Its reference is released after the loop, and the records
    // stay in the returned dictionary.
    Array* unlocked = getAllUnlockedChallenges();
    for (Ref* object : *unlocked) {
        auto* challenge = static_cast<AdventureModeChallenge*>(object);
        serialised->setObject(challenge->serializeProgressToDictionary(), challenge->getUUID());
    }
    unlocked->release();
    return serialised;
}

// Writes locked challenges too, unlike the serialised list of unlocked ones. It asks for stages 0
// to count - 1, so it relies on global stage indices running without gaps.
void AdventureModeChallengeCollection::saveProgressDataToProgressDictionary(Dictionary* progress) const {
    if (!progress) return;
    Dictionary* stagesData = Dictionary::create();
    const int stages = getNumOfStages();
    for (int s = 0; s < stages; ++s) {
        AdventureModeStage* stage = getStageFromGlobalStageIndex(s);
        if (!stage) continue;
        Array* records = Array::createWithCapacity(stage->getChallenges()->count());
        for (Ref* object : *stage->getChallenges()) {
            records->addObject(static_cast<AdventureModeChallenge*>(object)->serializeProgressToDictionary());
        }
        stagesData->setObject(records, std::to_string(s));
    }
    progress->setObject(stagesData, "stagesData");
}

// Without "stagesData" nothing changes. Challenges that have no record keep their present state,
// so a load that should replace everything needs clearProgressData first.
void AdventureModeChallengeCollection::loadProgressDataFromProgressDictionary(Dictionary* progress) {
    auto* stagesData = progress ? dynamic_cast<Dictionary*>(progress->objectForKey("stagesData")) : nullptr;
    if (!stagesData) return;
    for (const auto& element : *stagesData) {
        auto* records = dynamic_cast<Array*>(element.getObject());
        if (!records) continue;
        for (Ref* object : *records) {
            auto* record = dynamic_cast<Dictionary*>(object);
            std::string uuid;
            // A record needs a readable UUID, since the stage key it was saved under is not
            // consulted.
            if (!record || !AdventureModeChallengeText::readText(record, "UUID", uuid)) continue;
            if (AdventureModeChallenge* challenge = getChallengeByUUID(uuid)) {
                challenge->deserializeProgressFromDictionary(record);
            }
        }
    }
}

// Only the chapters are reset; the definitions and both indices stay, so lookups go on working
// without another parse.
void AdventureModeChallengeCollection::clearProgressData() {
    const int chapters = getNumOfChapters();
    for (int c = 0; c < chapters; ++c) {
        if (AdventureModeChapter* chapter = getChapterFromChapterIndex(c)) chapter->reset();
    }
}

void AdventureModeChallengeCollection::print() const {
    SmartLogger::log("****************** Adventure mode challenges ******************");
    const int chapters = getNumOfChapters();
    for (int c = 0; c < chapters; ++c) {
        if (AdventureModeChapter* chapter = getChapterFromChapterIndex(c)) chapter->print();
    }
    // 63 stars make the closing line as wide as the heading.
    SmartLogger::log("%s", std::string(63, '*').c_str());
}

#pragma once
// Small adventure maps for the services' tests: definitions written into the writable folder (searched
// alone, so the package's maps stay out), progress files, and a manager a test may mark as running.
//
//   writeFile(AdventureModeChallengeCollection::definitionsFileForMap(map),
//             mapDefinitions(map, {{{}, {"esb", "e"}}}));   // one chapter: stages of 3 and 1 challenges
//   uuid("adventure_world", 0, 1)                        // "adventure_world/0/1", the symbol count
// Kinds: 'e' five ended spins, 's' ten symbols 3, 'b' a bonus score of 1000, 'f' two dragon eggs.

#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChapter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/KeyValueStore.h"

namespace adventuretest {

// A player who met the maps before: no tutorial and no one-time popup over a map a test opens.
inline void markMapTutorialsSeen() {
    AppSettings::setDidEnterAdventureMap(true);
    AppSettings::setSeenSkipAdventureMapChaptersPopup(true);
}

struct ChapterSpec {
    AdventureModeMedals unlock;
    std::vector<std::string> stages;  // each stage's kinds, in order
};

inline std::string uuid(const std::string& map, int stage, int position) {
    return map + "/" + std::to_string(stage) + "/" + std::to_string(position);
}

inline qx::String* text(const std::string& value) {
    return qx::String::create(value);
}

inline qx::Dictionary* challengeDefinition(char kind, const std::string& id, int position) {
    qx::Dictionary* challenge = qx::Dictionary::create();
    challenge->setObject(text(id), "UUID");
    challenge->setObject(text("retro"), "themeTag");
    challenge->setObject(text(AdventureModeChallenge::getMarkNameForMark(position)), "mark");
    switch (kind) {
        case 's':
            challenge->setObject(text("symbolCount"), "challengeType");
            challenge->setObject(text("3"), "symbol");
            challenge->setObject(text("10"), "targetSymbolCount");
            break;
        case 'b':
            challenge->setObject(text("bonusScore"), "challengeType");
            challenge->setObject(text("pick"), "bonusGameTag");
            challenge->setObject(text("1000"), "scoreToBeat");
            break;
        case 'f': {
            challenge->setObject(text("findItem"), "challengeType");
            challenge->setObject(text("dragonEggsCollection"), "collectionTag");
            qx::Array* symbols = qx::Array::create();
            symbols->addObject(text("red"));
            symbols->addObject(text("blue"));
            challenge->setObject(symbols, "symbols");
            break;
        }
        default:
            challenge->setObject(text("eventCount"), "challengeType");
            challenge->setObject(text("SpinEndedChallengeEventType"), "eventType");
            challenge->setObject(text("5"), "targetEventCount");
            break;
    }
    return challenge;
}

// The text of the map's definitions file (written by the test at definitionsFileForMap(map)); with
// reversedKeys the chapters stand under the root's keys last to first (their order is their "chapterIndex").
inline std::string mapDefinitions(const std::string& map, const std::vector<ChapterSpec>& chapters,
                                  bool reversedKeys = false) {
    qx::Dictionary* root = qx::Dictionary::create();
    std::vector<qx::Dictionary*> made;
    int stageIndex = 0;
    for (size_t c = 0; c < chapters.size(); ++c) {
        qx::Dictionary* chapter = qx::Dictionary::create();
        chapter->setObject(text(std::to_string(c)), "chapterIndex");
        chapter->setObject(text("CHAPTER " + std::to_string(c)), "chapterTitle");
        qx::Dictionary* unlock = qx::Dictionary::create();
        unlock->setObject(text(std::to_string(chapters[c].unlock.bronze)), "numOfBronzeMedals");
        unlock->setObject(text(std::to_string(chapters[c].unlock.silver)), "numOfSilverMedals");
        unlock->setObject(text(std::to_string(chapters[c].unlock.gold)), "numOfGoldMedals");
        chapter->setObject(unlock, "unlockInfo");
        qx::Array* stages = qx::Array::create();
        for (const std::string& kinds : chapters[c].stages) {
            qx::Dictionary* stage = qx::Dictionary::create();
            stage->setObject(text(std::to_string(stageIndex)), "stageIndex");
            qx::Array* challenges = qx::Array::create();
            for (size_t i = 0; i < kinds.size(); ++i) {
                challenges->addObject(
                    challengeDefinition(kinds[i], uuid(map, stageIndex, static_cast<int>(i)), static_cast<int>(i)));
            }
            stage->setObject(challenges, "challenges");
            stages->addObject(stage);
            ++stageIndex;
        }
        chapter->setObject(stages, "stages");
        made.push_back(chapter);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        const size_t c = reversedKeys ? made.size() - 1 - i : i;
        root->setObject(made[c], "chapter_" + std::to_string(c));
    }
    return qx::Plist::toXml(root);
}

// A challenge's record of a progress file or of the server: texts under their keys.
inline qx::Dictionary* record(const std::vector<std::pair<std::string, std::string>>& fields) {
    qx::Dictionary* made = qx::Dictionary::create();
    for (const auto& field : fields) made->setObject(text(field.second), field.first);
    return made;
}

inline qx::Array* list(const std::vector<qx::Ref*>& objects) {
    qx::Array* made = qx::Array::create();
    for (qx::Ref* object : objects) made->addObject(object);
    return made;
}

// A progress file of the map: the last active stage and the records, each under the stage its UUID names.
inline void writeProgress(const std::string& map, int lastActive, const std::vector<qx::Dictionary*>& records) {
    qx::Dictionary* file = qx::Dictionary::create();
    file->setObject(text(std::to_string(lastActive)), "lastActiveStageIndex");
    qx::Dictionary* stages = qx::Dictionary::create();
    for (qx::Dictionary* r : records) {
        const std::string id = r->valueForKey("UUID")->getString();
        const size_t first = id.find('/');
        const std::string stage = id.substr(first + 1, id.find('/', first + 1) - first - 1);
        auto* entries = dynamic_cast<qx::Array*>(stages->objectForKey(stage));
        if (!entries) {
            entries = qx::Array::create();
            stages->setObject(entries, stage);
        }
        entries->addObject(r);
    }
    file->setObject(stages, "stagesData");
    qx::Plist::writeDictionary(file, AdventureModeChallengeManager::progressFileForMap(map));
}

// The stored record of the challenge in the map's progress file; none when the file or record is missing.
inline qx::Dictionary* storedRecord(const std::string& map, const std::string& id) {
    qx::Dictionary* file = qx::Plist::readDictionary(AdventureModeChallengeManager::progressFileForMap(map));
    auto* stages = dynamic_cast<qx::Dictionary*>(file->objectForKey("stagesData"));
    if (!stages) return nullptr;
    for (const std::string& key : stages->keys()) {
        auto* entries = dynamic_cast<qx::Array*>(stages->objectForKey(key));
        if (!entries) continue;
        for (qx::Ref* object : *entries) {
            auto* r = dynamic_cast<qx::Dictionary*>(object);
            if (r && r->valueForKey("UUID")->getString() == id) return r;
        }
    }
    return nullptr;
}

inline std::string storedValue(const std::string& map, const std::string& id, const std::string& key) {
    qx::Dictionary* r = storedRecord(map, id);
    auto* value = r ? dynamic_cast<qx::String*>(r->objectForKey(key)) : nullptr;
    return value ? value->getString() : "-";
}

// The store forgets that the rewards of the current map's chapters and challenges, and of the challenges
// given, were ever earned (the marks OwedPrizes::oweEarning keeps): a case of a table that earns them again
// stands for another player.
inline void forgetEarnedRewards(std::initializer_list<const AdventureModeChallenge*> more = {}) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    for (int c = 0; c < manager->getNumOfChapters(); ++c) {
        store->removeKey(OwedPrizes::earnedKey(manager->chapterPrizeId(c)));
    }
    for (int s = 0; s < manager->getNumOfStages(); ++s) {
        qx::Array* challenges = manager->getChallengesForStage(s);
        if (!challenges) continue;
        for (qx::Ref* object : *challenges) {
            store->removeKey(
                OwedPrizes::earnedKey(manager->challengePrizeId(static_cast<AdventureModeChallenge*>(object))));
        }
    }
    for (const AdventureModeChallenge* challenge : more) {
        store->removeKey(OwedPrizes::earnedKey(manager->challengePrizeId(challenge)));
    }
    store->flush();
}

// A manager the tests may mark as running a challenge, as a run in a machine does.
class RunnableManager : public AdventureModeChallengeManager {
public:
    static RunnableManager* create() { return qx::createWith(new (std::nothrow) RunnableManager()); }
    using AdventureModeChallengeManager::setChallengeRunning;
};

}  // namespace adventuretest

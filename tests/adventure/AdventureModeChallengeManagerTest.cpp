// The adventure map's challenges as the manager keeps them: the definitions read into chapters and stages,
// the medal rule and the completion rules, rewards and gem prices, the progress file (save, load, settling,
// the older file), the server's completions, restores and changes, skips on the map, and a reload asked for
// while a challenge runs. Maps are small definitions files written by the tests into the writable folder.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "adventure/AdventureModeChapter.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeStage.h"
#include "adventure/AdventureTestMaps.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Plist.h"
#include "data/String.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"

namespace {

// Writes small definitions and progress files, loads them into a fresh manager or collection,
// changes challenges and checks both the objects in memory and the file on disk. The fixture
// carries the shared steps: writeMap puts the definitions in place, open builds a manager on them,
// complete runs one completion through the manager, and storedState reads the result back from the
// progress file. Files have to be written before open, since loading reads them there and then.
// Stage numbers are global and run on across chapters, while positions count from 0 within a
// stage, so "1/0" is the first challenge of the second stage.
constexpr const char* kMap = "adventure_test";

using adventuretest::RunnableManager;
using adventuretest::text;
using adventuretest::uuid;

// Describes a chapter to writeMap. The unlock medals are those asked of the chapter before it, in
// the order bronze, silver, gold: {{3, 1, 0}, {3, 3}} is a chapter of two stages with three
// challenges each, opened by 3 bronze medals and 1 silver. An empty {} asks for nothing, as
// chapter 0 does here.
struct ChapterShape {
    AdventureModeMedals unlock;
    std::vector<int> stages;  // the number of challenges of each stage
};

class AdventureModeChallengeManagerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        // The maps the tests write come before the package's.
        qx::FileUtils::getInstance()->setSearchPaths({writablePath()});
    }

    // Chapters under root keys in reverse order (the chapter order comes from "chapterIndex" alone); every
    // challenge counts 5 ended spins on "retro".
    void writeMap(const std::string& map, const std::vector<ChapterShape>& chapters) {
        std::vector<adventuretest::ChapterSpec> specs;
        for (const ChapterShape& shape : chapters) {
            adventuretest::ChapterSpec spec{shape.unlock, {}};
            // Each stage becomes a string with one letter per challenge, so a count of 3 gives
            // "eee". The cast to size_t makes this the string constructor that repeats a
            // character.
            for (int count : shape.stages) spec.stages.emplace_back(static_cast<size_t>(count), 'e');
            specs.push_back(spec);
        }
        writeFile(AdventureModeChallengeCollection::definitionsFileForMap(map),
                  adventuretest::mapDefinitions(map, specs, true));
    }

    // A manager (released with the test's pool) on the map.
    static RunnableManager* open(const std::string& map) {
        // The manager comes back with the map's definitions and progress loaded, so a test that
        // wants saved progress writes that file before calling open. Calling it again on the same
        // map gives a second manager that knows just what the files hold, which is how the tests
        // prove that something was saved.
        RunnableManager* manager = RunnableManager::create();
        manager->loadProgressForCurrentMap(map);
        return manager;
    }

    // Looks a challenge up by global stage and position. It gives null for an unknown stage or a
    // position past the stage's end, and the list it reads is not released here, because it stays
    // with the manager.
    static AdventureModeChallenge* at(AdventureModeChallengeManager* manager, int stage, int position) {
        qx::Array* challenges = manager->getChallengesForStage(stage);
        if (!challenges || position >= static_cast<int>(challenges->count())) return nullptr;
        return static_cast<AdventureModeChallenge*>(challenges->objectAtIndex(static_cast<size_t>(position)));
    }

    // Plays a completion as the game would report it: the state is set first, because the
    // manager's follow-up counts completed challenges to decide what opens. A failed ASSERT leaves
    // just this helper, and the calling test goes on.
    static void complete(AdventureModeChallengeManager* manager, int stage, int position) {
        AdventureModeChallenge* challenge = at(manager, stage, position);
        ASSERT_NE(challenge, nullptr) << stage << "/" << position;
        challenge->setState(AdventureModeChallengeStateCompleted);
        manager->handleChallengeCompletion(challenge);
    }

    // Keeps the order of the names, which matters to completeChallenges: it works through the list
    // from front to back.
    static qx::Array* uuids(const std::vector<std::string>& names) {
        qx::Array* list = qx::Array::create();
        for (const std::string& name : names) list->addObject(text(name));
        return list;
    }

    // Reads the file from disk on each call, so a check made through it sees what was saved and
    // not what a manager still holds in memory.
    qx::Dictionary* progressFile(const std::string& map) {
        return qx::Plist::readDictionary(AdventureModeChallengeManager::progressFileForMap(map));
    }
    // Follows "stagesData", then the stage number as a text key, then the record at the position,
    // to the stored state. It returns -1 when the stage or the record is absent, which keeps "not
    // written" apart from the locked state 0. A null from objectForKey passes through dynamic_cast
    // as null, so each step needs just one check.
    int storedState(const std::string& map, int stage, int position) {
        auto* stages = dynamic_cast<qx::Dictionary*>(progressFile(map)->objectForKey("stagesData"));
        auto* records = stages ? dynamic_cast<qx::Array*>(stages->objectForKey(std::to_string(stage))) : nullptr;
        auto* record = records && position < static_cast<int>(records->count())
                           ? dynamic_cast<qx::Dictionary*>(records->objectAtIndex(static_cast<size_t>(position)))
                           : nullptr;
        return record ? record->valueForKey("state")->intValue() : -1;
    }
    // A progress file: the last active stage and, per record, its UUID, state and event count.
    struct Record {
        // The stage is the global index that becomes the record's key in the file. The states used
        // in the tests are 0 for locked, 1 for unlocked, 2 for in progress and 3 for completed.
        int stage;
        std::string uuid;
        int state;
        int eventCount;
    };
    // Writes just the records it is given, so a test can leave stages or challenges out and see
    // how loading fills the gaps. Values are stored as text. Records of one stage keep the order
    // of the list, and the stages may come in any order.
    void writeProgress(const std::string& map, int lastActive, const std::vector<Record>& records) {
        qx::Dictionary* file = qx::Dictionary::create();
        file->setObject(text(std::to_string(lastActive)), "lastActiveStageIndex");
        qx::Dictionary* stages = qx::Dictionary::create();
        for (const Record& r : records) {
            // The first record of a stage creates its list and later ones join it, so two records
            // of stage 0 end up under the single key "0".
            auto* list = dynamic_cast<qx::Array*>(stages->objectForKey(std::to_string(r.stage)));
            if (!list) {
                list = qx::Array::create();
                stages->setObject(list, std::to_string(r.stage));
            }
            qx::Dictionary* record = qx::Dictionary::create();
            record->setObject(text(r.uuid), "UUID");
            record->setObject(text(std::to_string(r.state)), "state");
            record->setObject(text(std::to_string(r.eventCount)), "eventCount");
            list->addObject(record);
        }
        file->setObject(stages, "stagesData");
        ASSERT_TRUE(qx::Plist::writeDictionary(file, AdventureModeChallengeManager::progressFileForMap(map)));
    }
};

// ---- Definitions ----

TEST_F(AdventureModeChallengeManagerTest, DefinitionsMakeChaptersStagesAndIndices) {
    // Root keys of any name; chapter 1 listed first; an unsupported kind in stage 0 and a UUID twice.
    writeFile(AdventureModeChallengeCollection::definitionsFileForMap(kMap), R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
<key>zz</key><dict><key>chapterIndex</key><string>1</string><key>chapterTitle</key><string>SEA</string>
 <key>unlockInfo</key><dict><key>numOfBronzeMedals</key><string>1</string></dict>
 <key>stages</key><array><dict><key>stageIndex</key><string>1</string><key>challenges</key><array>
  <dict><key>challengeType</key><string>symbolCount</string><key>UUID</key><string>b</string></dict>
  <dict><key>challengeType</key><string>eventCount</string><key>UUID</key><string>a</string></dict>
 </array></dict></array></dict>
<key>aa</key><dict><key>chapterIndex</key><string>0</string><key>chapterTitle</key><string>LAND</string>
 <key>stages</key><array><dict><key>stageIndex</key><string>0</string><key>challenges</key><array>
  <dict><key>challengeType</key><string>eventCount</string><key>UUID</key><string>a</string></dict>
  <dict><key>challengeType</key><string>spinTheMoon</string><key>UUID</key><string>x</string></dict>
  <dict><key>challengeType</key><string>bonusScore</string><key>UUID</key><string>c</string></dict>
 </array></dict></array></dict>
</dict></plist>)");
    // The collection is used without a manager, so no progress is applied and nothing is unlocked
    // until the test does it by hand further down.
    AdventureModeChallengeCollection* collection = AdventureModeChallengeCollection::create();
    collection->parseChallengeDefinitionsFileForMap(kMap);
    ASSERT_EQ(collection->getNumOfChapters(), 2);
    EXPECT_EQ(collection->getNumOfStages(), 2);
    // UUID "a" stands in both chapters. The file lists chapter 1 first, yet the lookup below finds
    // chapter 0's challenge, so the chapters are read by index and not by their place in the file.
    EXPECT_TRUE(logged("Duplicate UUID, UUID a is duplicate"));

    AdventureModeStage* first = collection->getStageFromGlobalStageIndex(0);
    ASSERT_NE(first, nullptr);
    // Stage 0 lists three challenges, a, x and c. The kind of x is not known and it is dropped, so
    // c moves up to position 1. A gap left at its place would shift the medal that each later
    // position stands for.
    ASSERT_EQ(first->getNumOfChallenges(), 2) << "the unsupported kind takes no position";
    AdventureModeChallenge* bonus = first->getChallengeAtIndex(1);
    EXPECT_EQ(bonus->getUUID(), "c");
    EXPECT_EQ(bonus->getIndexInStage(), 1);
    // The definitions give no stage title. It is made from the global stage index plus one, so
    // stage 0 reads "STAGE 1", and chapter 1's first stage goes on with "STAGE 2" instead of
    // starting over.
    EXPECT_EQ(bonus->getStageTitle(), "STAGE 1");
    EXPECT_EQ(bonus->getChapterTitle(), "LAND");
    EXPECT_EQ(collection->getChallengeByUUID("a"), first->getChallengeAtIndex(0)) << "the first keeps the UUID";
    AdventureModeChallenge* sea = collection->getChallengeByUUID("b");
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->getChapterIndex(), 1);
    EXPECT_EQ(sea->getStageIndex(), 1);
    EXPECT_EQ(sea->getStageTitle(), "STAGE 2");
    // The definitions name just the bronze medals, and the kinds left out count as 0.
    EXPECT_EQ(collection->getChapterUnlockInfo(1), (AdventureModeMedals{1, 0, 0}));

    // Nothing unlocked: the first locked stage is stage 0; one unlocked: 1; all: the number of stages.
    EXPECT_EQ(collection->getMaxUnlockedStage(), 0);
    collection->getChapterFromChapterIndex(0)->unlock();
    EXPECT_EQ(collection->getMaxUnlockedStage(), 1);
    collection->getChapterFromChapterIndex(1)->unlock();
    EXPECT_EQ(collection->getMaxUnlockedStage(), 2);
    qx::Array* unlocked = collection->getAllUnlockedChallenges();
    // Unlocking a chapter opens the first challenge of its first stage and no more, so the two
    // chapters give "a" and "b", in chapter order. Challenge c is still locked and is not listed.
    ASSERT_EQ(unlocked->count(), 2u);
    EXPECT_EQ(static_cast<AdventureModeChallenge*>(unlocked->objectAtIndex(1))->getUUID(), "b");
    // This list belongs to the caller and has to be released, unlike the stage lists that the
    // helper at() borrows from the manager.
    unlocked->release();

    // A stage without challenges is locked and completed.
    AdventureModeStage* empty = AdventureModeStage::create();
    EXPECT_TRUE(empty->isLocked());
    EXPECT_TRUE(empty->isCompletedSuccessfully());
}

TEST_F(AdventureModeChallengeManagerTest, AnUnusableDefinitionsFileGivesAMapWithoutChapters) {
    const struct {
        const char* name;
        std::vector<ChapterShape> chapters;  // written with every chapter index moved up by one
        // Serves just to give each case a map name of its own, so that the file written for one
        // case cannot be found by another.
        bool gap;
        const char* logLine;
    } cases[] = {
        {"missing file", {}, false, "Chapter [0] was not found in chaptersDictionary (count = 0)"},
        {"chapters 1 and 2 only", {{{}, {1}}, {{}, {1}}}, true, "Challenge definitions parsing failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string map = std::string(kMap) + "_" + (c.gap ? "gap" : "none");
        // With no chapters listed nothing is written, and that is the missing file of the first
        // case.
        if (!c.chapters.empty()) {
            writeMap(map, c.chapters);
            const std::string path = writablePath() + AdventureModeChallengeCollection::definitionsFileForMap(map);
            // Chapter indices 1 and 2: chapter 0 is missing.
            qx::Dictionary* root = qx::Plist::readDictionary(path);
            // Moves the indices 0 and 1 to 1 and 2, so the search for chapter 0 fails although two
            // sound chapters are present. The values change inside the chapter dictionaries while
            // the root keeps its keys, so the loop over the root stays valid.
            for (const auto& element : *root) {
                auto* chapter = static_cast<qx::Dictionary*>(element.getObject());
                chapter->setObject(text(std::to_string(chapter->valueForKey("chapterIndex")->intValue() + 1)),
                                   "chapterIndex");
            }
            writeFile(AdventureModeChallengeCollection::definitionsFileForMap(map), qx::Plist::toXml(root));
        }
        // Loading has to survive both cases. The map ends up with no chapters at all, not with the
        // part that could be read, and the questions below still get plain answers.
        RunnableManager* manager = open(map);
        EXPECT_EQ(manager->getNumOfChapters(), 0);
        EXPECT_EQ(manager->getNumOfStages(), 0);
        EXPECT_EQ(manager->getActiveChallenge(), nullptr);
        EXPECT_TRUE(manager->isChapterLocked(0));
        EXPECT_TRUE(logged(c.logLine));
        // Without an active challenge the reward is -1, which cannot be taken for a real reward of
        // 0.
        EXPECT_EQ(manager->calculateRewardForCurrentChallenge(), -1.0);
    }
}

// ---- Medals and completion rules ----

TEST_F(AdventureModeChallengeManagerTest, TheMedalRuleCountsCompletedChallengesPerStage) {
    // Chapter 1 asks for 6 bronze and 3 silver medals of chapter 0's 8 stages. Completed challenges are
    // taken from the end of each stage (gold first): what counts is how many, not which marks.
    const struct {
        std::vector<int> completed;  // per stage of chapter 0
        // A stage with at least one completed challenge earns a bronze medal, with two also a
        // silver and with three also a gold. {3, 2, 2, 1, 1, 0, 0, 0} therefore gives 5 bronze, 3
        // silver and 1 gold, and the chapter stays shut because the gold medal does not stand in
        // for the sixth bronze.
        AdventureModeMedals earned;
        bool opens;
    } cases[] = {
        {{1, 1, 1, 1, 1, 0, 0, 0}, {5, 0, 0}, false}, {{1, 1, 1, 1, 1, 1, 0, 0}, {6, 0, 0}, false},
        {{2, 2, 2, 1, 1, 1, 0, 0}, {6, 3, 0}, true},  {{3, 2, 2, 1, 1, 0, 0, 0}, {5, 3, 1}, false},
        {{3, 3, 3, 3, 3, 3, 3, 3}, {8, 8, 8}, true},
    };
    writeMap(kMap, {{{}, {3, 3, 3, 3, 3, 3, 3, 3}}, {{6, 3, 0}, {3}}});
    for (const auto& c : cases) {
        // A fresh manager for each case, so the completed challenges of one case do not add to the
        // next.
        RunnableManager* manager = open(kMap);
        for (int s = 0; s < 8; ++s) {
            // Marks positions from the end: one completed challenge is position 2, two are
            // positions 2 and 1. The states are set directly, without handleChallengeCompletion,
            // so the medal count is tested apart from the rules that open things.
            for (int n = 0; n < c.completed[s]; ++n)
                at(manager, s, 2 - n)->setState(AdventureModeChallengeStateCompleted);
        }
        SCOPED_TRACE(testing::PrintToString(c.completed));
        EXPECT_EQ(manager->getProgressToNextChapter(0), c.earned);
        EXPECT_EQ(manager->getRequiredProgressToNextChapter(0), (AdventureModeMedals{6, 3, 0}));
        // What remains is worked out for each medal kind and stops at 0. With {5, 0, 0} earned it
        // is {1, 3, 0}; with {8, 8, 8} it is {0, 0, 0} and not a negative number.
        const AdventureModeMedals remaining = manager->getRemainingProgressToNextChapter(0);
        EXPECT_EQ(remaining,
                  (AdventureModeMedals{std::max(0, 6 - c.earned.bronze), std::max(0, 3 - c.earned.silver), 0}));
        EXPECT_EQ(manager->canUnlockChapter(1), c.opens);
        // The second case sets the two questions apart: six bronze medals satisfy this one, while
        // the silver medals still owed keep chapter 1 shut.
        EXPECT_EQ(manager->hasCompletedBronzeChallengesInFirstChapter(), c.earned.bronze >= 6);
        // canUnlockChapter just answers whether the medals suffice. This call does the opening,
        // and it has to leave the chapter locked when they do not.
        manager->unlockAllRelevantChapters();
        EXPECT_EQ(manager->isChapterLocked(1), !c.opens);
    }
}

TEST_F(AdventureModeChallengeManagerTest, CompletionsOpenTheNextChallengeStageAndChapter) {
    // Chapter 0: stages 0 to 2; chapter 1 (stages 3, 4) asks for 3 bronze medals and 1 silver.
    writeMap(kMap, {{{}, {3, 3, 3}}, {{3, 1, 0}, {3, 3}}});
    // A bronze challenge opens the next position and the next stage, so 1/0 opens 1/1 and 2/0; a
    // silver one opens just the next position. In the third case the chapter has 3 bronze medals
    // and no silver, so 2/0 opens nothing beyond its own stage. With 0/1 done as well the same
    // completion brings the silver medal and opens stage 3. In the last case chapter 1 is already
    // open, so 2/2 raises just the completed-chapter flag.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> before;  // completed, flags reset after them
        std::pair<int, int> last;
        std::vector<std::pair<int, int>> unlocked;  // challenges out of state 0 after the last
        std::vector<std::pair<int, int>> locked;
        int newStage;    // -1: no new-stage flag
        int newChapter;  // -1: no new-chapter flag
        int completedChapter;
        std::string active;  // the active challenge after updateActiveChallenge
    } cases[] = {
        {"bronze of stage 1", {{0, 0}}, {1, 0}, {{1, 1}, {2, 0}}, {{1, 2}, {3, 0}}, 2, -1, -1, uuid(kMap, 2, 0)},
        {"silver of stage 1", {{0, 0}, {1, 0}}, {1, 1}, {{1, 2}}, {{3, 0}}, -1, -1, -1, ""},
        {"the chapter's last stage, medals short", {{0, 0}, {1, 0}}, {2, 0}, {{2, 1}}, {{3, 0}}, -1, -1, -1, ""},
        {"the silver medal opens chapter 1",
         {{0, 0}, {1, 0}, {0, 1}},
         {2, 0},
         {{3, 0}},
         {{4, 0}},
         3,
         1,
         -1,
         uuid(kMap, 3, 0)},
        {"the chapter's last challenge",
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}},
         {2, 2},
         {{3, 0}},
         {{3, 1}},
         -1,
         -1,
         0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunnableManager* manager = open(kMap);
        for (const auto& done : c.before) complete(manager, done.first, done.second);
        // The completions before may have raised flags of their own. Clearing them here means that
        // whatever is raised below comes from the last completion alone.
        manager->resetAllFlag();
        // Kept for the cases with an empty active: when the last completion opened no new stage,
        // updateActiveChallenge has to leave this challenge in place.
        AdventureModeChallenge* previousActive = manager->getActiveChallenge();
        complete(manager, c.last.first, c.last.second);
        for (const auto& u : c.unlocked)
            EXPECT_FALSE(at(manager, u.first, u.second)->isLocked()) << u.first << "/" << u.second;
        for (const auto& l : c.locked)
            EXPECT_TRUE(at(manager, l.first, l.second)->isLocked()) << l.first << "/" << l.second;
        EXPECT_EQ(manager->isNewChapterUnlocked(), c.newChapter >= 0);
        // The two flags exclude each other. When a chapter opens, the stage flag stays down,
        // although getUnlockedStageIndex still tells the chapter's first stage, 3 in the fourth
        // case.
        EXPECT_EQ(manager->isNewStageUnlocked(), c.newStage >= 0 && c.newChapter < 0);
        if (c.newStage >= 0) {
            EXPECT_EQ(manager->getUnlockedStageIndex(), c.newStage);
        }
        if (c.newChapter >= 0) {
            EXPECT_EQ(manager->getUnlockedChapterIndex(), c.newChapter);
        }
        EXPECT_EQ(manager->isAnyChapterCompleted(), c.completedChapter >= 0);
        if (c.completedChapter >= 0) {
            EXPECT_EQ(manager->getCompletedChapterIndex(), c.completedChapter);
        }
        manager->updateActiveChallenge();
        if (c.active.empty()) {
            EXPECT_EQ(manager->getActiveChallenge(), previousActive);
        } else {
            ASSERT_NE(manager->getActiveChallenge(), nullptr);
            EXPECT_EQ(manager->getActiveChallenge()->getUUID(), c.active);
        }
        manager->resetAllFlag();
        EXPECT_FALSE(manager->isNewStageUnlocked() || manager->isNewChapterUnlocked() ||
                     manager->isAnyChapterCompleted());
        // Both indices fall back to 0, which is also a real stage and chapter. The index alone
        // therefore says nothing, and the flags have to be asked first.
        EXPECT_EQ(manager->getUnlockedStageIndex() + manager->getUnlockedChapterIndex(), 0);
    }
}

// ---- Rewards and prices ----

TEST_F(AdventureModeChallengeManagerTest, RewardsFollowStagePositionAndLevel) {
    const struct {
        int level;
        int stage;
        // One reward per position: bronze, silver, gold. The amounts are whole numbers, which a
        // double holds exactly, so they can be compared for equality.
        double rewards[3];
    } cases[] = {
        {1, 0, {1500, 2300, 3900}},
        {1, 1, {2500, 3800, 6300}},
        {10, 0, {2400, 3700, 6100}},
    };
    AdventureModeChallengeOddsService* odds = AdventureModeChallengeOddsService::create();
    for (const auto& c : cases) {
        // The level is a global that the service reads at the time of the calculation, so one
        // service object answers for all the levels.
        g_nLevel = c.level;
        for (int position = 0; position < 3; ++position) {
            EXPECT_EQ(odds->calculateRewardForStageAndChallengeIndex(c.stage, position), c.rewards[position])
                << "level " << c.level << " stage " << c.stage << " position " << position;
        }
        // Position 3 lies past the gold challenge and pays nothing.
        EXPECT_EQ(odds->calculateRewardForStageAndChallengeIndex(c.stage, 3), 0.0);
    }

    // A chapter of stages 0 and 1 at level 1: 20300 in challenges, 0.3 of it; the three challenges of
    // stage 1 skipped add their 12600.
    g_nLevel = 1;
    writeMap(kMap, {{{}, {3, 3}}});
    RunnableManager* manager = open(kMap);
    // Stage 0 gives 1500 + 2300 + 3900 = 7700 and stage 1 gives 2500 + 3800 + 6300 = 12600.
    // Together that is 20300, and 0.3 of it is 6090.
    EXPECT_EQ(manager->calculateRewardForChapter(0), 6090);
    EXPECT_EQ(manager->calculateRewardForCurrentChallenge(), 1500.0);
    // Stage 0 is completed first, so the three challenges of stage 1 are the ones left to count as
    // skipped.
    for (int position = 0; position < 3; ++position)
        at(manager, 0, position)->setState(AdventureModeChallengeStateCompleted);
    manager->setExtraRewardsForSkippedChallenges(0);
    EXPECT_EQ(manager->getExtraRewardsForSkippedChallenges(), 12600);
    // The extra is added whole, without the 0.3: 6090 + 12600 = 18690.
    EXPECT_EQ(manager->calculateRewardForChapter(0), 18690);
}

TEST_F(AdventureModeChallengeManagerTest, AChapterPrizePastTheIntRangeSaturates) {
    // The largest base and factors a reply may set, at a very high level.
    g_nLevel = 2000000000;
    writeMap(kMap, {{{}, {3, 3}}});
    RunnableManager* manager = open(kMap);
    HttpResponse* reply =
        HttpResponse::create(200,
                             R"({"rewardValues":{"adventureModeBaseValue":100000,"adventureModeBronzePercent":10.0,)"
                             R"("adventureModeSilverPercent":10.0,"adventureModeGoldPercent":10.0}})",
                             AdventureModeChallengeOddsService::kReplyTag);
    // The reply is handed straight to the service, with the tag that marks it as a poll reply, so
    // no request is sent.
    manager->getOddsService()->responsePollServer(reply);
    // If the service had turned the base down, the sums below might stay within range and prove
    // nothing, so the test stops here in that case.
    ASSERT_EQ(manager->getOddsService()->getBaseValue(), 100000);
    // The reward is worked out in double and returned as an int. Converting a double beyond the
    // int range is undefined in C++, so the value has to be limited before the conversion. The
    // extra for skipped challenges needs the same limit.
    EXPECT_EQ(manager->calculateRewardForChapter(0), INT_MAX);
    manager->setExtraRewardsForSkippedChallenges(0);
    EXPECT_EQ(manager->getExtraRewardsForSkippedChallenges(), INT_MAX);
}

TEST_F(AdventureModeChallengeManagerTest, GemPricesBeforeTheDiscount) {
    const struct {
        int position;
        int level;
        // At level 3 the price rises by 21 with each position: 7, 28, 49. The last two rows try
        // inputs outside the ordinary ones, level 0 and a position past the three medals, and
        // these are priced too.
        double price;
    } cases[] = {{0, 3, 7}, {1, 3, 28}, {2, 3, 49}, {1, 0, 16}, {5, 1, 35}};
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::create();
    for (const auto& c : cases) {
        EXPECT_EQ(manager->getGemPriceForChallenge(c.position, c.level), c.price) << c.position << ", " << c.level;
    }
}

// ---- The progress file ----

TEST_F(AdventureModeChallengeManagerTest, LoadingSettlesTheStages) {
    // Chapter 0: stages 0 to 4; chapter 1 (stage 5) asks for more medals than chapter 0 can give.
    writeMap(kMap, {{{}, {3, 3, 3, 3, 3}}, {{9, 9, 9}, {3}}});
    const std::string m = kMap;
    // Stage 6 does not exist on a map of stages 0 to 5, so loading falls back to stage 0. In the
    // second case stage 4 has no record, yet stage 3's bronze opens it, while 3/1, which a live
    // completion would open, stays locked. In the third case stage 0 is finished, so 1/0 opens. In
    // the last one a UUID that the map does not know is passed over, and the record after it still
    // counts.
    const struct {
        const char* name;
        int lastActive;
        std::vector<Record> records;
        int activeStage;
        std::vector<std::pair<int, int>> unlocked;
        std::vector<std::pair<int, int>> locked;
    } cases[] = {
        {"the last active stage past the map", 6, {}, 0, {{0, 0}}, {{1, 0}}},
        {"stage 3's bronze done opens stage 4",
         3,
         {{0, uuid(m, 0, 0), 3, 5}, {1, uuid(m, 1, 0), 3, 5}, {2, uuid(m, 2, 0), 3, 5}, {3, uuid(m, 3, 0), 3, 5}},
         3,
         {{4, 0}},
         {{5, 0}, {3, 1}}},
        {"every open stage done opens the next chapter's first",
         0,
         {{0, uuid(m, 0, 0), 3, 5}, {0, uuid(m, 0, 1), 3, 5}, {0, uuid(m, 0, 2), 3, 5}},
         0,
         {{1, 0}},
         {}},
        {"unknown records are ignored", 1, {{0, "elsewhere/0/0", 3, 5}, {1, uuid(m, 1, 0), 2, 4}}, 1, {{1, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is replaced for each case before open reads it, so no case sees the progress of
        // the one before.
        writeProgress(kMap, c.lastActive, c.records);
        RunnableManager* manager = open(kMap);
        ASSERT_NE(manager->getActiveChallenge(), nullptr);
        EXPECT_EQ(manager->getActiveStageIndex(), c.activeStage);
        for (const auto& u : c.unlocked)
            EXPECT_FALSE(at(manager, u.first, u.second)->isLocked()) << u.first << "/" << u.second;
        for (const auto& l : c.locked)
            EXPECT_TRUE(at(manager, l.first, l.second)->isLocked()) << l.first << "/" << l.second;
    }
    // Stage 4's first challenge was left in progress with 4 events: the record reads back whole.
    writeProgress(kMap, 0, {{4, uuid(m, 4, 0), 2, 4}});
    // The record is for stage 4, although stages 1 to 3 have none and the active stage is 0, so a
    // challenge's own record is applied wherever it lies. The cast also checks that the
    // definitions made a counting challenge.
    auto* counting = dynamic_cast<AdventureModeEventCountChallenge*>(at(open(kMap), 4, 0));
    ASSERT_NE(counting, nullptr);
    EXPECT_EQ(counting->getState(), AdventureModeChallengeStateInProgress);
    EXPECT_EQ(counting->getEventCount(), 4);
}

TEST_F(AdventureModeChallengeManagerTest, SavingWritesEveryStageAndReadsBack) {
    writeMap(kMap, {{{}, {3, 3}}, {{1, 0, 0}, {3}}});
    RunnableManager* manager = open(kMap);
    // One bronze medal is all that chapter 1 asks for, so this completion opens 0/1, stage 1 and
    // chapter 1's stage 2 at once. The active challenge then goes to the new chapter and not to
    // the next stage.
    complete(manager, 0, 0);
    manager->updateActiveChallenge();
    manager->saveProgressData();
    qx::Dictionary* file = progressFile(kMap);
    EXPECT_EQ(file->valueForKey("lastActiveStageIndex")->getString(), "2") << "chapter 1 opened: its first stage";
    EXPECT_EQ(storedState(kMap, 0, 0), AdventureModeChallengeStateCompleted);
    EXPECT_EQ(storedState(kMap, 0, 1), AdventureModeChallengeStateUnlocked);
    // Locked challenges are written too. An absent record would read as -1 here.
    EXPECT_EQ(storedState(kMap, 2, 2), AdventureModeChallengeStateLocked);

    RunnableManager* again = open(kMap);
    EXPECT_EQ(again->getActiveStageIndex(), 2);
    EXPECT_TRUE(at(again, 0, 0)->isCompletedSuccessfully());
    EXPECT_FALSE(again->isStageLocked(1));
    qx::Dictionary* unlocked = again->getAllUnlockedChallengesSerialised();
    // The completed challenge counts as unlocked as well. The keys come in order of stage and then
    // position, so 0/0 and 0/1 stand before 1/0 and 2/0.
    EXPECT_EQ(unlocked->keys(),
              (std::vector<std::string>{uuid(kMap, 0, 0), uuid(kMap, 0, 1), uuid(kMap, 1, 0), uuid(kMap, 2, 0)}));

    // Clearing also writes the file: the states are read back from disk right after it, with no
    // save in between. The map starts over with just 0/0 open and stage 0 active.
    again->clearProgressData();
    EXPECT_EQ(storedState(kMap, 0, 0), AdventureModeChallengeStateUnlocked);
    EXPECT_EQ(storedState(kMap, 1, 0), AdventureModeChallengeStateLocked);
    EXPECT_EQ(again->getActiveStageIndex(), 0);
}

TEST_F(AdventureModeChallengeManagerTest, EachSaveWritesWhatTheChallengesHoldNow) {
    // One stage of each kind and a plain stage: after every change, made by whatever means, the file reads
    // back as the collection's own progress dictionary. Two counting records of a kind, one with a UUID the
    // writer escapes, one written from the kind's shared pattern.
    writeFile(AdventureModeChallengeCollection::definitionsFileForMap(kMap), R"(<?xml version="1.0"?>
<plist version="1.0"><dict><key>c</key><dict><key>chapterIndex</key><string>0</string>
 <key>stages</key><array>
 <dict><key>stageIndex</key><string>0</string><key>challenges</key><array>
  <dict><key>challengeType</key><string>eventCount</string><key>UUID</key><string>e&amp;1</string>
   <key>eventType</key><string>SpinEndedChallengeEventType</string><key>targetEventCount</key><string>9</string></dict>
  <dict><key>challengeType</key><string>symbolCount</string><key>UUID</key><string>s</string>
   <key>targetSymbolCount</key><string>9</string></dict>
  <dict><key>challengeType</key><string>bonusScore</string><key>UUID</key><string>b</string></dict>
  <dict><key>challengeType</key><string>eventCount</string><key>UUID</key><string>e/2</string>
   <key>eventType</key><string>SpinEndedChallengeEventType</string><key>targetEventCount</key><string>9</string></dict>
 </array></dict>
 <dict><key>stageIndex</key><string>1</string><key>challenges</key><array>
  <dict><key>challengeType</key><string>findItem</string><key>UUID</key><string>f</string>
   <key>collectionTag</key><string>dragonEggsCollection</string>
   <key>symbols</key><array><string>Item01</string><string>Item02</string></array></dict>
 </array></dict>
 </array></dict></dict></plist>)");
    RunnableManager* manager = open(kMap);
    // The event carries the name of the notification behind it. The same dictionary serves for
    // both spins.
    qx::Dictionary* spin = qx::Dictionary::create();
    spin->setObject(text("BASESTAGE_END_OF_SPIN_EVENT"), "notificationName");
    // These two pointers are used just in the steps before the file is read back and the map
    // reloaded. A reload builds new challenge objects, so a later step would have to look them up
    // again, as the lambda for 0/2 does.
    auto* counting = static_cast<AdventureModeEventCountChallenge*>(at(manager, 0, 0));
    auto* eggs = dynamic_cast<AdventureModeFindItemChallenge*>(at(manager, 1, 0));
    ASSERT_NE(eggs, nullptr);
    // The steps run in order on one manager, and each builds on the state left by the one before.
    // The state set from outside goes past the manager altogether, so a save that relied on being
    // told of changes would write an old record there.
    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"nothing yet", [] {}},
        {"a counted spin",
         [&] {
             counting->start();
             counting->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin);
         }},
        {"another one", [&] { counting->handleEvent(AdventureModeChallengeEventTypeSpinEnded, spin); }},
        {"a state set from outside", [&] { at(manager, 0, 2)->setState(AdventureModeChallengeStateFailed); }},
        {"an egg found", [&] { eggs->setItemFound("dragonEggsCollection_Item02"); }},
        {"a file read back", [&] { manager->loadProgressData(); }},
        {"the progress cleared", [&] { manager->clearProgressData(); }},
        {"the map reloaded", [&] { manager->loadProgressForCurrentMap(kMap); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        manager->saveProgressData();
        // The expected content is collected anew from the challenges at each step. Both sides go
        // through the same XML writer, so a difference in the text is a difference in the data.
        qx::Dictionary* expected = qx::Dictionary::create();
        expected->setObject(text(std::to_string(manager->getActiveStageIndex())), "lastActiveStageIndex");
        manager->getCollection()->saveProgressDataToProgressDictionary(expected);
        EXPECT_EQ(qx::Plist::toXml(progressFile(kMap)), qx::Plist::toXml(expected));
    }
    // The progress was cleared before the last reload, so 0/0 is back to unlocked although it had
    // been started and counted two spins.
    EXPECT_EQ(storedState(kMap, 0, 0), AdventureModeChallengeStateUnlocked);
}

TEST_F(AdventureModeChallengeManagerTest, TheWorldMapTakesOverItsOlderProgressFile) {
    writeMap(AdventureModeChallengeManager::kDefaultMap, {{{}, {3, 3}}});
    const std::string world = AdventureModeChallengeManager::kDefaultMap;
    writeProgress(world, 1, {{0, uuid(world, 0, 0), 3, 5}});
    const std::string current = AdventureModeChallengeManager::progressFileForMap(world);
    // The file is written under its current name and then moved to the older one. The content
    // stays valid, and loading finds nothing under the current name.
    ASSERT_TRUE(qx::FileUtils::getInstance()->renameFile(current, writablePath() + "adventureModeProgressData.plist"));

    // No map is named here: creating the manager loads the default map by itself, and that is the
    // load which has to find the older file.
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::create();
    EXPECT_TRUE(logged("Trying to load older adventureModeProgressData file..."));
    EXPECT_TRUE(at(manager, 0, 0)->isCompletedSuccessfully());
    EXPECT_EQ(manager->getActiveStageIndex(), 1);
    EXPECT_EQ(storedState(world, 0, 0), AdventureModeChallengeStateCompleted) << "saved under the new name";
}

TEST_F(AdventureModeChallengeManagerTest, AMapWithoutDefinitionsKeepsItsProgressFile) {
    writeProgress("adventure_gone", 0, {{0, "adventure_gone/0/0", 3, 5}});
    const std::string path = AdventureModeChallengeManager::progressFileForMap("adventure_gone");
    const std::string before = qx::FileUtils::getInstance()->getStringFromFile(path);
    // The map has progress but no definitions, so the manager holds no stages. A save from that
    // state would replace the player's record with an empty one.
    RunnableManager* manager = open("adventure_gone");
    manager->saveProgressData();
    writeMap(kMap, {{{}, {3}}});
    // Switching away saves the map being left, so the file has to withstand this path as well as
    // the direct save above. The whole text is compared, so even rewriting it in another form
    // would show.
    manager->setCurrentActiveMap(kMap);
    EXPECT_EQ(qx::FileUtils::getInstance()->getStringFromFile(path), before);
}

TEST_F(AdventureModeChallengeManagerTest, AnUnreadableProgressFileIsKeptAside) {
    writeMap(kMap, {{{}, {3, 3}}});
    const std::string path = AdventureModeChallengeManager::progressFileForMap(kMap);
    const std::string broken = "<?xml version=\"1.0\"?><plist><dict><key>stagesData</key><dict>";
    // writeFile takes a path inside the writable folder, while progressFileForMap gives the full
    // one, so the folder's part is cut off the front.
    writeFile(path.substr(writablePath().size()), broken);
    RunnableManager* manager = open(kMap);
    EXPECT_EQ(manager->getActiveStageIndex(), 0);
    EXPECT_FALSE(at(manager, 0, 0)->isLocked());
    // This save puts a readable file in the place of the broken one, which is why the old text has
    // to survive under the ".unreadable" name.
    manager->saveProgressData();
    EXPECT_EQ(qx::FileUtils::getInstance()->getStringFromFile(path + ".unreadable"), broken);
    EXPECT_EQ(storedState(kMap, 0, 0), AdventureModeChallengeStateUnlocked);
}

// ---- Switching maps ----

TEST_F(AdventureModeChallengeManagerTest, SwitchingMapsSavesTheOldOneAndReloadsAWaitingSync) {
    const std::string other = std::string(kMap) + "_other";
    writeMap(kMap, {{{}, {3, 3}}});
    writeMap(other, {{{}, {3}}});
    RunnableManager* manager = open(kMap);
    // Loading a map's progress does not count as entering it. setCurrentActiveMap does, and
    // leaving to the menu ends it.
    EXPECT_FALSE(manager->isUserCurrentlyInMap());
    complete(manager, 0, 0);
    // The test does not save by itself, so the completed state found on disk below was written by
    // the switch.
    manager->setCurrentActiveMap(other);
    EXPECT_TRUE(manager->isUserCurrentlyInMap());
    EXPECT_EQ(manager->getCurrentActiveMap(), other);
    EXPECT_EQ(storedState(kMap, 0, 0), AdventureModeChallengeStateCompleted) << "the old map was saved";
    EXPECT_EQ(manager->getNumOfStages(), 1);
    manager->onUserExitedCurrentMapToMenu();
    EXPECT_FALSE(manager->isUserCurrentlyInMap());

    // The same map again changes nothing; a sync that waits for it reloads it from its file once.
    at(manager, 0, 1)->setState(AdventureModeChallengeStateCompleted);
    manager->setCurrentActiveMap(other);
    EXPECT_TRUE(at(manager, 0, 1)->isCompletedSuccessfully());
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // The change to 0/1 lives just in memory. Entering the same map again kept it, but with this
    // mark set the map is read from its file, where 0/1 was not completed, so the loss of the
    // change shows that the reload took place.
    store->setFloatForKey("SYNC_EXISTS_FOR_" + other, 1.f);
    manager->setCurrentActiveMap(other);
    EXPECT_FALSE(at(manager, 0, 1)->isCompletedSuccessfully()) << "read again from the file";
    // The default of -1 tells a stored 0 from a key that is not there: the mark is set back, not
    // removed.
    EXPECT_EQ(store->getFloatForKey("SYNC_EXISTS_FOR_" + other, -1.f), 0.f);
}

TEST_F(AdventureModeChallengeManagerTest, AReloadWhileAChallengeRunsWaitsUntilItEnds) {
    writeMap(kMap, {{{}, {3, 3}}});
    // Both ways of asking for a reload have to wait in the same manner. The second pass starts
    // from the progress that the first one saved, so the running challenge is taken from the
    // manager and not from a fixed position.
    for (bool viaSync : {false, true}) {
        SCOPED_TRACE(viaSync ? "a sync waits for the map" : "the map reloads");
        RunnableManager* manager = open(kMap);
        AdventureModeChallenge* running = manager->getActiveChallenge();
        ASSERT_NE(running, nullptr);
        // The reload lets go of the old collection, and the test still uses this challenge
        // afterwards. Holding it also keeps its address from being given to a new object, which
        // the comparison of pointers below depends on.
        running->retain();
        manager->setChallengeRunning(true);
        qx::KeyValueStore::getInstance()->setFloatForKey("SYNC_EXISTS_FOR_" + std::string(kMap), viaSync ? 1.f : 0.f);
        if (viaSync) {
            manager->setCurrentActiveMap(kMap);
        } else {
            manager->loadProgressForCurrentMap(kMap);
        }
        EXPECT_TRUE(manager->hasDeferredReload());
        EXPECT_EQ(manager->getChallengeByUUID(running->getUUID()), running) << "the collection is kept";
        // Asked for too early, the reload does nothing. The challenge in play would otherwise be
        // replaced under the code that is running it.
        manager->runDeferredReload();
        EXPECT_EQ(manager->getChallengeByUUID(running->getUUID()), running) << "not while it runs";

        running->setState(AdventureModeChallengeStateCompleted);
        manager->handleChallengeCompletion(running);
        // The order matters: the reload reads the file, so the completion has to be saved before
        // it or it would be lost, and the challenge must no longer be running when the reload is
        // asked for.
        manager->saveProgressData();
        manager->setChallengeRunning(false);
        manager->runDeferredReload();
        EXPECT_FALSE(manager->hasDeferredReload());
        AdventureModeChallenge* reloaded = manager->getChallengeByUUID(running->getUUID());
        ASSERT_NE(reloaded, nullptr);
        EXPECT_NE(reloaded, running) << "reloaded";
        EXPECT_TRUE(reloaded->isCompletedSuccessfully());
        // The active challenge is the new object for the one just finished, not the next open one.
        EXPECT_EQ(manager->getActiveChallenge(), reloaded) << "the popups still show and pay this one";
        EXPECT_EQ(qx::KeyValueStore::getInstance()->getFloatForKey("SYNC_EXISTS_FOR_" + std::string(kMap), -1.f), 0.f);
        running->release();
    }
}

// ---- The server ----

TEST_F(AdventureModeChallengeManagerTest, ServerCompletionsFollowTheUnlockOrder) {
    // Chapter 1 (stage 2) asks for 2 bronze medals.
    writeMap(kMap, {{{}, {3, 3}}, {{2, 0, 0}, {3}}});
    const std::string m = kMap;
    // The list is walked once. In the second case 0/1 is still locked at its turn and is passed
    // over, and completing 0/0 afterwards just opens it. Without skipUnknown an unknown UUID is
    // noticed before anything is completed, so even the known one ahead of it stays open. With one
    // bronze medal of the two needed, 2/0 is shut and ends the list, so 1/0 behind it is not
    // completed although it is open. In the last case 0/0 and 1/0 bring both medals, and 2/0 can
    // follow.
    const struct {
        const char* name;
        std::vector<std::string> list;
        bool skipUnknown;
        bool ends;  // the list is done: saved, flags cleared, the map told
        std::vector<std::pair<int, int>> completed;
        std::vector<std::pair<int, int>> open;
    } cases[] = {
        {"first then second", {uuid(m, 0, 0), uuid(m, 0, 1)}, true, true, {{0, 0}, {0, 1}}, {{0, 2}}},
        {"second then first", {uuid(m, 0, 1), uuid(m, 0, 0)}, true, true, {{0, 0}}, {{0, 1}}},
        {"an unknown one passed over", {"gone", uuid(m, 0, 0)}, true, true, {{0, 0}}, {}},
        {"an unknown one stops everything", {uuid(m, 0, 0), "gone"}, false, false, {}, {{0, 0}}},
        {"a shut chapter ends the list there",
         {uuid(m, 0, 0), uuid(m, 2, 0), uuid(m, 1, 0)},
         true,
         false,
         {{0, 0}},
         {{1, 0}}},
        {"the chapter opened by the list itself",
         {uuid(m, 0, 0), uuid(m, 1, 0), uuid(m, 2, 0)},
         true,
         true,
         {{0, 0}, {1, 0}, {2, 0}},
         {{2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Completions are saved, so the next case would otherwise begin with those of the one
        // before.
        qx::FileUtils::getInstance()->removeFile(AdventureModeChallengeManager::progressFileForMap(kMap));
        RunnableManager* manager = open(kMap);
        // The notification counter runs on through the cases, so each case looks at the
        // difference.
        const size_t posted = postCount("ADVENTURE_MODE_CHALLENGE_MANAGER_COMPLETE_CHALLENGES");
        manager->completeChallenges(uuids(c.list), c.skipUnknown, true);
        int completedCount = 0;
        // Counting over all three stages catches a completion that the case does not list.
        for (int s = 0; s < 3; ++s) completedCount += manager->getNumOfChallengesCompletedForStage(s);
        EXPECT_EQ(completedCount, static_cast<int>(c.completed.size()));
        for (const auto& done : c.completed) {
            EXPECT_TRUE(at(manager, done.first, done.second)->isCompletedSuccessfully())
                << done.first << "/" << done.second;
            // This holds for the list cut short by the shut chapter too: what was completed before
            // the stop is on disk, even though the closing notification is not posted.
            EXPECT_EQ(storedState(kMap, done.first, done.second), AdventureModeChallengeStateCompleted);
        }
        for (const auto& o : c.open)
            EXPECT_EQ(at(manager, o.first, o.second)->getState(), AdventureModeChallengeStateUnlocked);
        EXPECT_EQ(postCount("ADVENTURE_MODE_CHALLENGE_MANAGER_COMPLETE_CHALLENGES") - posted, c.ends ? 1u : 0u);
        if (c.ends) {
            EXPECT_FALSE(manager->isNewStageUnlocked() || manager->isNewChapterUnlocked());
        }
    }
}

TEST_F(AdventureModeChallengeManagerTest, RestoresKeepTheLargerCountAndCompleteWhatTheServerCompleted) {
    writeMap(kMap, {{{}, {3, 3}}});
    const std::string m = kMap;
    // Builds a record as the server would send it, with its values as text. A null state leaves
    // the key out altogether, which is what the corrupted record at the end needs.
    auto record = [](const std::string& id, const char* state, const char* events) {
        qx::Dictionary* r = qx::Dictionary::create();
        if (!id.empty()) r->setObject(text(id), "UUID");
        if (state) r->setObject(text(state), "state");
        r->setObject(text(events), "eventCount");
        return r;
    };
    // The local count is 5. A server count of 3 is older and changes nothing, while 7 is taken
    // over as it is, although the target is 5.
    const struct {
        const char* events;
        int kept;
    } counts[] = {{"3", 5}, {"7", 7}};
    for (const auto& c : counts) {
        RunnableManager* manager = open(kMap);
        auto* first = static_cast<AdventureModeEventCountChallenge*>(at(manager, 0, 0));
        first->setEventCount(5);
        qx::Array* records = qx::Array::create();
        records->addObject(record(uuid(m, 0, 0), "2", c.events));
        manager->restoreChallenges(records);
        EXPECT_EQ(first->getEventCount(), c.kept) << c.events;
    }

    // The first record completes 0/0 and the second opens stage 1. The third has a UUID that the
    // map does not know, and it neither counts nor stops the others.
    RunnableManager* manager = open(kMap);
    qx::Array* records = qx::Array::create();
    records->addObject(record(uuid(m, 0, 0), "3", "5"));
    records->addObject(record(uuid(m, 1, 0), "1", "0"));
    records->addObject(record("unknown", "3", "1"));
    manager->restoreChallenges(records);
    EXPECT_TRUE(at(manager, 0, 0)->isCompletedSuccessfully());
    EXPECT_FALSE(manager->isStageLocked(1));
    EXPECT_EQ(manager->getActiveStageIndex(), 1) << "the highest restored stage";

    // A record without its state stops the walk: nothing after it, no save.
    RunnableManager* corrupt = open(kMap);
    qx::Array* broken = qx::Array::create();
    broken->addObject(record(uuid(m, 0, 0), nullptr, "1"));
    corrupt->restoreChallenges(broken);
    EXPECT_TRUE(logged("Received corrupted challenge restore information."));
}

TEST_F(AdventureModeChallengeManagerTest, ServerChangesApplyToTheirChallengesOnly) {
    writeMap(kMap, {{{}, {3}}});
    RunnableManager* manager = open(kMap);
    qx::Dictionary* changes = qx::Dictionary::create();
    changes->setObject(text("40"), "targetEventCount");
    // The updates go straight into the dictionary that the odds service keeps, so no reply is
    // needed. The same change is filed under a UUID of this map and under a foreign one, which has
    // no challenge to apply to.
    qx::Dictionary* updates = manager->getOddsService()->getChallengeUpdatesDictionary();
    updates->setObject(changes, uuid(kMap, 0, 1));
    updates->setObject(changes, "elsewhere");
    manager->applyChangesFromServer();
    EXPECT_EQ(static_cast<AdventureModeEventCountChallenge*>(at(manager, 0, 1))->getTargetEventCount(), 40);
    // The neighbour keeps the target of 5 from its definitions.
    EXPECT_EQ(static_cast<AdventureModeEventCountChallenge*>(at(manager, 0, 0))->getTargetEventCount(), 5);
}

// ---- Skips on the map ----

TEST_F(AdventureModeChallengeManagerTest, ASkipOnTheMapPaysAndSavesAtOnce) {
    g_nLevel = 1;
    writeMap(kMap, {{{}, {3, 3}}});
    // The map layer is created from the map's name alone and is handed no manager, so the test
    // works on the shared one.
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    manager->loadProgressForCurrentMap(kMap);
    runScene()->addChild(AdventureMapLayer::createWithTag(kMap));
    constexpr const char* kRestart = "AdventureMapLayer::handleSpecialEventsOnEnter";
    // Entering the map logs this line once already, so restarts are counted from here.
    const size_t entries = logCount(kRestart);  // the map's own entry
    const double balance = g_rMyBalance;
    manager->skipCurrentChallenge();
    // 1500 is the reward for stage 0, position 0 at level 1. It is in the balance and in the
    // stored wallet as soon as the skip returns, so closing the game during the celebration loses
    // neither the payment nor the completion.
    EXPECT_EQ(g_rMyBalance, balance + 1500);
    qxtest::expectWalletStored();
    EXPECT_EQ(storedState(kMap, 0, 0), AdventureModeChallengeStateCompleted) << "before the celebration ends";
    EXPECT_EQ(storedState(kMap, 1, 0), AdventureModeChallengeStateUnlocked);
    EXPECT_TRUE(manager->isNewStageUnlocked());

    // The map's celebration ends: nothing is paid or completed again, the map reads its file and restarts.
    advanceSeconds(AdventureMapLayer::kSkippedExperienceSeconds - 0.1);
    // The clock stops 0.1 seconds short of the celebration's end, where the map must not have
    // restarted yet. The next 0.2 seconds carry it 0.1 past the end, and exactly one restart has
    // to follow.
    EXPECT_EQ(logCount(kRestart), entries);
    advanceSeconds(0.2);
    EXPECT_EQ(logCount(kRestart), entries + 1);
    EXPECT_EQ(g_rMyBalance, balance + 1500);
    // Read from its file again, the map goes on with the next challenge of stage 0, although the
    // skip opened stage 1 as well.
    EXPECT_EQ(manager->getActiveChallenge()->getUUID(), uuid(kMap, 0, 1));
    EXPECT_EQ(storedState(kMap, 0, 1), AdventureModeChallengeStateUnlocked);
    // The shared manager outlives this test, so its flags are cleared and it goes back to the
    // default map for whoever uses it next.
    manager->resetAllFlag();
    manager->loadProgressForCurrentMap(AdventureModeChallengeManager::kDefaultMap);
}

}  // namespace

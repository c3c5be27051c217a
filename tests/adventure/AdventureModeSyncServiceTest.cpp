// The restore of each map's progress from the server's challenge records: local progress is kept (larger
// counts and local completions), completions follow the stage and mark order within the unlock rules, a
// map without records or with a corrupted record is not written, each map records its own last active
// stage, and the map of a running challenge waits until the run is over.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeSyncService.h"
#include "adventure/AdventureTestMaps.h"
#include "data/Plist.h"
#include "data/ShellGlobals.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"

namespace {

using namespace adventuretest;

// The map being restored in these tests. kEaster usually serves as the manager's current map, so
// that this one is restored through its progress file instead of through the manager.
constexpr const char* kWorld = "adventure_world";
constexpr const char* kEaster = "adventure_easter";

// Each test writes map definitions and often a progress file, runs a sync with records as the
// server would send them, and reads the result back from the file. Whether the restored map is the
// manager's current one decides where local progress comes from, the file or the manager's memory,
// and several tables cover both.
class AdventureModeSyncServiceTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        qx::FileUtils::getInstance()->setSearchPaths({writablePath()});
        // A global that outlives the test, so it is saved here and put back in TearDown.
        savedPageState = g_nPageState;
        g_nPageState = 0;
    }
    void TearDown() override {
        g_nPageState = savedPageState;
        qxtest::GameTest::TearDown();
    }

    void writeMap(const std::string& map, const std::vector<ChapterSpec>& chapters) {
        writeFile(AdventureModeChallengeCollection::definitionsFileForMap(map), mapDefinitions(map, chapters));
    }
    // A manager whose current map is the given one.
    static RunnableManager* managerOn(const std::string& map) {
        // The manager is not retained here. A test that lets frames pass must hold it itself, as
        // the last test does.
        RunnableManager* manager = RunnableManager::create();
        manager->loadProgressForCurrentMap(map);
        return manager;
    }
    // True means the map was written. False covers both corrupted records and a list with nothing
    // for this map; the log tells these two apart.
    static bool sync(AdventureModeChallengeManager* manager, const std::string& map, qx::Array* records) {
        return AdventureModeSyncService::create(manager)->syncChallengesForMap(map, records);
    }
    static std::string fileText(const std::string& map) {
        const std::string path = AdventureModeChallengeManager::progressFileForMap(map);
        // A missing file gets a text of its own, so a before-and-after comparison also notices a
        // file that was newly created.
        if (!qx::FileUtils::getInstance()->isFileExist(path)) return "no file";
        return qx::Plist::toXml(qx::Plist::readDictionary(path));
    }
    // Reads the saved file rather than the manager, which may have another map loaded.
    static std::string lastActive(const std::string& map) {
        return qx::Plist::readDictionary(AdventureModeChallengeManager::progressFileForMap(map))
            ->valueForKey("lastActiveStageIndex")
            ->getString();
    }

    int savedPageState = 0;
};

TEST_F(AdventureModeSyncServiceTest, ARestoreKeepsLocalProgressAndTakesOnlyLargerCounts) {
    // One stage with four challenges, in the order of the letters: event count at position 0,
    // symbols at 1, bonus score at 2, find-item at 3. The position column below refers to this
    // order.
    writeMap(kWorld, {{{}, {"esbf"}}});
    writeMap(kEaster, {{{}, {"e"}}});
    struct Case {
        const char* what;
        bool current;  // the world map is the manager's map, whose own progress is the local one
        int position;
        const char* key;
        const char* server;
        const char* expected;
    };
    // The result is the largest of the counts known: file 5 and server 3 give 5, file 5 and server
    // 7 give 7, and -2 cannot lower anything. On the current map the manager's 6 joins in, so
    // server 3 gives 6 and server 9 gives 9. The score has no local record and is simply taken.
    const Case cases[] = {
        {"a smaller server count keeps 5", false, 0, "eventCount", "3", "5"},
        {"a larger one sets 7", false, 0, "eventCount", "7", "7"},
        {"below zero", false, 0, "eventCount", "-2", "5"},
        {"symbols", false, 1, "symbolCount", "4", "4"},
        {"a bonus score", false, 2, "score", "1500", "1500"},
        {"the manager's 6 over the file's 5", true, 0, "eventCount", "3", "6"},
        {"and a larger server count over both", true, 0, "eventCount", "9", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, since the sync before it has overwritten the file.
        writeProgress(kWorld, 0,
                      {record({{"UUID", uuid(kWorld, 0, 0)}, {"state", "2"}, {"eventCount", "5"}}),
                       record({{"UUID", uuid(kWorld, 0, 1)}, {"state", "1"}, {"symbolCount", "2"}})});
        RunnableManager* manager = managerOn(c.current ? kWorld : kEaster);
        if (c.current) {
            // Raised in memory without saving, so the manager's 6 and the file's 5 differ and the
            // test can tell which one was used.
            static_cast<AdventureModeEventCountChallenge*>(manager->getChallengeByUUID(uuid(kWorld, 0, 0)))
                ->setEventCount(6);
        }
        const std::string id = uuid(kWorld, 0, c.position);
        ASSERT_TRUE(sync(manager, kWorld, list({record({{"UUID", id}, {"state", "1"}, {c.key, c.server}})})));
        EXPECT_EQ(storedValue(kWorld, id, c.key), c.expected);
        // The server says "1" where the file says "2", so a restore must not set a state back.
        // This is checked at position 0 even when the record was for another position.
        EXPECT_EQ(storedValue(kWorld, uuid(kWorld, 0, 0), "state"), "2") << "the local state stays";
    }

    // A find-item record counts through its state only: its count names none of the items.
    RunnableManager* manager = managerOn(kEaster);
    const std::string eggs = uuid(kWorld, 0, 3);
    // The record says two items were found but not which ones, so no item may be marked and the
    // count itself is not stored either.
    ASSERT_TRUE(sync(manager, kWorld, list({record({{"UUID", eggs}, {"state", "1"}, {"findItem", "2"}})})));
    auto* items = dynamic_cast<qx::Dictionary*>(storedRecord(kWorld, eggs)->objectForKey("itemsFound"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->valueForKey("dragonEggsCollection_red")->getString(), "false");
    EXPECT_EQ(items->valueForKey("dragonEggsCollection_blue")->getString(), "false");
    EXPECT_EQ(storedValue(kWorld, eggs, "findItem"), "-");
}

TEST_F(AdventureModeSyncServiceTest, CompletionsFollowStageAndMarkOrderWithinTheUnlockRules) {
    // Chapter 1 opens with two bronze medals of chapter 0.
    writeMap(kWorld, {{{}, {"eee", "eee"}}, {{2, 0, 0}, {"eee"}}});
    writeMap(kEaster, {{{}, {"e"}}});
    struct Case {
        const char* what;
        std::vector<std::string> local;   // completed in the progress file, as "stage/position"
        std::vector<std::string> server;  // completed by the server, in the reply's order
        std::set<std::string> expected;
    };
    // The order of the reply must not matter: "2/0", "1/0", "0/0" is worked through from stage 0,
    // and the bronzes of stages 0 and 1 are the two medals that open chapter 1, so all three
    // count. With "0/0" and "2/0" there is just one bronze, and stage 2 stays closed. A silver
    // needs its bronze, but that may come from the local file.
    const Case cases[] = {
        {"listed silver before bronze", {}, {"0/1", "0/0"}, {"0/0", "0/1"}},
        {"a silver without its bronze", {}, {"0/1"}, {}},
        {"a silver after a local bronze", {"0/0"}, {"0/1"}, {"0/0", "0/1"}},
        {"a stage whose previous stage is open", {}, {"1/0"}, {}},
        {"a chapter short of its medals ends the pass", {}, {"0/0", "2/0"}, {"0/0"}},
        {"stage by stage into the next chapter", {}, {"2/0", "1/0", "0/0"}, {"0/0", "1/0", "2/0"}},
        {"local completions the server does not list", {"0/0", "0/1", "0/2"}, {}, {"0/0", "0/1", "0/2"}},
    };
    // All nine places are checked, so a completion too many fails as well as one that is lacking.
    const std::string all[] = {"0/0", "0/1", "0/2", "1/0", "1/1", "1/2", "2/0", "2/1", "2/2"};
    auto id = [](const std::string& at) { return std::string(kWorld) + "/" + at; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<qx::Dictionary*> local;
        for (const std::string& at : c.local) local.push_back(record({{"UUID", id(at)}, {"state", "3"}}));
        writeProgress(kWorld, 0, local);
        // A map without records is not written, so the reply always holds one for "0/0". Where the
        // server also lists "0/0" as completed, the reply has two records for it, and the
        // completion must count despite the earlier "1".
        qx::Array* records = list({record({{"UUID", id("0/0")}, {"state", c.local.empty() ? "1" : "3"}})});
        for (const std::string& at : c.server) records->addObject(record({{"UUID", id(at)}, {"state", "3"}}));
        ASSERT_TRUE(sync(managerOn(kEaster), kWorld, records));
        for (const std::string& at : all) {
            // Compares two yes-or-no answers: anything but "3" counts as not completed, including
            // a challenge with no stored state.
            EXPECT_EQ(storedValue(kWorld, id(at), "state") == "3", c.expected.count(at) == 1) << at;
        }
    }
}

TEST_F(AdventureModeSyncServiceTest, CorruptedRecordsAndRecordsOfOtherMapsWriteNothing) {
    writeMap(kWorld, {{{}, {"e"}}});
    writeMap(kEaster, {{{}, {"e"}}});
    const std::string first = uuid(kWorld, 0, 0);
    struct Case {
        const char* what;
        qx::Array* records;
        bool corrupted;
    };
    // In the first case a perfectly good record with state 3 and count 9 comes before the bad one.
    // Nothing of it may be written, so the whole list has to be checked before the first change.
    const Case cases[] = {
        {"no UUID after a good record",
         list({record({{"UUID", first}, {"state", "3"}, {"eventCount", "9"}}), record({{"state", "3"}})}), true},
        {"no state", list({record({{"UUID", first}})}), true},
        {"a record that is no dictionary", list({text(first)}), true},
        {"records of another map only", list({record({{"UUID", uuid(kEaster, 0, 0)}, {"state", "3"}})}), false},
        {"no records", list({}), false},
    };
    for (bool withFile : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withFile ? " (progress file)" : " (no file)"));
            // Removed in both passes, so the pass without a file does not find the one left by the
            // pass before.
            qx::FileUtils::getInstance()->removeFile(AdventureModeChallengeManager::progressFileForMap(kWorld));
            if (withFile) writeProgress(kWorld, 0, {record({{"UUID", first}, {"state", "1"}, {"eventCount", "5"}})});
            const std::string before = fileText(kWorld);
            // The log keeps growing over the cases, so the messages are counted as a difference.
            const size_t corruptions = logCount("Received corrupted challenge restore information.");
            EXPECT_FALSE(sync(managerOn(kEaster), kWorld, c.records));
            EXPECT_EQ(fileText(kWorld), before);
            // The sync returns false in all five cases; the message is what separates a corrupted
            // list from one that merely has nothing for this map.
            EXPECT_EQ(logCount("Received corrupted challenge restore information.") - corruptions,
                      c.corrupted ? 1u : 0u);
        }
    }
}

TEST_F(AdventureModeSyncServiceTest, EachMapRecordsItsOwnLastActiveStage) {
    writeMap(kWorld, {{{}, {"e", "e", "e", "e", "e"}}});
    writeMap(kEaster, {{{}, {"e"}}});
    struct Case {
        const char* what;
        bool current;
        int localLastActive;
        int restoredStage;
        const char* expected;
    };
    // For another map the larger stage wins: local 1 and restored 3 give 3, local 4 and restored 2
    // give 4. For the current map the value follows the challenge the manager has active after the
    // restore, here the one of stage 3.
    const Case cases[] = {
        {"another map: the highest restored stage", false, 1, 3, "3"},
        {"another map further on locally", false, 4, 2, "4"},
        {"the current map: the manager's active challenge", true, 0, 3, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeProgress(kWorld, c.localLastActive, {});
        RunnableManager* manager = managerOn(c.current ? kWorld : kEaster);
        const std::string restored = uuid(kWorld, c.restoredStage, 0);
        ASSERT_TRUE(sync(manager, kWorld, list({record({{"UUID", restored}, {"state", "1"}})})));
        EXPECT_EQ(lastActive(kWorld), c.expected);
        if (c.current) {
            ASSERT_NE(manager->getActiveChallenge(), nullptr);
            // Restoring the current map also moves the manager itself on to the restored stage,
            // not just the file.
            EXPECT_EQ(manager->getActiveChallenge()->getUUID(), restored);
        } else {
            // Restoring another map must not switch the manager over to it.
            EXPECT_EQ(manager->getCurrentActiveMap(), kEaster);
        }
    }
}

TEST_F(AdventureModeSyncServiceTest, TheMapOfARunningChallengeIsRestoredWhenTheRunIsOver) {
    writeMap(kWorld, {{{}, {"e"}}});
    writeMap(kEaster, {{{}, {"e"}}});
    RunnableManager* manager = managerOn(kWorld);
    manager->retain();  // across the frames
    auto* running = static_cast<AdventureModeEventCountChallenge*>(manager->getChallengeByUUID(uuid(kWorld, 0, 0)));
    running->setEventCount(5);
    // Puts the count of 5 into the file before the run starts, so there is local progress that the
    // restore could overwrite.
    manager->saveProgressData();
    manager->setChallengeRunning(true);
    // Cleared first, so that the 1 found at the end can only come from the restore.
    qx::KeyValueStore::getInstance()->setFloatForKey("SYNC_EXISTS_FOR_adventure_world", 0.f);

    // One call carries records for both maps. The map in use is put off while the other is written
    // at once, so a running challenge does not hold up the rest.
    AdventureModeSyncService::restoreEveryMap(
        list({record({{"UUID", uuid(kWorld, 0, 0)}, {"state", "1"}, {"eventCount", "9"}}),
              record({{"UUID", uuid(kEaster, 0, 0)}, {"state", "1"}, {"eventCount", "8"}})}),
        manager);
    EXPECT_EQ(storedValue(kEaster, uuid(kEaster, 0, 0), "eventCount"), "8") << "another map at once";
    EXPECT_TRUE(logged("adventure_world waits for the running challenge"));

    // The run goes on and saves its own progress on every event.
    running->setEventCount(6);
    manager->saveProgressData();
    advanceSeconds(2.0);
    EXPECT_EQ(storedValue(kWorld, uuid(kWorld, 0, 0), "eventCount"), "6");
    EXPECT_EQ(running->getEventCount(), 6) << "the running challenge is left alone";

    manager->setChallengeRunning(false);
    advanceSeconds(1.0);
    // The waiting records are merged now: 9 is larger than the 6 saved during the run, so it is
    // taken.
    EXPECT_EQ(storedValue(kWorld, uuid(kWorld, 0, 0), "eventCount"), "9");
    EXPECT_FLOAT_EQ(qx::KeyValueStore::getInstance()->getFloatForKey("SYNC_EXISTS_FOR_adventure_world"), 1.f)
        << "the manager reloads it when the map is next made current";
    // Counted after the restore, then compared once more frames have passed: the waiting task must
    // end after its work instead of saving again and again.
    const size_t restores =
        logCount("AdventureModeSyncService::saveDataForMap() - SAVING progress data for [adventure_world]");
    advanceSeconds(2.0);
    EXPECT_EQ(logCount("AdventureModeSyncService::saveDataForMap() - SAVING progress data for [adventure_world]"),
              restores)
        << "restored once";
    manager->release();
}

}  // namespace

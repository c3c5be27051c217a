// Which machines the player may enter: the order of the unlock sources, the balance check and its
// thresholds, the per-machine lock flags, the tag lists in list files, the server's and the inbox's lists,
// and the server's lock list of bonus games.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/MachineLockTable.h"
#include "data/ServerMachineData.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Fixture for tests that ask AppSettings which machines are open. The answers draw on static
// lists, stored keys, list files and the global level together, so a test has to control every one
// of them that could open or lock the tag it asks about.
class AppSettingsUnlockTest : public qxtest::GameTest {
protected:
    // The base set-up runs first, so the level and theme set here are the ones a test sees. Level
    // 1 keeps machines such as "crafting", which needs level 290, shut unless the test opens them
    // by another source.
    void SetUp() override {
        GameTest::SetUp();
        clearSessionLists();
        g_nLevel = 1;
        g_sCurrentTheme = "casino";
    }
    // The lists are emptied before the base class tears down, the reverse of the order in SetUp.
    void TearDown() override {
        clearSessionLists();
        GameTest::TearDown();
    }
    // The in-memory lists outlive a test; every test starts, like a launch, without them.
    static void clearSessionLists() {
        // The first three lists are replaced whole by each setter, so an empty argument clears
        // them. Promotional machines are added one at a time and therefore need a reset of their
        // own.
        AppSettings::setServerUnlockedMachines({});
        AppSettings::setServerLockedMachines({});
        AppSettings::setPromoUnlockedMachines({});
        AppSettings::resetPromoMachines();
    }
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    // Removes the flags instead of storing true. An absent flag already reads as locked, and its
    // absence lets the balance test tell a machine that was left alone from one that was written.
    // The flush leaves no removal waiting, so a pending count read afterwards speaks only for the
    // call under test.
    void clearLockFlags() {
        for (const MachineLockRow& row : MachineLockTable::rows()) store()->removeKey(row.flagKey);
        store()->flush();
    }
};

// ---- the order of the sources -------------------------------------------------------------------------

enum Source : unsigned {
    // Each source is one bit, so a case joins several with OR: ServerLocked | LevelReached is 4 +
    // 256 = 260. The bit positions are not the precedence: VipOpen is bit 9 and still beats
    // ServerLocked at bit 2. ServerLocked is the one source that closes a machine; the others open
    // it.
    SneakPeek = 1u << 0,
    AdminFreeSpins = 1u << 1,
    ServerLocked = 1u << 2,
    GemUnlocked = 1u << 3,
    ServerUnlocked = 1u << 4,
    PromoUnlocked = 1u << 5,
    Permanent = 1u << 6,
    PromoMachine = 1u << 7,
    // Nothing is stored for this bit. It selects a player level exactly at the tag's threshold
    // instead of one below it.
    LevelReached = 1u << 8,
    VipOpen = 1u << 9,
    FlagOpen = 1u << 10,
};

// One state of the world and the answer expected for it. All the sources named are in force
// together when the single question is asked.
struct OrderCase {
    const char* tag;
    unsigned sources;
    bool unlocked;
    const char* why;
};

// Precedence shows where the server lock meets an opening source: if the machine is open, that
// source was asked before the lock, and if it is shut, the lock came first. By this, a sneak peek,
// admin free spins and the open lounge stand ahead of the lock, while gems, the permanent list,
// the level and the lock flags stand behind it.
TEST_F(AppSettingsUnlockTest, SourcesAreConsultedInTheirOrder) {
    // "crafting" opens at level 290, "vip_lounge" at 250; "rich" and "cats" open by their flags alone;
    // "wonderland" has a flag that decides nothing.
    const std::vector<OrderCase> cases = {
        {"crafting", 0, false, "no source"},
        {"crafting", LevelReached, true, "its level"},
        {"crafting", SneakPeek, true, "a sneak peek"},
        {"crafting", AdminFreeSpins, true, "admin free spins"},
        {"crafting", GemUnlocked, true, "gems"},
        {"crafting", ServerUnlocked, true, "the server's open list"},
        {"crafting", PromoUnlocked, true, "an inbox promotion"},
        {"crafting", Permanent, true, "a permanent unlock"},
        {"crafting", PromoMachine, true, "a promotional machine"},
        {"crafting", ServerLocked | LevelReached, false, "a server lock beats the level"},
        {"crafting", ServerLocked | GemUnlocked, false, "a server lock beats gems"},
        {"crafting", ServerLocked | Permanent, false, "a server lock beats a permanent unlock"},
        {"crafting", ServerLocked | ServerUnlocked | PromoUnlocked | PromoMachine, false, "and every later source"},
        {"crafting", ServerLocked | SneakPeek, true, "a sneak peek beats a server lock"},
        {"crafting", ServerLocked | AdminFreeSpins, true, "admin free spins beat a server lock"},
        {"vip_lounge", 0, false, "the lounge below its level"},
        {"vip_lounge", VipOpen | ServerLocked, true, "the open lounge beats a server lock"},
        {"vip_lounge", LevelReached, true, "the lounge at its level"},
        {"vip_lounge", LevelReached | ServerLocked, false, "a locked lounge that is not open"},
        {"rich", LevelReached, false, "a flag machine ignores the level"},
        {"rich", FlagOpen, true, "its flag cleared"},
        {"rich", FlagOpen | ServerLocked, false, "a server lock beats the flag"},
        {"cats", 0, false, "no flag stored yet: locked"},
        {"cats", FlagOpen, true, "its flag cleared"},
        {"wonderland", LevelReached, true, "its flag decides nothing"},
        {"", SneakPeek | AdminFreeSpins | LevelReached, false, "the empty tag"},
    };
    // The level used as each tag's threshold. The flag machines get 1000, so "rich" staying shut
    // at level 1000 shows that its level is not considered. A tag used in the cases must have an
    // entry here, because at() throws for a missing key.
    const std::map<std::string, int> levels = {{"crafting", 290}, {"vip_lounge", 250}, {"rich", 1000},
                                               {"cats", 1000},    {"wonderland", 1},   {"", 1000}};
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + ": " + c.why);
        // Cases share one store, so what an earlier case left must go first. Without this, the
        // admin free spins stored by the fourth case would still name "crafting" and open it in
        // later cases that expect a lock.
        for (const char* key : {"admin_free_spins", "IsVIPUnlocked"}) store()->removeKey(key);
        store()->removeKey("SNEAK_PEAK_THEME_UNLOCK_" + std::string(c.tag));
        clearLockFlags();
        clearSessionLists();
        qx::FileUtils* files = qx::FileUtils::getInstance();
        // The gem and permanent unlocks are kept in list files. Deleting the file is enough to
        // empty such a list, as the list file test below shows.
        for (const char* file : {"gemUnlockedThemes.json", "permanentUnlockedThemesListKey.json"}) {
            files->removeFile(files->getWritablePath() + file);
        }
        // Tests both sides of the boundary. "crafting" gets 290 - 0 = 290 with LevelReached and
        // 290 - 1 = 289 without it, the highest level that is still too low.
        g_nLevel = levels.at(c.tag) - ((c.sources & LevelReached) ? 0 : 1);
        const std::string tag = c.tag;
        // The same entry serves both server lists, so a case with ServerLocked and ServerUnlocked
        // puts one tag on both at once.
        const std::vector<ServerMachineData> entry = {ServerMachineData(tag, "2030-01-01")};
        // Every source is in place before the question is asked, so the order of these statements
        // has no bearing on the precedence being tested.
        if (c.sources & SneakPeek) AppSettings::setSneakPeekUnlockGranted(tag, true);
        if (c.sources & AdminFreeSpins) {
            // The record grants spins for the tag spliced into "themetags". For the empty tag that
            // member is an empty text, and the machine must still be reported as shut.
            store()->setStringForKey("admin_free_spins", R"({"message":"x","themetags":")" + tag +
                                                             R"(","free_spins":"5","bet":"100","is_vip":"0"})");
        }
        if (c.sources & ServerLocked) AppSettings::setServerLockedMachines(entry);
        if (c.sources & GemUnlocked) AppSettings::setIsStageGemUnlocked(tag, true);
        if (c.sources & ServerUnlocked) AppSettings::setServerUnlockedMachines(entry);
        if (c.sources & PromoUnlocked) AppSettings::setPromoUnlockedMachines({tag});
        if (c.sources & Permanent) AppSettings::setIsStagePermanentlyUnlocked(tag, true);
        if (c.sources & PromoMachine) AppSettings::addToPromoMachines(tag);
        if (c.sources & VipOpen) AppSettings::setIsVIPUnlocked(true);
        // Only "rich" and "cats" have a setter here, so the bit has no effect for other tags. The
        // flags were removed at the start of the case, which means a cleared one can only come
        // from this step.
        if (c.sources & FlagOpen) {
            if (tag == "rich") AppSettings::setRichLockedState(false);
            if (tag == "cats") AppSettings::setCatsLockedState(false);
        }
        EXPECT_EQ(AppSettings::getIsStageUnlocked(tag), c.unlocked);
    }
}

// Asks the lists directly where it can, so that levels and flags cannot hide a wrong match. Letter
// case counts ("Casino" is not "casino"), and neither a shorter tag ("medus") nor a longer one
// ("retro2") matches a stored one.
TEST_F(AppSettingsUnlockTest, ListsMatchWholeTagsExactly) {
    AppSettings::setServerUnlockedMachines({ServerMachineData("Casino", "d"), ServerMachineData("medusa", "d")});
    EXPECT_FALSE(AppSettings::getIsStageServerUnlocked("casino"));
    EXPECT_FALSE(AppSettings::getIsStageServerUnlocked("medus"));
    EXPECT_TRUE(AppSettings::getIsStageServerUnlocked("medusa"));
    AppSettings::setServerUnlockedMachines({ServerMachineData("casino", "d")});
    EXPECT_FALSE(AppSettings::getIsStageServerUnlocked("medusa")) << "a new list replaces the old one whole";
    EXPECT_TRUE(AppSettings::getIsStageServerUnlocked("casino"));

    // The second argument does not affect membership: a tag with "UNKNOWN_DATE" is locked just the
    // same, as "medusa" with the text "d" was open above.
    AppSettings::setServerLockedMachines({ServerMachineData("witch", "UNKNOWN_DATE")});
    EXPECT_TRUE(AppSettings::isServerLocked("witch"));
    AppSettings::setServerLockedMachines({});
    EXPECT_FALSE(AppSettings::isServerLocked("witch"));

    AppSettings::setPromoUnlockedMachines({"retro"});
    EXPECT_TRUE(AppSettings::getIsPromoUnlockedMachine("retro"));
    EXPECT_FALSE(AppSettings::getIsPromoUnlockedMachine("retro2"));

    // Adding a tag twice must not leave a copy behind after one reset. The player is at level 1,
    // far below the 290 that "crafting" needs, so the promotional list alone decides both answers.
    AppSettings::addToPromoMachines("crafting");
    AppSettings::addToPromoMachines("crafting");
    EXPECT_TRUE(AppSettings::getIsStageProgressUnlocked("crafting"));
    AppSettings::resetPromoMachines();
    EXPECT_FALSE(AppSettings::getIsStageProgressUnlocked("crafting"));
}

// The key is a fixed prefix followed by the tag. Changing the prefix would leave grants already
// stored under it unread.
TEST_F(AppSettingsUnlockTest, SneakPeekIsItsOwnKeyByTag) {
    EXPECT_FALSE(AppSettings::getSneakPeekUnlockGranted("kitties"));
    AppSettings::setSneakPeekUnlockGranted("kitties", true);
    // The test never flushes here, so a count of zero means the setter wrote its change out
    // itself.
    EXPECT_EQ(store()->getPendingCount(), 0u) << "flushed";
    EXPECT_TRUE(store()->getBoolForKey("SNEAK_PEAK_THEME_UNLOCK_kitties", false));
    // The lock flag of "kitties" is absent and so counts as locked, yet the sneak peek opens the
    // machine.
    EXPECT_TRUE(AppSettings::getIsStageUnlocked("kitties"));
    AppSettings::setSneakPeekUnlockGranted("kitties", false);
    EXPECT_FALSE(AppSettings::getSneakPeekUnlockGranted("kitties"));
}

// ---- the lock flags and the balance check -----------------------------------------------------------------

struct FlagCase {
    const char* tag;
    // Spelled out instead of taken from the table, so a renamed key, which would lose the flags
    // players have stored, fails the test.
    const char* key;
    // The getter and setter are plain function pointers to static methods, which lets one loop
    // exercise every named pair.
    bool (*get)();
    void (*set)(bool);
    // The answer of getStageBalanceUnlockByStage, where 0 means that the machine has no threshold.
    // A value here does not by itself mean that the balance check opens the machine: "wonderland"
    // answers 20000000 and is not opened by it.
    int threshold;
};

TEST_F(AppSettingsUnlockTest, EveryLockFlagHasItsKeyAndThreshold) {
    using A = AppSettings;
    const std::vector<FlagCase> cases = {
        {"rich", "richLocked", A::getRichLockedState, A::setRichLockedState, 500000},
        {"diamonds", "diamondsLocked", A::getDiamondsLockedState, A::setDiamondsLockedState, 1000000},
        {"richdogs", "richDogsLocked", A::getRichDogsLockedState, A::setRichDogsLockedState, 2000000},
        {"tiger", "tigerLocked", A::getTigerLockedState, A::setTigerLockedState, 4000000},
        {"primal_age", "primalAgeLocked", A::getPrimalAgeLockedState, A::setPrimalAgeLockedState, 4000000},
        {"divinebattle", "divinebattleLocked", A::getDivineBattleLockedState, A::setDivineBattleLockedState, 50000000},
        {"golf", "golfLocked", A::getGolfLockedState, A::setGolfLockedState, 50000000},
        {"luxury_cruise", "luxuryCruiseLocked", A::getLuxuryCruiseLockedState, A::setLuxuryCruiseLockedState, 4000000},
        {"classic_slot", "classicslotLocked", A::getClassicSlotLockedState, A::setClassicSlotLockedState, 500000000},
        {"auction", "auctionLocked", A::getAuctionLockedState, A::setAuctionLockedState, 60000000},
        {"gladiator", "gladiatorLocked", A::getGladiatorLockedState, A::setGladiatorLockedState, 70000000},
        {"atlantis", "atlantisLocked", A::getAtlantisLockedState, A::setAtlantisLockedState, 80000000},
        {"four_seasons", "fourSeasonsLocked", A::getFourSeasonsLockedState, A::setFourSeasonsLockedState, 80000000},
        {"kitties", "kittiesLocked", A::getKittiesLockedState, A::setKittiesLockedState, 1000000000},
        {"electric", "electricLocked", A::getElectricLockedState, A::setElectricLockedState, 50000000},
        {"double_dragon", "doubleDragonLocked", A::getDoubleDragonLockedState, A::setDoubleDragonLockedState, 20000000},
        {"super_heroes", "superHeroesLocked", A::getSuperHeroesLockedState, A::setSuperHeroesLockedState, 50000000},
        {"cats", "catsLocked", A::getCatsLockedState, A::setCatsLockedState, 0},
        {"spooky_treats", "spookyTreatsLocked", A::getSpookyTreatsLockedState, A::setSpookyTreatsLockedState, 0},
        {"football_fever", "footballFeverLocked", A::getFootballFeverLockedState, A::setFootballFeverLockedState, 0},
        {"wonderland", "wonderlandLocked", A::getWonderlandLockedState, A::setWonderlandLockedState, 20000000},
        {"redemption", "redemptionLocked", A::getRedemptionLockedState, A::setRedemptionLockedState, 0},
    };
    // Stops the test on a difference in size, since the loop indexes the table by the position of
    // the case and could otherwise run past its end. The rows must also keep the order of the
    // cases.
    ASSERT_EQ(MachineLockTable::rows().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const FlagCase& c = cases[i];
        SCOPED_TRACE(c.tag);
        EXPECT_STREQ(MachineLockTable::rows()[i].tag, c.tag) << "table order";
        EXPECT_TRUE(c.get()) << "locked while absent";
        c.set(false);
        EXPECT_EQ(store()->getPendingCount(), 0u) << "flushed";
        // The fallback is the opposite of the expected value, so a key that was never written
        // fails the check. The same holds for the read after the flag is set to true.
        EXPECT_FALSE(store()->getBoolForKey(c.key, true));
        EXPECT_FALSE(c.get());
        c.set(true);
        EXPECT_TRUE(store()->getBoolForKey(c.key, false));
        EXPECT_EQ(AppSettings::getStageBalanceUnlockByStage(c.tag), c.threshold);
    }
    // Unknown tags answer 0 just as "cats" does. It must not be read as "open at any balance": the
    // balance check opens nothing at 0.
    EXPECT_EQ(AppSettings::getStageBalanceUnlockByStage("casino"), 0);
    EXPECT_EQ(AppSettings::getStageBalanceUnlockByStage(""), 0);

    // A tag without a table row still gets a flag, stored under the tag followed by "_Locked" and
    // locked while absent.
    EXPECT_TRUE(AppSettings::getStageLockedStateByStage("casino"));
    AppSettings::setStageLockedStateByStage("casino", false);
    EXPECT_FALSE(store()->getBoolForKey("casino_Locked", true));
    EXPECT_FALSE(AppSettings::getStageLockedStateByStage("casino"));
}

// The set is exact: a machine not named in it must not be written at all.
struct BalanceCase {
    double balance;
    std::set<std::string> opened;
};

TEST_F(AppSettingsUnlockTest, BalanceOpensTheMachinesWhoseThresholdItReaches) {
    // The six balance-gated machines with thresholds of 500000 to 4000000. The next threshold is
    // double_dragon's 20000000.
    const std::set<std::string> upTo4M = {"rich", "diamonds", "richdogs", "tiger", "primal_age", "luxury_cruise"};
    std::set<std::string> upTo20M = upTo4M;
    upTo20M.insert("double_dragon");
    std::set<std::string> all;
    for (const MachineLockRow& row : MachineLockTable::rows()) {
        if (row.balanceGated) all.insert(row.tag);
    }
    // Of the 22 rows, cats, spooky_treats, football_fever, wonderland and redemption are not
    // gated, which leaves 17. The highest threshold among those is the 1000000000 of kitties, so a
    // balance of 1e9 opens them all.
    ASSERT_EQ(all.size(), 17u);
    // The comparison includes the threshold and does not round: 499999.99 opens nothing and
    // 500000.0 opens "rich". At 1999999 "richdogs" is one short of its 2000000. Ordered
    // comparisons with NaN are false, so the check has to ask whether the balance reaches the
    // threshold; asking whether it is not below it would open every machine.
    const std::vector<BalanceCase> cases = {
        {0.0, {}},
        {499999.99, {}},
        {500000.0, {"rich"}},
        {1999999.0, {"rich", "diamonds"}},
        {4000000.0, upTo4M},
        {20000000.0, upTo20M},  // wonderland's 20000000 is only answered, never opened here
        {1e9, all},
        {std::numeric_limits<double>::quiet_NaN(), {}},
        {-1e12, {}},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.balance);
        // Flags stay open once cleared, so without this a later, lower balance such as NaN would
        // find the machines opened by 1e9.
        clearLockFlags();
        AppSettings::checkMachinesLockedState(c.balance);
        EXPECT_EQ(store()->getPendingCount(), 0u) << "flushed";
        for (const MachineLockRow& row : MachineLockTable::rows()) {
            if (c.opened.count(row.tag)) {
                EXPECT_FALSE(store()->getBoolForKey(row.flagKey, true)) << row.tag;
            } else {
                // Asks for the key itself, because reading the flag would give "locked" both for
                // an absent key and for one stored as true.
                EXPECT_FALSE(store()->keyExists(row.flagKey)) << row.tag << " is not written";
            }
        }
    }
}

// The announcement depends on the flag before the check: a machine is logged when the check finds
// it locked and opens it, provided it has a log text at all.
TEST_F(AppSettingsUnlockTest, BalanceCheckLogsOnlyWhatItOpensAndNeverLocksAgain) {
    // A balance of 4000000 opens six machines, but only four of them have a line, hence the count
    // of 4 below.
    AppSettings::checkMachinesLockedState(4000000.0);
    const std::vector<std::string> lines = {
        "user unlocked Rich Theme with high balance", "user unlocked Diamonds Theme with high balance",
        "user unlocked Tiger Theme with high balance", "user unlocked Primal Age Theme with high balance"};
    for (const std::string& line : lines) EXPECT_EQ(logCount(line), 1u) << line;
    EXPECT_EQ(logCount("user unlocked"), 4u) << "richdogs and luxury_cruise have no log line";

    AppSettings::checkMachinesLockedState(4000000.0);
    EXPECT_EQ(logCount("user unlocked"), 4u) << "a machine already open is not announced again";
    EXPECT_FALSE(AppSettings::getTigerLockedState());

    AppSettings::checkMachinesLockedState(0.0);
    EXPECT_FALSE(AppSettings::getRichLockedState()) << "a lower balance never locks a machine again";

    // A flag cleared by another path is rewritten without an announcement.
    AppSettings::setGolfLockedState(false);
    // Golf and Electric share the threshold of 50000000. Only Electric is still locked when the
    // check runs, so only Electric is announced.
    AppSettings::checkMachinesLockedState(50000000.0);
    EXPECT_FALSE(logged("user unlocked Golf Theme"));
    EXPECT_EQ(logCount("user unlocked Electric Theme with high balance"), 1u);

    // Every stored balance runs the check.
    clearLockFlags();
    // 600000 lies between the 500000 of "rich" and the 1000000 of "diamonds", so exactly one of
    // the two opens. The flags had to be cleared first, because the checks above had already
    // opened both.
    AppSettings::setBalance(600000.0);
    EXPECT_FALSE(AppSettings::getRichLockedState());
    EXPECT_TRUE(AppSettings::getDiamondsLockedState());
    EXPECT_TRUE(AppSettings::getIsStageUnlocked("rich"));
}

// ---- tag lists in list files ------------------------------------------------------------------------------------

struct ListCase {
    const char* file;
    // The name of the array inside the file. The reader needs it as well as the path to find the
    // tags.
    const char* member;
    // The setter adds the tag for true and removes it for false; the getter beside it must read
    // the same list.
    void (*set)(const std::string&, bool);
    bool (*get)(const std::string&);
};

TEST_F(AppSettingsUnlockTest, TagListsAddOnceRemoveEveryCopyAndNeedTheirFile) {
    const std::vector<ListCase> cases = {
        {"gemUnlockedThemes.json", "gemUnlockedThemes", AppSettings::setIsStageGemUnlocked,
         AppSettings::getIsStageGemUnlocked},
        {"permanentUnlockedThemesListKey.json", "permanentUnlockedThemesListKey",
         AppSettings::setIsStagePermanentlyUnlocked, AppSettings::getIsStagePermanentlyUnlocked},
        {"gemUnlockedChapters.json", "gemUnlockedChapters", AppSettings::setIsMapChapterUnlockedByGems,
         AppSettings::isMapChapterUnlockedByGems},
    };
    qx::FileUtils* files = qx::FileUtils::getInstance();
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = writablePath() + c.file;
        EXPECT_FALSE(c.get("rich"));
        c.set("rich", true);
        c.set("rich", true);
        c.set("casino", true);
        // Comparing the whole vector checks two things at once: the second "rich" was not added,
        // and the tags keep the order in which they came.
        EXPECT_EQ(AppSettings::getJsonArrayToStringVector(path, c.member),
                  (std::vector<std::string>{"rich", "casino"}));
        EXPECT_TRUE(c.get("rich"));
        EXPECT_FALSE(c.get("Rich"));

        // The setter refuses duplicates, so a list with "rich" twice is written directly. Removing
        // only the first copy would leave the machine open.
        AppSettings::createJsonFileWithParams(
            path, {AppSettings::convertStringVectorToArrayJsonString({"rich", "casino", "rich"}, c.member)});
        c.set("rich", false);
        EXPECT_EQ(AppSettings::getJsonArrayToStringVector(path, c.member), (std::vector<std::string>{"casino"}));
        EXPECT_FALSE(c.get("rich"));

        // The store keeps a copy of the text, but without the file the list counts as empty.
        ASSERT_TRUE(files->removeFile(path));
        EXPECT_FALSE(c.get("casino"));
        // Adding a tag must also work when there is no file, by creating it again.
        c.set("medusa", true);
        EXPECT_TRUE(files->isFileExist(path));
        EXPECT_TRUE(c.get("medusa"));
    }
    EXPECT_FALSE(AppSettings::getIsStageGemUnlocked("adventure_space")) << "the three lists are apart";
}

// A file that cannot be parsed must neither open a machine nor block later unlocks. The setter
// starts from an empty list and replaces the broken text, so the file then holds exactly the one
// new tag.
TEST_F(AppSettingsUnlockTest, UnreadableListFileIsEmptyAndRewrittenByTheNextSetter) {
    writeFile("gemUnlockedThemes.json", "not json at all");
    EXPECT_FALSE(AppSettings::getIsStageGemUnlocked("rich"));
    AppSettings::setIsStageGemUnlocked("rich", true);
    EXPECT_EQ(AppSettings::getJsonArrayToStringVector(writablePath() + "gemUnlockedThemes.json", "gemUnlockedThemes"),
              (std::vector<std::string>{"rich"}));
}

// ---- locked bonuses -------------------------------------------------------------------------------------------

struct BonusCase {
    // The raw text placed under the key, so malformed shapes can be tested that
    // setLockedBonusesState would not produce.
    const char* stored;  // nullptr: nothing stored
    bool locked;
};

// Locked is the answer whenever the list does not clearly say otherwise. Only "0", "false" or the
// boolean false opens a bonus; a missing or unknown value keeps it shut. Elements that are not
// objects, or whose tag is missing or not text, are skipped and the search goes on, so the B after
// 7 and the numeric tag is still found. The list must be an array: a single object at the top
// level opens nothing.
TEST_F(AppSettingsUnlockTest, BonusIsLockedUnlessTheListOpensIt) {
    const std::vector<BonusCase> cases = {
        {nullptr, true},
        {"[]", true},
        {R"([{"bonus_tag":"OTHER","locked":"0"}])", true},
        {R"([{"bonus_tag":"B","locked":"0"}])", false},
        {R"([{"bonus_tag":"B","locked":"false"}])", false},
        {R"([{"bonus_tag":"B","locked":false}])", false},
        {R"([{"bonus_tag":"B","locked":"1"}])", true},
        {R"([{"bonus_tag":"B","locked":"true"}])", true},
        {R"([{"bonus_tag":"B","locked":true}])", true},
        {R"([{"bonus_tag":"B","locked":"maybe"}])", true},
        {R"([{"bonus_tag":"B"}])", true},
        {R"([{"bonus_tag":"B","locked":"0"},{"bonus_tag":"B","locked":"1"}])", false},  // the first decides
        {R"([{"locked":"0"},{"bonus_tag":"B","locked":"0"}])", false},
        {R"([7,{"bonus_tag":2,"locked":"0"},{"bonus_tag":"B","locked":"0"}])", false},
        {R"({"bonus_tag":"B","locked":"0"})", true},
        {"not json", true},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
        if (c.stored) {
            store()->setStringForKey("BONUSES_LOCKED_STATE_KEY", c.stored);
        } else {
            store()->removeKey("BONUSES_LOCKED_STATE_KEY");
        }
        EXPECT_EQ(AppSettings::getIsBonusLocked("B"), c.locked);
    }
    // The log is kept across the loop, so one look at the end covers the unreadable cases. The
    // line names the bonus that was asked for.
    EXPECT_TRUE(logged("AppSettings::getIsBonusLocked - unreadable locked state of B"));
}

// Each bonus is a set of named texts. The first is given with "locked" ahead of "bonus_tag" but
// stored the other way round, so the stored text does not depend on the order in which the caller
// lists the members. Quotes inside a tag are escaped, which keeps the text parseable.
TEST_F(AppSettingsUnlockTest, BonusListIsStoredAsCompactJson) {
    AppSettings::setLockedBonusesState({{{"locked", "0"}, {"bonus_tag", "BONUS_ROYAL_JACKPOT_BONUS"}},
                                        {{"bonus_tag", "say \"hi\""}, {"locked", "1"}}});
    EXPECT_EQ(store()->getPendingCount(), 0u) << "flushed";
    EXPECT_EQ(store()->getStringForKey("BONUSES_LOCKED_STATE_KEY", ""),
              R"([{"bonus_tag":"BONUS_ROYAL_JACKPOT_BONUS","locked":"0"},{"bonus_tag":"say \"hi\"","locked":"1"}])");
    EXPECT_FALSE(AppSettings::getIsBonusLocked("BONUS_ROYAL_JACKPOT_BONUS"));
    EXPECT_TRUE(AppSettings::getIsBonusLocked("say \"hi\""));

    // An empty list is stored as "[]" and replaces the old one whole, so a bonus that was open
    // falls back to locked.
    AppSettings::setLockedBonusesState({});
    EXPECT_EQ(store()->getStringForKey("BONUSES_LOCKED_STATE_KEY", ""), "[]");
    EXPECT_TRUE(AppSettings::getIsBonusLocked("BONUS_ROYAL_JACKPOT_BONUS"));
}

}  // namespace

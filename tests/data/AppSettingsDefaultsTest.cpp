// The first-run defaults on a fresh store and on the stores of returning players, the one-time grants, and
// the defaults backup: what it saves, how a store that lost its balance or level is restored from it, and
// what happens without a usable one.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/PlatformTools.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"

namespace {

namespace fs = std::filesystem;
using qx::JniHelper;
using qx::JniValue;

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kSupportMessage =
    "Your game has experienced a technical issue, please contact support for assistance";

// A file that is not there gives an empty string, because the failed stream ends at once. The
// support test relies on this: with no backup, the text before and after the call is "" both
// times.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every test starts as a new player on the "GOOGLE" platform, where the backup is in use. Three
// calls are played against each other: defineUserDefaults fills a store at launch,
// verifyUserDefaultsCorrectness saves the backup while balance and level are present and otherwise
// restores from it or shows the support message, and restoreLostDefaults puts back single lost
// keys.
class AppSettingsDefaultsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        qxtest::startAsNewPlayer();
        setPlatform("GOOGLE");
    }

    void setPlatform(const std::string& name) {
        platform = name;
        JniHelper::registerStandIn(kTools, "getPlatform", "()Ljava/lang/String;",
                                   [this](const std::vector<JniValue>&) { return JniValue(platform); });
        PlatformTools::forgetPlatform();
    }

    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }

    static void wipeStore() { qxtest::emptyStore(); }
    std::string backupPath() const { return AppSettings::getDefaultsBackupFilePath(); }

    // A defaults backup file as the save writes it, with the given texts.
    void writeBackup(const std::vector<std::pair<std::string, std::string>>& entries) {
        // Entries keep the order given and all values are strings, as in a saved backup. The
        // ASSERT below leaves only this helper when the write fails; the calling test runs on.
        qx::Dictionary* file = qx::Dictionary::create();
        for (const auto& entry : entries) file->setObject(qx::String::create(entry.second), entry.first);
        ASSERT_TRUE(qx::Plist::writeDictionary(file, backupPath()));
    }

    // A level-12 player with 777.25 coins and 42 gems, initialised at an earlier launch.
    void returningPlayer() {
        // The two first-run flags have opposite senses, so a returning player has the first on and
        // the second off. No black diamonds are stored here; a test that looks at them sets its
        // own amount.
        store()->setBoolForKey("notFirstTime", true);
        store()->setBoolForKey("isFirstTime", false);
        store()->setBoolForKey("gaveBD", true);
        store()->setDoubleForKey("balance", 777.25);
        store()->setStringForKey("gems", "42");
        store()->setIntegerForKey("level", 12);
        store()->flush();
    }

    // The support message and the error event, and nothing restored.
    void expectSupportMessage(size_t times) {
        // The number is the total since the test began, not what the last call added, so a test
        // that expects one message after another passes a growing count.
        EXPECT_EQ(JniHelper::countCalls(kTools, "displayMessage"), times);
        EXPECT_EQ(logCount("AnalyticX::sendToAnalytic - [eventTag: ERROR]  [parameters: "
                           "parameters={\"message\":\"User's data is corrupted\"}]"),
                  times);
        if (times == 0) return;
        bool titled = false;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName != "displayMessage") continue;
            ASSERT_EQ(call.args.size(), 2u);
            EXPECT_EQ(call.args[0].asString(), "Contanct Support");
            EXPECT_EQ(call.args[1].asString(), kSupportMessage);
            titled = true;
        }
        EXPECT_TRUE(titled);
        // Reached only when a message is expected. It looks at the whole log of the test, so a
        // test that has already restored a backup can call this helper with 0 only.
        EXPECT_FALSE(logged("LOAD_DEFAULTS_FROM_BACKUP"));
    }

    std::string platform;
};

// ---- first-run defaults ---------------------------------------------------------------------------

TEST_F(AppSettingsDefaultsTest, AFreshStoreGetsEveryFirstRunValueAndTheGrants) {
    AppSettings::defineUserDefaults();
    // Nothing may be left waiting: the defaults have to be flushed by the time the call returns.
    EXPECT_EQ(store()->getPendingCount(), 0u);

    struct Expected {
        const char* key;
        std::function<bool()> holds;
    };
    qx::KeyValueStore* kv = store();
    // Every numeric or boolean check reads with a fallback that differs from the expected value,
    // so a missing key fails: black_diamonds falls back to -1 where 1000 is due. Where the
    // expected value is 0, false or empty, most rows also ask whether the key exists.
    const std::vector<Expected> expected = {
        {"didExitThroughBackDialog",
         [kv] {
             return kv->keyExists("didExitThroughBackDialog") && !kv->getBoolForKey("didExitThroughBackDialog", true);
         }},
        {"black_diamonds", [kv] { return kv->getLongForKey("black_diamonds", -1) == 1000; }},
        {"gaveBD", [kv] { return kv->getBoolForKey("gaveBD", false); }},
        {"notFirstTime", [kv] { return kv->getBoolForKey("notFirstTime", false); }},
        {"isFirstTime", [kv] { return kv->keyExists("isFirstTime") && !kv->getBoolForKey("isFirstTime", true); }},
        {"gems", [kv] { return kv->getStringForKey("gems", "unset") == "0"; }},
        {"balance", [kv] { return kv->getDoubleForKey("balance", -1.0) == 10000.0; }},
        {"Jackpot", [kv] { return kv->keyExists("Jackpot") && kv->getFloatForKey("Jackpot", -1.f) == 0.f; }},
        {"JackpotInit", [kv] { return kv->getFloatForKey("JackpotInit", -1.f) == 500000.f; }},
        {"JackpotInterval", [kv] { return kv->getFloatForKey("JackpotInterval", -1.f) == 0.1f; }},
        {"level", [kv] { return kv->getIntegerForKey("level", -1) == 1; }},
        {"sumofTotalBet",
         [kv] { return kv->keyExists("sumofTotalBet") && kv->getDoubleForKey("sumofTotalBet", -1.0) == 0.0; }},
        {"appLoad", [kv] { return kv->keyExists("appLoad") && !kv->getBoolForKey("appLoad", true); }},
        {"levelPer", [kv] { return kv->keyExists("levelPer") && kv->getFloatForKey("levelPer", -1.f) == 0.f; }},
        {"year", [kv] { return kv->getIntegerForKey("year", -1) == 1987; }},
        {"month", [kv] { return kv->getIntegerForKey("month", -1) == 5; }},
        {"day", [kv] { return kv->getIntegerForKey("day", -1) == 6; }},
        {"fbName", [kv] { return kv->keyExists("fbName") && kv->getStringForKey("fbName", "unset").empty(); }},
        {"SUPER_CARDS_NUMBER_OF_COPIES_DICTIONARY",
         [kv] {
             return kv->getStringForKey("SUPER_CARDS_NUMBER_OF_COPIES_DICTIONARY") ==
                    R"({"supercards_1_sport_common":1})";
         }},
        {"SUPER_CARDS_SEEN_DICTIONARY",
         [kv] {
             return kv->getStringForKey("SUPER_CARDS_SEEN_DICTIONARY") == R"({"supercards_1_sport_common":false})";
         }},
        {"SUPER_CARDS_COLLECTION_QUANTITIES",
         [kv] {
             return kv->getStringForKey("SUPER_CARDS_COLLECTION_QUANTITIES") == R"({"supercards_1_sport_common":1})";
         }},
    };
    for (const Expected& e : expected) EXPECT_TRUE(e.holds()) << e.key;

    // The first super card is collected: the list file, the event, and through the facade's readers.
    const std::string list = writablePath() + "SUPER_CARDS_COLLECTION.json";
    EXPECT_EQ(AppSettings::getJsonArrayToStringVector(list, "SUPER_CARDS_COLLECTION"),
              std::vector<std::string>{"supercards_1_sport_common"});
    // The exact bytes are compared after the parsed list, so a change of spacing or of the key's
    // name in the file shows up too.
    EXPECT_EQ(readFile(list), R"({"SUPER_CARDS_COLLECTION":["supercards_1_sport_common"]})");
    EXPECT_TRUE(logged(
        R"(AnalyticX::sendToAnalytic - [eventTag: COLLECTION_ITEM_COLLECTED]  [parameters: parameters={"collectionTag":"SUPER_CARDS_COLLECTION","collectionItem":"supercards_1_sport_common"}])"));

    // The first-run event carries the flags read and the level before the first run (none yet: 0).
    EXPECT_TRUE(logged(
        R"(AnalyticX::sendToAnalytic - [eventTag: DEFINE_USER_DEFAULTS]  [parameters: parameters={"message":"notFirstTime: false , isFirstTime: true , level: 0"}])"));

    // What the launch loads into the wallet globals.
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 10000.0);
    EXPECT_EQ(AppSettings::getGems(), 0);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 1000);
    EXPECT_EQ(AppSettings::getLevel(), 1);
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 10000000.f) << "the stored 0 reads as the jackpot's floor";
}

TEST_F(AppSettingsDefaultsTest, ALaterLaunchChangesNothingButTheBackDialogFlag) {
    AppSettings::defineUserDefaults();
    // The flag is switched on so that the second launch has something to undo; after the first
    // launch it is off already and the check would prove nothing.
    store()->setBoolForKey("didExitThroughBackDialog", true);
    store()->flush();
    const size_t events = logCount("COLLECTION_ITEM_COLLECTED");
    const size_t keys = store()->getKeyCount();

    AppSettings::defineUserDefaults();
    EXPECT_FALSE(store()->getBoolForKey("didExitThroughBackDialog", true));
    // An equal number of keys shows that the second launch adds none.
    EXPECT_EQ(store()->getKeyCount(), keys);
    EXPECT_EQ(logCount("COLLECTION_ITEM_COLLECTED"), events) << "the first super card is given once";
    EXPECT_EQ(logCount("DEFINE_USER_DEFAULTS"), 1u);
    EXPECT_EQ(store()->getStringForKey("SUPER_CARDS_COLLECTION_QUANTITIES"), R"({"supercards_1_sport_common":1})");
}

// Stores of returning players: what they held before the launch, and what the launch must leave or repair.
TEST_F(AppSettingsDefaultsTest, AReturningPlayersValuesAreKeptAndOnlyTheGapsFilled) {
    // Each row changes the store that returningPlayer has prepared and gives the values expected
    // after one launch. The flag firstRun says whether that launch may log the first-run event.
    struct Case {
        const char* name;
        std::function<void(qx::KeyValueStore*)> before;
        double balance;
        int64_t gems;
        int level;
        int64_t blackDiamonds;
        bool firstRun;
    };
    const std::vector<Case> cases = {
        {"initialised store", [](qx::KeyValueStore* kv) { kv->setLongForKey("black_diamonds", 3); }, 777.25, 42, 12, 3,
         false},
        {"an older version without gems",
         [](qx::KeyValueStore* kv) {
             // Missing gems are filled with 10 for a returning player, where a first run stores 0.
             kv->removeKey("gems");
             kv->setLongForKey("black_diamonds", 3);
         },
         777.25, 10, 12, 3, false},
        {"black diamonds never granted",
         [](qx::KeyValueStore* kv) {
             // The grant sets the amount and does not add to it: 25 becomes 1000, not 1025.
             kv->removeKey("gaveBD");
             kv->setLongForKey("black_diamonds", 25);
         },
         777.25, 42, 12, 1000, false},
        {"only the newer flag set",
         [](qx::KeyValueStore* kv) {
             // One of the two flags is enough to count as a returning player, which this row and
             // the next show from either side.
             kv->removeKey("notFirstTime");
             kv->setLongForKey("black_diamonds", 3);
         },
         777.25, 42, 12, 3, false},
        {"only the older flag set",
         [](qx::KeyValueStore* kv) {
             kv->removeKey("isFirstTime");
             kv->setLongForKey("black_diamonds", 3);
         },
         777.25, 42, 12, 3, false},
        // Without a defaults backup nothing tells such a store from a new one.
        {"both flags lost",
         [](qx::KeyValueStore* kv) {
             // The first-run values replace balance, gems and level, but gaveBD is still on, so
             // the 3 black diamonds stay: that grant depends on its own flag and not on the
             // first-run ones.
             kv->removeKey("notFirstTime");
             kv->removeKey("isFirstTime");
             kv->setLongForKey("black_diamonds", 3);
         },
         10000.0, 0, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wipeStore();
        // The card list is a file of its own and outlives the wiped store. Left in place, it would
        // make the next row's player an owner of super cards.
        fs::remove(writablePath() + "SUPER_CARDS_COLLECTION.json");
        returningPlayer();
        c.before(store());
        store()->flush();
        // The log grows over all rows, so each row counts only what its own launch added.
        const size_t firstRuns = logCount("DEFINE_USER_DEFAULTS");

        AppSettings::defineUserDefaults();
        EXPECT_DOUBLE_EQ(AppSettings::getBalance(), c.balance);
        EXPECT_EQ(AppSettings::getGems(), c.gems);
        EXPECT_EQ(AppSettings::getLevel(), c.level);
        EXPECT_EQ(AppSettings::getBlackDiamonds(), c.blackDiamonds);
        EXPECT_TRUE(store()->getBoolForKey("gaveBD", false));
        EXPECT_EQ(logCount("DEFINE_USER_DEFAULTS") - firstRuns, c.firstRun ? 1u : 0u);
        EXPECT_EQ(store()->getPendingCount(), 0u);
    }
}

TEST_F(AppSettingsDefaultsTest, APlayerWithSuperCardsKeepsThem) {
    returningPlayer();
    const std::string list = writablePath() + "SUPER_CARDS_COLLECTION.json";
    // The player owns a card other than the first-run one, so a list that was replaced or added to
    // would be noticed at once.
    AppSettings::createJsonFileWithParams(list, {AppSettings::convertStringVectorToArrayJsonString(
                                                    {"supercards_3_music_rare"}, "SUPER_CARDS_COLLECTION")});
    store()->setStringForKey("SUPER_CARDS_NUMBER_OF_COPIES_DICTIONARY", R"({"supercards_3_music_rare":4})");
    store()->flush();

    AppSettings::defineUserDefaults();
    EXPECT_EQ(AppSettings::getJsonArrayToStringVector(list, "SUPER_CARDS_COLLECTION"),
              std::vector<std::string>{"supercards_3_music_rare"});
    EXPECT_EQ(store()->getStringForKey("SUPER_CARDS_NUMBER_OF_COPIES_DICTIONARY"), R"({"supercards_3_music_rare":4})");
    // The missing dictionary stays missing: for a player who has cards, the launch does not fill
    // in the single parts of the first-card gift.
    EXPECT_FALSE(store()->keyExists("SUPER_CARDS_SEEN_DICTIONARY"));
    EXPECT_FALSE(logged("COLLECTION_ITEM_COLLECTED"));
}

// ---- the defaults backup --------------------------------------------------------------------------

TEST_F(AppSettingsDefaultsTest, TheBackupHoldsTheSixValuesAsTextsInOrder) {
    returningPlayer();
    // Balance and level are both in the store, so this call saves and does not restore.
    AppSettings::verifyUserDefaultsCorrectness();

    const std::string xml = readFile(backupPath());
    EXPECT_NE(xml.find("<plist"), std::string::npos) << "a property list, whatever the name says";
    qx::Dictionary* file = qx::Plist::readDictionary(backupPath());
    EXPECT_EQ(file->keys(),
              (std::vector<std::string>{"balance", "gems", "level", "notFirstTime", "isFirstTime", "gaveBD"}));
    // Numbers and flags are written as text: the balance with six decimals, 777.25 as
    // "777.250000", and the flags as "1" or "0".
    EXPECT_EQ(file->valueForKey("balance")->getString(), "777.250000");
    EXPECT_EQ(file->valueForKey("gems")->getString(), "42");
    EXPECT_EQ(file->valueForKey("level")->getString(), "12");
    EXPECT_EQ(file->valueForKey("notFirstTime")->getString(), "1");
    EXPECT_EQ(file->valueForKey("isFirstTime")->getString(), "0");
    EXPECT_EQ(file->valueForKey("gaveBD")->getString(), "1");

    // Rewritten whole at every save.
    AppSettings::setBalance(10000.0);
    AppSettings::setLevel(13);
    AppSettings::verifyUserDefaultsCorrectness();
    file = qx::Plist::readDictionary(backupPath());
    // Still six entries after the second save: the new values replace the old ones and nothing is
    // appended.
    EXPECT_EQ(file->count(), 6u);
    EXPECT_EQ(file->valueForKey("balance")->getString(), "10000.000000");
    EXPECT_EQ(file->valueForKey("level")->getString(), "13");

    // The gems as the wallet reads them: a stored text that is no whole count ("42abc") is none.
    store()->setStringForKey("gems", "42abc");
    store()->flush();
    AppSettings::verifyUserDefaultsCorrectness();
    EXPECT_EQ(qx::Plist::readDictionary(backupPath())->valueForKey("gems")->getString(), "0");
    expectSupportMessage(0);
}

TEST_F(AppSettingsDefaultsTest, AStoreThatLostItsBalanceOrLevelIsRestoredFromTheBackup) {
    // The keys in lost are removed from the store, backup is what the file then holds, and the
    // remaining members are what the store and the globals must show afterwards.
    struct Case {
        const char* name;
        std::vector<const char*> lost;
        std::vector<std::pair<std::string, std::string>> backup;
        double balance;
        int64_t gems;
        int level;
        bool notFirstTime, isFirstTime, gaveBD;
    };
    // The texts also probe how values are read back: a level of "7.9" is cut to 7, not rounded to
    // 8, a balance of "-250.000000" becomes 0, and a flag of "2" counts as true.
    const std::vector<Case> cases = {
        {"level lost",
         {"level"},
         {{"balance", "5000.500000"},
          {"gems", "40"},
          {"level", "7"},
          {"notFirstTime", "1"},
          {"isFirstTime", "0"},
          {"gaveBD", "1"}},
         5000.5,
         40,
         7,
         true,
         false,
         true},
        {"balance lost, a level with a fraction",
         {"balance"},
         {{"balance", "12.000000"},
          {"gems", "3"},
          {"level", "7.9"},
          {"notFirstTime", "1"},
          {"isFirstTime", "0"},
          {"gaveBD", "0"}},
         12.0,
         3,
         7,
         true,
         false,
         false},
        {"both lost, a negative balance",
         {"balance", "level"},
         {{"balance", "-250.000000"},
          {"gems", "9"},
          {"level", "30"},
          {"notFirstTime", "2"},
          {"isFirstTime", "0"},
          {"gaveBD", "1"}},
         0.0,
         9,
         30,
         true,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Globals that no case restores to, set before the store is prepared (the step stores them too).
        qxtest::putWallet(1.5, 1, 0);
        g_nLevel = -1;
        wipeStore();
        returningPlayer();
        // The flag starts as the opposite of the expected one, so a match can only come from the
        // backup.
        store()->setBoolForKey("gaveBD", !c.gaveBD);
        for (const char* key : c.lost) store()->removeKey(key);
        store()->flush();
        writeBackup(c.backup);
        const size_t restores =
            logCount("AnalyticX::sendToAnalytic - [eventTag: LOAD_DEFAULTS_FROM_BACKUP]  [parameters: parameters={}]");

        // One lost key brings back all six values, not just that key: in the first row only the
        // level is gone, yet the balance goes from 777.25 to 5000.5. The repair by
        // restoreLostDefaults differs in this, as it leaves the keys still present alone.
        AppSettings::verifyUserDefaultsCorrectness();
        EXPECT_EQ(
            logCount("AnalyticX::sendToAnalytic - [eventTag: LOAD_DEFAULTS_FROM_BACKUP]  [parameters: parameters={}]") -
                restores,
            1u);
        EXPECT_DOUBLE_EQ(store()->getDoubleForKey("balance", -1.0), c.balance);
        EXPECT_EQ(AppSettings::getGems(), c.gems);
        EXPECT_EQ(store()->getIntegerForKey("level", -1), c.level);
        // The fallback is the negated expectation, so a flag missing from the store fails the
        // check.
        EXPECT_EQ(store()->getBoolForKey("notFirstTime", !c.notFirstTime), c.notFirstTime);
        EXPECT_EQ(store()->getBoolForKey("isFirstTime", !c.isFirstTime), c.isFirstTime);
        EXPECT_EQ(store()->getBoolForKey("gaveBD", !c.gaveBD), c.gaveBD);
        // The running game works with these globals, so a restore that reached only the store
        // would leave it with the old wallet.
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.balance);
        EXPECT_EQ(g_rMyGems, c.gems);
        EXPECT_EQ(g_nLevel, c.level);
        EXPECT_EQ(store()->getPendingCount(), 0u);

        // With the balance and the level back, the next call saves again.
        AppSettings::verifyUserDefaultsCorrectness();
        // The count is still one after the second call, so that call took the saving path.
        EXPECT_EQ(logCount("[eventTag: LOAD_DEFAULTS_FROM_BACKUP]") - restores, 1u);
    }
    expectSupportMessage(0);
}

// A backup the save never writes counts as none: the player is sent to support and the store is left alone.
TEST_F(AppSettingsDefaultsTest, WithoutAUsableBackupThePlayerIsSentToSupport) {
    struct Case {
        // A std::string and not a const char*, because the rows added below put their names
        // together at run time.
        std::string name;
        std::function<void()> makeBackup;
    };
    // The first rows break the backup as a whole: no file, a file in another format, one key too
    // few, and a level that no int can hold.
    std::vector<Case> cases = {
        {"no backup", [] {}},
        {"not a property list", [this] { writeFile("defaultsBackup.json", R"({"balance":"5"})"); }},
        {"an entry missing",
         [this] {
             writeBackup({{"balance", "5.000000"},
                          {"gems", "1"},
                          {"notFirstTime", "1"},
                          {"isFirstTime", "0"},
                          {"gaveBD", "1"}});
         }},
        {"a level beyond any level",
         [this] {
             writeBackup({{"balance", "5.000000"},
                          {"gems", "1"},
                          {"level", "1e300"},
                          {"notFirstTime", "1"},
                          {"isFirstTime", "0"},
                          {"gaveBD", "1"}});
         }},
    };
    // A balance or gems that are no number in the wallet's range ("1e+308" gems read as a leading number is 1).
    for (const auto& [balance, gems] : std::vector<std::pair<std::string, std::string>>{{"5.000000", "1e+308"},
                                                                                        {"5.000000", "12 gems"},
                                                                                        {"5.000000", "2.5"},
                                                                                        {"nan", "1"},
                                                                                        {"1e300", "1"},
                                                                                        {"5 coins", "1"}}) {
        // The two texts are copied into the lambda by name. It runs in the later loop, when the
        // list of pairs they come from no longer exists, so references would dangle.
        cases.push_back({"balance " + balance + ", gems " + gems, [this, balance = balance, gems = gems] {
                             writeBackup({{"balance", balance},
                                          {"gems", gems},
                                          {"level", "7"},
                                          {"notFirstTime", "1"},
                                          {"isFirstTime", "0"},
                                          {"gaveBD", "1"}});
                         }});
    }
    size_t shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wipeStore();
        // The backup is a file beside the store and survives the wipe; the one of the row before
        // would otherwise serve the row "no backup".
        fs::remove(backupPath());
        returningPlayer();
        // The missing level is what sends the next call to the backup. With balance and level both
        // present it would save, and overwrite the file under test.
        store()->removeKey("level");
        store()->flush();
        c.makeBackup();
        const std::string fileBefore = readFile(backupPath());

        AppSettings::verifyUserDefaultsCorrectness();
        expectSupportMessage(++shown);
        EXPECT_FALSE(store()->keyExists("level"));
        // The balance stays at 777.25 even where the backup holds a readable "5.000000": a backup
        // with one bad entry is refused whole, not used in part.
        EXPECT_DOUBLE_EQ(store()->getDoubleForKey("balance", -1.0), 777.25);
        EXPECT_EQ(readFile(backupPath()), fileBefore);
    }
    // Once per call.
    AppSettings::verifyUserDefaultsCorrectness();
    // The store still lacks its level and the last row's backup is still unusable, so a second
    // call in a row shows the message again.
    expectSupportMessage(++shown);
}

TEST_F(AppSettingsDefaultsTest, TheAmazonBuildKeepsNoBackupAndRestoresNothing) {
    setPlatform("AMAZON");
    returningPlayer();
    AppSettings::verifyUserDefaultsCorrectness();
    EXPECT_FALSE(fs::exists(backupPath()));

    // This backup is complete and would give level 3 on the other platform, so the level that
    // stays missing is due to the platform alone.
    writeBackup({{"balance", "5.000000"},
                 {"gems", "1"},
                 {"level", "3"},
                 {"notFirstTime", "1"},
                 {"isFirstTime", "0"},
                 {"gaveBD", "1"}});
    store()->removeKey("level");
    store()->flush();
    AppSettings::verifyUserDefaultsCorrectness();
    EXPECT_FALSE(store()->keyExists("level"));
    expectSupportMessage(0);

    // Any other answer, the empty one of a missing method included, keeps the backup.
    setPlatform("");
    returningPlayer();
    // The player's level is back in the store, so this call saves: the file's level goes from 3 to
    // 12.
    AppSettings::verifyUserDefaultsCorrectness();
    EXPECT_EQ(qx::Plist::readDictionary(backupPath())->valueForKey("level")->getString(), "12");
}

// The launch's order: the defaults, then (at its end) the backup. A store that lost everything, first-run
// flags included, must not have its backup replaced by the first-run values.
TEST_F(AppSettingsDefaultsTest, AWipedStoreBesideABackupGetsThePlayersValuesBack) {
    returningPlayer();
    AppSettings::verifyUserDefaultsCorrectness();
    wipeStore();
    store()->flush();

    // The restore has to happen within this call. Were the first-run values stored and left
    // standing, balance and level would be present again, and the next save would write 10000 over
    // the player's 777.25.
    AppSettings::defineUserDefaults();
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 777.25);
    EXPECT_EQ(AppSettings::getGems(), 42);
    EXPECT_EQ(AppSettings::getLevel(), 12);
    EXPECT_TRUE(store()->getBoolForKey("notFirstTime", false));
    EXPECT_FALSE(store()->getBoolForKey("isFirstTime", true));
    EXPECT_EQ(store()->getIntegerForKey("year", -1), 1987) << "the values the backup does not keep start afresh";
    EXPECT_TRUE(logged("LOAD_DEFAULTS_FROM_BACKUP"));
    EXPECT_EQ(store()->getPendingCount(), 0u);

    AppSettings::verifyUserDefaultsCorrectness();
    // The save after the recovery writes the player's own balance back into the file.
    EXPECT_EQ(qx::Plist::readDictionary(backupPath())->valueForKey("balance")->getString(), "777.250000");

    // A backup saved before any first run completed holds nothing of a player: the first-run values stand.
    wipeStore();
    store()->flush();
    // The entry notFirstTime is "0" here, which marks a backup without a finished first run. Its
    // balance of 5 and its level of 3 are ignored.
    writeBackup({{"balance", "5.000000"},
                 {"gems", "1"},
                 {"level", "3"},
                 {"notFirstTime", "0"},
                 {"isFirstTime", "1"},
                 {"gaveBD", "0"}});
    AppSettings::defineUserDefaults();
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 10000.0);
    EXPECT_EQ(AppSettings::getLevel(), 1);
}

// The first-run black diamonds are given once per player, whatever becomes of the store's file. An emptied or
// deleted file beside the defaults backup (which keeps the grant's flag) is no new player: the launch gives
// no second 1,000, and with the snapshot of the last close kept the player has their own black diamonds back.
TEST_F(AppSettingsDefaultsTest, AnEmptiedOrLostStoreFileGrantsTheBlackDiamondsOnce) {
    // Each row says how many black diamonds the player had, what became of the store's file and
    // its snapshot, and how many are left after the next launch.
    struct Case {
        const char* name;
        int64_t had;
        bool snapshotKept;
        bool deleted;
        int64_t expected;
    };
    // The backup keeps the flag of the grant but not the amount, so without the snapshot 5000
    // turns into 0, and not into a new 1000. With the snapshot the old amount returns, and a
    // player who had 0 still has 0.
    const Case cases[] = {
        {"emptied, a player with none", 0, false, false, 0},   {"emptied, a player with more", 5000, false, false, 0},
        {"deleted, a player with more", 5000, false, true, 0}, {"emptied, the snapshot kept", 5000, true, false, 5000},
        {"deleted, the snapshot kept", 0, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wipeStore();
        fs::remove(backupPath());
        returningPlayer();
        store()->setLongForKey("black_diamonds", c.had);
        // This saves the backup with gaveBD set, which later stops the second grant.
        AppSettings::verifyUserDefaultsCorrectness();
        ASSERT_TRUE(fs::exists(backupPath()));
        const std::string path = store()->getFilePath();
        // The store is closed before its files are touched; the snapshot the rows keep or remove
        // is the one left by this close.
        store()->close();
        if (!c.snapshotKept) fs::remove(path + "-snapshot");
        if (c.deleted) {
            fs::remove(path);
        } else {
            // Opening with trunc is enough to empty the file, which stays in place with a length
            // of 0.
            std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
        }
        ASSERT_TRUE(store()->open(path));
        qx::KeyValueStoreRecovery recovery;
        // The lost keys are put back only when opening reports a recovery, and before the defaults
        // run, because those would otherwise judge the player by flags that are gone.
        if (store()->takeRecovery(recovery)) AppSettings::restoreLostDefaults();

        AppSettings::defineUserDefaults();
        AppSettings::verifyUserDefaultsCorrectness();
        EXPECT_EQ(AppSettings::getBlackDiamonds(), c.expected);
        EXPECT_TRUE(store()->getBoolForKey("gaveBD", false));
        EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 777.25);
        EXPECT_EQ(AppSettings::getLevel(), 12);
    }
}

// A store rebuilt from a damaged file is a returning player's, even when no defaults backup is left to say so:
// a lost grant flag gives no second grant.
TEST_F(AppSettingsDefaultsTest, ARebuiltStoreWithoutABackupGivesNoSecondGrant) {
    returningPlayer();
    store()->setLongForKey("black_diamonds", 250);
    store()->removeKey("gaveBD");
    store()->flush();
    ASSERT_FALSE(fs::exists(backupPath()));
    // The list is empty, as there is no backup to take anything from, but the call still matters.
    // The earlier row "black diamonds never granted" has the same flags without this call and ends
    // at 1000; after it the 250 are kept and the launch just sets the flag again.
    EXPECT_TRUE(AppSettings::restoreLostDefaults().empty());
    AppSettings::defineUserDefaults();
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 250);
    EXPECT_TRUE(store()->getBoolForKey("gaveBD", false));
}

// After the store rebuilt a damaged file only the keys it lost come back from the backup (those it kept are
// newer), and before the defaults run: lost first-run flags must not make a returning player new, nor a
// lost "gaveBD" grant the black diamonds again.
TEST_F(AppSettingsDefaultsTest, AfterADamagedStoreOnlyTheLostKeysComeBackFromTheBackup) {
    returningPlayer();
    store()->setLongForKey("black_diamonds", 250);
    AppSettings::verifyUserDefaultsCorrectness();
    // Changed after the save, so the store now has 50 gems and the backup 42; the two numbers show
    // later which side won.
    store()->setStringForKey("gems", "50");
    for (const char* lost : {"balance", "notFirstTime", "isFirstTime", "gaveBD"}) store()->removeKey(lost);
    store()->flush();

    // The result names the keys put back, in the backup's order. Gems and level are not among them
    // because the store still had them.
    EXPECT_EQ(AppSettings::restoreLostDefaults(),
              (std::vector<std::string>{"balance", "notFirstTime", "isFirstTime", "gaveBD"}));
    EXPECT_EQ(store()->getPendingCount(), 0u);
    AppSettings::defineUserDefaults();
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 777.25);
    // The newer 50 stays; a full restore would have brought back 42.
    EXPECT_EQ(AppSettings::getGems(), 50);
    EXPECT_EQ(AppSettings::getLevel(), 12);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 250);
    // With its flags back before the launch, the store counts as a returning player's and no first
    // run is logged.
    EXPECT_FALSE(logged("DEFINE_USER_DEFAULTS"));

    // A backup of no player, or none at all: nothing is put back.
    store()->removeKey("balance");
    writeBackup({{"balance", "5.000000"},
                 {"gems", "1"},
                 {"level", "3"},
                 {"notFirstTime", "0"},
                 {"isFirstTime", "1"},
                 {"gaveBD", "0"}});
    // The balance is missing and the file has one, but notFirstTime is "0" in it, so nothing is
    // taken over.
    EXPECT_TRUE(AppSettings::restoreLostDefaults().empty());
    fs::remove(backupPath());
    EXPECT_TRUE(AppSettings::restoreLostDefaults().empty());
    // Neither call may have filled the gap, be it from the refused backup or with a default.
    EXPECT_FALSE(store()->keyExists("balance"));
}

}  // namespace

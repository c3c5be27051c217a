// The key-value facade: the wallet's rules, typed reads with their defaults, bad stored values, the flush of
// every setter, the first-run defaults, the common server parameters and the asset version tables.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/AssetVersionTable.h"
#include "data/Wallet.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/EngineTest.h"
#include "support/FileSizeLimit.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";

// Starts each test as a new player in an ordinary machine. The base set-up has to run first, and
// the tests then change the store directly or through the setters, depending on which side they
// check.
class AppSettingsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        qxtest::startAsNewPlayer();
        // The theme is a global that outlives a test, and one test below sets it to the lounge,
        // where getIsVIPUnlocked is true whatever the store says. Setting it here keeps that from
        // leaking into the next test.
        g_sCurrentTheme = "casino";
    }
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
};

// The game's fixture points the server address at a closed port; the address a run starts on is read here.
class AppSettingsAddressTest : public qxtest::EngineTest {
protected:
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
};

TEST_F(AppSettingsTest, FreshStoreReadsTheWalletDefaults) {
    // These are the answers for missing keys, not the first-run grants: the balance reads as 0
    // here but is 10000 once defineUserDefaults has run.
    EXPECT_EQ(AppSettings::getLevel(), 1);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 0.0);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 0);
    EXPECT_EQ(AppSettings::getGems(), 0);
    EXPECT_EQ(store()->getKeyCount(), 0u) << "reads create no key";
    EXPECT_TRUE(logged("===== Retrieved Balance: 0.00"));
}

TEST_F(AppSettingsTest, NegativeCurrenciesAreStoredAsZeroAndTheirGlobalsZeroed) {
    // Written past the setters, which would turn negative values into zero. Each currency has its
    // own stored type: a double for the balance, a text for the gems and a long for the black
    // diamonds.
    store()->setDoubleForKey("balance", -5.0);
    store()->setStringForKey("gems", "-1");
    store()->setLongForKey("black_diamonds", -9);
    qxtest::loadWalletAsTheLaunch();
    // Loading takes negative values over unchanged. The assertions make sure the globals really
    // are negative, so the zeros below can only come from the setters.
    ASSERT_DOUBLE_EQ(g_rMyBalance, -5.0);
    ASSERT_EQ(g_rMyGems, -1);
    ASSERT_EQ(g_rMyBlackDiamonds, -9);

    AppSettings::setBalance(-250.0);
    // The default passed here differs from 0, as do "unset" and -7 below, so a key that was never
    // written cannot pass for a stored zero.
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("balance", -1.0), 0.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0);

    AppSettings::setGems(-3);
    EXPECT_EQ(store()->getStringForKey("gems", "unset"), "0");
    EXPECT_EQ(g_rMyGems, 0);

    AppSettings::setBlackDiamonds(-1);
    EXPECT_EQ(store()->getLongForKey("black_diamonds", -7), 0);
    EXPECT_EQ(g_rMyBlackDiamonds, 0);

    // A NaN compares false with everything, so a test for "below zero" alone would let it through;
    // it needs a check of its own.
    AppSettings::setBalance(std::nan(""));
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 0.0) << "a NaN never reaches the store";

    AppSettings::setLevel(0);
    EXPECT_EQ(AppSettings::getLevel(), 0) << "the level is not clamped";
}

TEST_F(AppSettingsTest, PositiveValuesRoundTrip) {
    AppSettings::setBalance(734.56);
    AppSettings::setGems(9007199254740993LL);  // not exactly representable as a double
    AppSettings::setBlackDiamonds(250);
    AppSettings::setLevel(17);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 734.56);
    // This count is 2^53 + 1. Through a double it would come back as 9007199254740992, one gem
    // short; the text keeps the last digit.
    EXPECT_EQ(store()->getStringForKey("gems"), "9007199254740993");
    EXPECT_EQ(AppSettings::getGems(), 9007199254740993LL);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 250);
    EXPECT_EQ(AppSettings::getLevel(), 17);
    // A balance of zero is still written as a value, so a player who has spent everything differs
    // from one with no balance stored.
    AppSettings::setBalance(0.0);
    EXPECT_TRUE(AppSettings::keyExists("balance"));
}

// The gems are kept as a text: only a text that is a whole number of 64 bits is one, where atol would read
// "1e+308" as 1 and "42abc" as 42. Anything else reads as 0, logged; below 0 is the wallet's step to hold.
TEST_F(AppSettingsTest, GemTextIsAWholeCountOrNothing) {
    struct Case {
        const char* text;
        int64_t gems;
    };
    // Leading blanks are refused along with trailing letters, and 23 digits do not fit into 64
    // bits. "-5" is a whole number and is returned as it is, without a log line.
    const Case cases[] = {
        {"17", 17}, {"9007199254740993", 9007199254740993}, {"42abc", 0},  {"", 0}, {"abc", 0}, {"  17", 0},
        {"-5", -5}, {"99999999999999999999999", 0},         {"1e+308", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store()->setStringForKey("gems", c.text);
        const size_t refusals = logCount("AppSettings - refused stored gems");
        EXPECT_EQ(AppSettings::getGems(), c.gems);
        // No row holds a genuine zero, so a result of 0 always stands for a refused text here. A
        // row with "0" would break this shortcut.
        EXPECT_EQ(logCount("AppSettings - refused stored gems") - refusals, c.gems == 0 ? 1u : 0u);
    }
}

TEST_F(AppSettingsTest, ValuesStoredWithAnotherTypeReadAsTheDefault) {
    // Each value has a type its getter does not expect, and most would give a visible result if
    // converted: level "12" would read as 12 and the integer 0 as sound off. The getters convert
    // nothing and return their defaults instead.
    store()->setStringForKey("balance", "lots");
    store()->setIntegerForKey("gems", 77);
    store()->setDoubleForKey("black_diamonds", 3.0);
    store()->setStringForKey("level", "12");
    store()->setIntegerForKey("soundState", 0);
    store()->setStringForKey("musicVolume", "loud");
    store()->setBoolForKey("Jackpot", true);
    store()->setDoubleForKey("appVersion", 2.2);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 0.0);
    EXPECT_EQ(AppSettings::getGems(), 0);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 0);
    EXPECT_EQ(AppSettings::getLevel(), 1);
    EXPECT_TRUE(AppSettings::getSoundState());
    EXPECT_FLOAT_EQ(AppSettings::getMusicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 10000000.f);
    EXPECT_EQ(AppSettings::getAppVersion(), "");

    // The right type is not enough either: an infinite balance reads as 0.
    store()->setDoubleForKey("balance", std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 0.0);
}

// The sum of bets is kept as a double, where a bet of 25 past 2^24 still counts 25; the float an older
// version stored under the same key loads, and a stored value that is no experience reads as 0.
TEST_F(AppSettingsTest, TheSumOfBetsKeepsEveryCoinAndLoadsTheOlderFloat) {
    // Just above 2^24 a float moves in steps of 2, so 16777241 would become 16777240. The double
    // keeps the odd coin, which is why the stored type is checked as well as the value.
    AppSettings::setSumTotalBets(16777216.0 + 25.0);
    EXPECT_EQ(store()->getTypeForKey("sumofTotalBet"), qx::KeyValueType::DOUBLE);
    EXPECT_DOUBLE_EQ(AppSettings::getSumTotalBets(), 16777241.0);
    // One way of filling the key and the sum that must be read from it. The function writes with
    // its own type, as the type is part of what is tested.
    struct Case {
        const char* name;
        std::function<void()> store;
        double loaded;
    };
    const Case cases[] = {
        {"an older float", [this] { store()->setFloatForKey("sumofTotalBet", 850000.f); }, 850000.0},
        {"an infinite float",
         [this] { store()->setFloatForKey("sumofTotalBet", std::numeric_limits<float>::infinity()); }, 0.0},
        {"a negative double", [this] { store()->setDoubleForKey("sumofTotalBet", -5.0); }, 0.0},
        {"text", [this] { store()->setStringForKey("sumofTotalBet", "12"); }, 0.0},
    };
    // All rows write the same key, so each one also replaces a value of possibly another type.
    for (const Case& c : cases) {
        c.store();
        EXPECT_DOUBLE_EQ(AppSettings::getSumTotalBets(), c.loaded) << c.name;
    }
}

TEST_F(AppSettingsTest, EverySetterFlushesBeforeItReturns) {
    // Each row calls one setter with a valid value; the name is there for the message on failure.
    // A new setter that must flush belongs in this list, as nothing else adds it.
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"setBalance", [] { AppSettings::setBalance(12.5); }},
        {"setGems", [] { AppSettings::setGems(3); }},
        {"setBlackDiamonds", [] { AppSettings::setBlackDiamonds(4); }},
        {"setLevel", [] { AppSettings::setLevel(5); }},
        {"setSumTotalBets", [] { AppSettings::setSumTotalBets(6.f); }},
        {"setSuperSpinCount", [] { AppSettings::setSuperSpinCount(7); }},
        {"setJackpot", [] { AppSettings::setJackpot(8.f); }},
        {"setSoundState", [] { AppSettings::setSoundState(false); }},
        {"setMusicState", [] { AppSettings::setMusicState(false); }},
        {"saveVersionApp", [] { AppSettings::saveVersionApp("1.0"); }},
        {"setLastUpdateDate", [] { AppSettings::setLastUpdateDate("00010100124000000"); }},
        {"setSeenUpdateAvailable", [] { AppSettings::setSeenUpdateAvailable(true); }},
        {"setIsVIPUnlocked", [] { AppSettings::setIsVIPUnlocked(true); }},
        {"setIsVIPRegistered", [] { AppSettings::setIsVIPRegistered(true); }},
        {"setIsPayingUser", [] { AppSettings::setIsPayingUser(true); }},
        {"setCurrentBaseApiUrl", [] { AppSettings::setCurrentBaseApiUrl(BASE_API_URL_QA); }},
        {"defineUserDefaults", [] { AppSettings::defineUserDefaults(); }},
    };
    for (const auto& setter : setters) {
        // The row's name is the value, so the text changes with every row and there is something
        // new to flush before each setter runs.
        store()->setStringForKey("unrelated", setter.first);  // a pending write the setter must flush too
        setter.second();
        EXPECT_EQ(store()->getPendingCount(), 0u) << setter.first;
    }
    // One of the rows switched the address to QA. It is a global and would stay that way for the
    // tests that follow.
    AppSettings::setCurrentBaseApiUrl(BASE_API_URL_PRODUCTION);
}

// With the disk full a setter's value stays queued in the store, the setter says it is not saved, and so
// does the collect date's log; the next flush that works writes every queued value.
TEST_F(AppSettingsTest, SetterWhoseFlushFailsSaysSoAndItsValueIsWrittenLater) {
    // A successful save first, so the store's file exists and the failures below come from the
    // full disk alone.
    ASSERT_TRUE(AppSettings::setBalance(5.0));
    {
        qxtest::FileSizeLimit full(0);  // no file may grow: a full disk
        // False means "not on the disk yet", not "refused": the read at the end of this block
        // already gives 6000. A caller must not take it as a reason to undo the change.
        EXPECT_FALSE(AppSettings::setBalance(6000.0));
        EXPECT_FALSE(AppSettings::setLevel(3));
        AppSettings::setLastCollectDate("2026-01-02 03:04:05");
        EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 6000.0);
    }
    EXPECT_TRUE(logged("currentTime - Not saved yet (the store cannot write): 2026-01-02 03:04:05"));
    EXPECT_FALSE(logged("currentTime - Saved"));
    // Three saves failed in the block, but the store reports the trouble once and does not fill
    // the log.
    EXPECT_EQ(logCount("KeyValueStore::flush - "), 1u) << "logged once";

    // Saving the gems works again and takes the waiting balance, level and collect date along;
    // none of them is set a second time.
    EXPECT_TRUE(AppSettings::setGems(3));
    const std::string path = store()->getFilePath();
    // Closing and opening the store again makes the checks below read from the file. Without it
    // they could be answered from memory and prove nothing about the late write. The path is
    // fetched first, while the store is still open.
    store()->close();
    ASSERT_TRUE(store()->open(path));
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 6000.0);
    EXPECT_EQ(AppSettings::getLevel(), 3);
    EXPECT_EQ(AppSettings::getLastCollectDate(), "2026-01-02 03:04:05");
}

TEST_F(AppSettingsTest, SettingsDefaults) {
    EXPECT_TRUE(AppSettings::getSoundState());
    EXPECT_TRUE(AppSettings::getMusicState());
    EXPECT_FLOAT_EQ(AppSettings::getSoundVolume(), 1.f);
    EXPECT_FLOAT_EQ(AppSettings::getMusicVolume(), 0.9f);
    EXPECT_FALSE(AppSettings::getIsVIPUnlocked());
    EXPECT_FALSE(AppSettings::getIsPayingUser());
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 10000000.f);
    AppSettings::setJackpot(12345678.f);
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 12345678.f);
    // Nothing is stored for the unlock, which read as false a few lines above; the current theme
    // alone changes the answer.
    g_sCurrentTheme = "vip_lounge";
    EXPECT_TRUE(AppSettings::getIsVIPUnlocked()) << "inside the lounge it is open whatever is stored";
}

TEST_F(AppSettingsTest, FirstRunDefaultsAreWrittenOnceAndRepairsAreKept) {
    // The first call fills an empty store: 10000 coins, no gems, 1000 black diamonds and level 1,
    // with gaveBD set to true.
    AppSettings::defineUserDefaults();
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 10000.0);
    EXPECT_EQ(store()->getStringForKey("gems"), "0");
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 1000);
    EXPECT_EQ(AppSettings::getLevel(), 1);
    EXPECT_TRUE(store()->getBoolForKey("gaveBD"));
    EXPECT_EQ(store()->getIntegerForKey("year"), 1987);

    AppSettings::setBalance(50.0);
    AppSettings::setBlackDiamonds(3);
    // Takes away one key while the others stay, as a damaged store might. The second call then
    // gives "10" and not the "0" of a first run, so the two cases are told apart.
    store()->removeKey("gems");
    AppSettings::defineUserDefaults();
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 50.0) << "a later launch keeps the player's balance";
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 3) << "the black diamonds are granted once";
    EXPECT_EQ(store()->getStringForKey("gems"), "10") << "a lost gem count is repaired";
}

TEST_F(AppSettingsTest, CommonServerParametersCarryTheWalletGlobals) {
    // Answers the platform question without a Java side, so the "platform" parameter has a known
    // value.
    qx::JniHelper::registerStandIn(kTools, "getPlatform", "()Ljava/lang/String;",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue("GOOGLE"); });
    store()->setStringForKey("advertiseID", "ad-7");
    qxtest::putWallet(734.56, 0, 250);
    // Only the global is set, not the stored level. A "7" among the parameters therefore shows
    // that they are taken from the globals.
    g_nLevel = 7;
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    std::vector<std::string> keys;
    for (const auto& entry : params) keys.push_back(entry.first);
    // The map hands out its keys in alphabetical order, so the expected list has to be sorted the
    // same way. The lists are compared whole: a parameter added or removed by mistake fails here,
    // not just a wrong value.
    EXPECT_EQ(keys, (std::vector<std::string>{"advertising_id", "app_version", "balance", "black_diamonds", "device_id",
                                              "device_time", "fbid", "gems", "level", "osversion", "platform",
                                              "session_id", "spin_id"}));
    // The balance is sent with one decimal, so 734.56 is rounded to 734.6.
    EXPECT_EQ(params["balance"], "734.6");
    EXPECT_EQ(params["level"], "7");
    EXPECT_EQ(params["gems"], "0");
    EXPECT_EQ(params["black_diamonds"], "250");
    EXPECT_EQ(params["platform"], "GOOGLE");
    EXPECT_EQ(params["advertising_id"], "ad-7");
    EXPECT_EQ(params["fbid"], "0");
    EXPECT_EQ(params["spin_id"], "EMPTY_SPIN_ID");
    // Only the length can be fixed, as the clock moves on between runs.
    EXPECT_EQ(params["device_time"].size(), 19u);

    Wallet::putBalance(1e15, "test");
    // A large balance must be written out in full digits. A general number format could turn it
    // into 1e+15.
    EXPECT_EQ(AppSettings::getDefaultServerParams()["balance"], "1000000000000000.0");
    Wallet::putBalance(0.0, "test");
    EXPECT_EQ(AppSettings::getDefaultServerParams()["balance"], "0.0");
}

TEST_F(AppSettingsTest, SocialIdIsZeroWhenNoneIsStored) {
    // A missing key, an empty text and a stored "0" all mean that there is no social id, and all
    // give "0". Callers need only one comparison.
    EXPECT_EQ(AppSettings::getFBId(), "0");
    store()->setStringForKey("fbid", "");
    EXPECT_EQ(AppSettings::getFBId(), "0");
    store()->setStringForKey("fbid", "0");
    EXPECT_EQ(AppSettings::getFBId(), "0");
    store()->setStringForKey("fbid", "1234");
    EXPECT_EQ(AppSettings::getFBId(), "1234");
}

TEST_F(AppSettingsAddressTest, BaseAddressKindsAndTheStoredChoice) {
    const std::string production = AppSettings::getBaseApiUrlAsString(BASE_API_URL_PRODUCTION);
    const std::string qa = AppSettings::getBaseApiUrlAsString(BASE_API_URL_QA);
    EXPECT_EQ(g_baseApiUrl, production) << "every run starts on the production address";
    EXPECT_EQ(production.compare(0, 8, "https://"), 0);
    EXPECT_EQ(qa.compare(0, 7, "http://"), 0);
    for (const std::string& url : {production, qa}) {
        // "/mobile/" has 8 characters. The size must be checked first, because it is unsigned and
        // "size - 8" on a shorter address would wrap to a huge number and make substr throw.
        ASSERT_GE(url.size(), 8u);
        EXPECT_EQ(url.substr(url.size() - 8), "/mobile/");
    }
    EXPECT_EQ(AppSettings::getBaseApiUrlAsEnum(qa), BASE_API_URL_QA);
    // The address must match to the last character. A trailing blank, or upper case as below,
    // counts as unknown, and unknown means production.
    EXPECT_EQ(AppSettings::getBaseApiUrlAsEnum(qa + " "), BASE_API_URL_PRODUCTION);
    std::string upper = qa;
    // toupper takes values of an unsigned char; a negative char passed directly would be undefined
    // behaviour, hence the inner cast.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(AppSettings::getBaseApiUrlAsEnum(upper), BASE_API_URL_PRODUCTION);
    EXPECT_EQ(AppSettings::getCurrentBaseApiUrl(), BASE_API_URL_PRODUCTION);

    AppSettings::setCurrentBaseApiUrl(BASE_API_URL_QA);
    EXPECT_EQ(g_baseApiUrl, qa);
    EXPECT_EQ(AppSettings::getCurrentBaseApiUrl(), BASE_API_URL_QA);
    // The value 7 is neither of the two known kinds and falls back to production. The fallback is
    // stored as well, as the full address text, and it leaves the global on production again at
    // the end of the test.
    AppSettings::setCurrentBaseApiUrl(static_cast<BASE_API_URL_TYPE>(7));
    EXPECT_EQ(g_baseApiUrl, production);
    EXPECT_EQ(store()->getStringForKey("lastBaseApiUrlGlobalValue"), production);
}

TEST_F(AppSettingsTest, DeviceModelIsAskedOnceAndMatchedExactly) {
    // Counts how often the Java side is really asked, as the result of isI9100Model alone cannot
    // show that.
    int asked = 0;
    qx::JniHelper::registerStandIn(kTools, "getDeviceModel", "()Ljava/lang/String;",
                                   [&asked](const std::vector<qx::JniValue>&) {
                                       ++asked;
                                       return qx::JniValue("GT-I9100");
                                   });
    EXPECT_TRUE(AppSettings::isI9100Model());
    EXPECT_TRUE(AppSettings::isI9100Model());
    // Two questions may cost at most one call, so the second answer has to come from what the
    // first one kept.
    EXPECT_LE(asked, 1);
}

TEST_F(AppSettingsTest, AssetVersionTablesHoldTheirEntries) {
    struct Case {
        const char* tag;
        const char* version;
    };
    // An unknown tag gives an empty text, which differs from "0", a version that entries such as
    // "retro" really have. Callers must not treat the two alike.
    for (const Case& c : {Case{"retro", "0"}, Case{"tournaments", "0"}, Case{"casino", "3"},
                          Case{"adventure_world", "0"}, Case{"adventure_easter", "0"}, Case{"adventure_space", "1"},
                          Case{"vip_lounge", "40"}, Case{"dragon_match", "13"}, Case{"tiger_blizzard_2", "11"},
                          Case{"American", "5"}, Case{"no_such_machine", ""}}) {
        EXPECT_EQ(AppSettings::getRequiredVersionOfThemeAssets(c.tag), c.version) << c.tag;
    }
    for (const Case& c : {Case{"super_cards", "10"}, Case{"inbox", "4"}, Case{"bonus_tnt", "2"},
                          Case{"magical_chest", "1"}, Case{"lottery_dude", "3"}, Case{"no_such_feature", ""}}) {
        EXPECT_EQ(AppSettings::getRequiredVersionOfFeatureAssets(c.tag), c.version) << c.tag;
    }
    // The sizes are fixed on purpose of the check: an entry added, lost or doubled shows up here
    // even if the samples above still match. Adding a package means raising the number.
    EXPECT_EQ(AssetVersionTable::themeVersions().size(), 180u);
    EXPECT_EQ(AssetVersionTable::featureVersions().size(), 24u);
    EXPECT_EQ(AppSettings::getRequiredVersionOfPackageAssets("theme", "casino"), "3");
    EXPECT_EQ(AppSettings::getRequiredVersionOfPackageAssets("feature", "inbox"), "4");
    // The kind is looked at before the tag: "casino" has a theme version, but an unknown kind
    // finds nothing.
    EXPECT_EQ(AppSettings::getRequiredVersionOfPackageAssets("banner", "casino"), "");
    // The folder name can differ from the tag in its case, and a tag without an entry gives an
    // empty text, not the tag itself.
    EXPECT_EQ(AppSettings::getStageDir("rich"), "Rich");
    EXPECT_EQ(AppSettings::getStageDir("medusa"), "");
}

TEST_F(AppSettingsTest, BuiltInAssetsAreAvailableWithoutAFolder) {
    EXPECT_TRUE(AppSettings::getStageAssetsAvailable("retro"));
    EXPECT_FALSE(AppSettings::getStageAssetsAvailable("casino"));
    // The folder does not exist, yet the answer is true: "tournaments" counts as built in, like
    // "retro". "casino" has no such standing and needs its folder.
    EXPECT_TRUE(AppSettings::getPackageAssetsAvailable("theme", "tournaments", writablePath() + "missing"));
    EXPECT_FALSE(AppSettings::getPackageAssetsAvailable("banner", "casino", writablePath() + "missing"));
    writeFile("here/file.txt", "x");
    // With an existing folder even the unknown kind "banner" is available, so the folder alone
    // decides here. The line before creates it by writing a file into it.
    EXPECT_TRUE(AppSettings::getPackageAssetsAvailable("banner", "casino", writablePath() + "here"));
}

TEST_F(AppSettingsTest, VipLoungeMachinesAndSneakPeeks) {
    int count = 0;
    for (const char* tag : {"enchanted_india", "epic_zeus", "glamorous_70", "kitties", "peking_opera",
                            "pyramid_princess", "richaliens", "romance_of_three_kingdoms", "royal_garden", "ski_style",
                            "tiger_blizzard_2", "tsars_wealth", "vegas_victory"}) {
        // Each true adds 1, so the sum reaches 13 only if every tag of the list is recognised.
        count += AppSettings::isVipLoungeTheme(tag);
    }
    EXPECT_EQ(count, 13);
    EXPECT_FALSE(AppSettings::isVipLoungeTheme("casino"));
    EXPECT_FALSE(AppSettings::isVipLoungeTheme("Kitties"));
    EXPECT_FALSE(AppSettings::getSneakPeekUnlockGranted("casino"));
    // The key is a fixed prefix followed by the machine's tag, so each machine is unlocked
    // separately. The prefix is spelled PEAK, unlike the method's name; a changed spelling would
    // lose unlocks that are already stored.
    store()->setBoolForKey("SNEAK_PEAK_THEME_UNLOCK_casino", true);
    EXPECT_TRUE(AppSettings::getSneakPeekUnlockGranted("casino"));
}

TEST_F(AppSettingsTest, ServerGrantedFreeSpinsRoundTripThroughTheStore) {
    EXPECT_EQ(AppSettings::getAdminFreeSpins(), nullptr) << "none stored";

    // "vip_lounge" stands between two machines on purpose: it must be dropped without cutting the
    // list short or changing the order of the others.
    store()->setStringForKey("admin_free_spins",
                             R"({"message":"Enjoy","themetags":"casino,vip_lounge,witch","free_spins":5,)"
                             R"("bet":2500,"is_vip":false})");
    AdminFreeSpins* record = AppSettings::getAdminFreeSpins();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getThemeTags(), (std::vector<std::string>{"casino", "witch"}));
    EXPECT_TRUE(logged("AdminFreeSpins: Invalid themeTag - vip_lounge")) << "the lounge is no machine";
    EXPECT_TRUE(record->hasFreeSpinsForThemeTag("witch"));
    EXPECT_FALSE(record->hasFreeSpinsForThemeTag("vip_lounge"));
    EXPECT_EQ(record->getFreeSpins(), 5);
    EXPECT_DOUBLE_EQ(record->getBet(), 2500.0);
    EXPECT_EQ(record->getMessage(), "Enjoy");
    EXPECT_FALSE(record->isVip());

    AppSettings::removeAdminFreeSpins();
    EXPECT_EQ(AppSettings::getAdminFreeSpins(), nullptr);
    // The record read earlier is still usable after its stored text was removed, and it is written
    // back from its own fields.
    AppSettings::setAdminFreeSpins(record);
    EXPECT_EQ(store()->getPendingCount(), 0u);
    AdminFreeSpins* again = AppSettings::getAdminFreeSpins();
    ASSERT_NE(again, nullptr);
    // The entry dropped on the first read does not return, since the record is written with the
    // tags it kept. This also shows that the setter writes a form the getter accepts.
    EXPECT_EQ(again->getThemeTags(), (std::vector<std::string>{"casino", "witch"}));
    AppSettings::setAdminFreeSpins(nullptr);  // nothing, no crash
}

TEST_F(AppSettingsTest, UnusableServerGrantedFreeSpinsReadAsNone) {
    // The rows go from text that is no JSON object to complete objects whose grant cannot be used.
    // The result is null for all of them, never a record that is half filled, so a caller needs
    // just the one check.
    const char* texts[] = {
        "not json",
        "[1,2]",
        "{\"themetags\": 5",
        "",
        // a lounge grant for a machine outside the lounge
        R"({"themetags":"casino","free_spins":1,"is_vip":true})",
        // a grant for no machine the game knows
        R"({"message":"m","themetags":"no_such_machine","free_spins":1,"bet":100,"is_vip":false})",
        R"({"message":"m","themetags":"","free_spins":1,"bet":100,"is_vip":false})",
        // a machine of the lobby beside one the lobby does not list: the grant is refused whole
        R"({"message":"m","themetags":"casino,no_such_machine","free_spins":1,"bet":100,"is_vip":false})",
        // only the lounge's entry, no machine left
        R"({"message":"m","themetags":"vip_lounge","free_spins":1,"bet":100,"is_vip":false})",
        // a member missing
        R"({"themetags":"casino","free_spins":1,"bet":100,"is_vip":false})",
    };
    for (const char* text : texts) {
        // Each row replaces the one before under the same key, so a record kept from an earlier
        // read would show up as a failure.
        store()->setStringForKey("admin_free_spins", text);
        EXPECT_EQ(AppSettings::getAdminFreeSpins(), nullptr) << text;
    }
    store()->setIntegerForKey("admin_free_spins", 3);
    EXPECT_EQ(AppSettings::getAdminFreeSpins(), nullptr) << "another type reads as none";
    // The counterpart of the refused lounge grant for "casino": with is_vip set, a machine of the
    // lounge is accepted. It also shows that the refusals before it do not block a later valid
    // grant.
    store()->setStringForKey("admin_free_spins",
                             R"({"message":"m","themetags":"kitties","free_spins":2,"bet":100,"is_vip":true})");
    AdminFreeSpins* lounge = AppSettings::getAdminFreeSpins();
    ASSERT_NE(lounge, nullptr);
    EXPECT_TRUE(lounge->isVip());
    EXPECT_TRUE(lounge->hasFreeSpinsForThemeTag("kitties"));
}

}  // namespace

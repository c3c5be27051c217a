// The running amounts of jackpots and bars: defaults while unset, the progressive and rainbow objects
// written whole and reset one tier at a time, the instant jackpot seeds, the bar goals and prizes, the
// spin records of the bars that raise the minimum bet and the Christmas workshop's saved wins.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"

namespace {

// Checks the jackpot and bar amounts that AppSettings keeps in the key-value store. Values go in
// through the setters or, to imitate older or damaged data, straight into the store under the same
// keys, and come back through the getters. The getters supply the defaults, so a missing,
// unreadable or out-of-range entry must give a known amount and not a failure. Resets write a
// default back into the store, and the tests check that neighbouring tiers keep their values. The
// last test runs one table of stored values through several getters and counts the log lines.
constexpr PROGRESSIVE_JACKPOT_TYPE kHigh = PROGRESSIVE_JACKPOT_HIGH_ROLLER;
constexpr PROGRESSIVE_JACKPOT_TYPE kLow = PROGRESSIVE_JACKPOT_LOW_ROLLER;

class JackpotAmountsTest : public qxtest::GameTest {
protected:
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }

    // The six progressive amounts: low minor, mega, top tier, then high.
    std::vector<double> progressive() {
        // The order equals the argument order of setProgressiveJackpotSavedWinAmounts, so setting
        // 1 to 6 reads back as 1 to 6, and the position of a changed number tells which tier was
        // touched.
        return {AppSettings::getProgressiveJackpotMinorOfType(kLow),
                AppSettings::getProgressiveJackpotMegaOfType(kLow),
                AppSettings::getProgressiveJackpotVelloraOfType(kLow),
                AppSettings::getProgressiveJackpotMinorOfType(kHigh),
                AppSettings::getProgressiveJackpotMegaOfType(kHigh),
                AppSettings::getProgressiveJackpotVelloraOfType(kHigh)};
    }

    std::string text(qx::Dictionary* record, const char* key) {
        auto* value = record ? dynamic_cast<qx::String*>(record->objectForKey(key)) : nullptr;
        return value ? value->getString() : "<none>";
    }
    // Answers -1 when there is no number to read, which stays distinct from the 0 spins of a
    // record that was reset.
    int number(qx::Dictionary* record, const char* key) {
        auto* value = record ? dynamic_cast<qx::Number*>(record->objectForKey(key)) : nullptr;
        return value ? value->getIntValue() : -1;
    }
};

// Same order as progressive(). The amounts are whole numbers far below 2^53, which a double holds
// exactly, so comparing them with == is sound; the largest would not fit a 32-bit integer.
const std::vector<double> kProgressiveDefaults = {1821020, 17974640, 183998800, 72829923, 901260440, 12540602080};

TEST_F(JackpotAmountsTest, SharedCounterHasAFloor) {
    EXPECT_FLOAT_EQ(AppSettings::getJackpotInit(), 10000000.f);
    EXPECT_FLOAT_EQ(AppSettings::getJackpotInterval(), 1.f);
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 10000000.f);
    // 5,000,000 lies below the floor, so the getter answers the initial 10,000,000. The later
    // 12,345,678 is above it and below 2^24, so a float returns it exactly.
    AppSettings::setJackpot(5000000.f);
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 10000000.f);
    AppSettings::setJackpot(12345678.f);
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 12345678.f);
}

TEST_F(JackpotAmountsTest, ProgressiveDefaultsSetAndResets) {
    EXPECT_EQ(progressive(), kProgressiveDefaults);
    // Reading the defaults must leave the key absent, unlike the bar prize, whose first read
    // writes its key.
    EXPECT_FALSE(store()->keyExists("progressiveJackpotSavedWinAmounts"));

    AppSettings::resetProgressiveJackpotMinorOfType(kHigh);
    EXPECT_TRUE(store()->keyExists("progressiveJackpotSavedWinAmounts")) << "a reset writes the whole object";
    EXPECT_EQ(progressive(), kProgressiveDefaults);

    AppSettings::setProgressiveJackpotSavedWinAmounts(1, 2, 3, 4, 5, 6);
    const std::string stored = store()->getStringForKey("progressiveJackpotSavedWinAmounts", "");
    // The object is stored as compact JSON, without spaces between members.
    EXPECT_EQ(stored.find(' '), std::string::npos) << stored;
    EXPECT_EQ(progressive(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Only position 2, the low top tier, returns to its default. As the object is written whole, a
    // reset has to carry the other five amounts over, or they would be lost.
    AppSettings::resetProgressiveJackpotVelloraOfType(kLow);
    EXPECT_EQ(progressive(), (std::vector<double>{1, 2, 183998800, 4, 5, 6}));
    AppSettings::resetProgressiveJackpotMegaOfType(kHigh);
    EXPECT_EQ(progressive(), (std::vector<double>{1, 2, 183998800, 4, 901260440, 6}));

    // A value that is neither of the two types. Its getter answers 0, and its reset must not fall
    // through to one of the real types.
    const auto other = static_cast<PROGRESSIVE_JACKPOT_TYPE>(2);
    EXPECT_EQ(AppSettings::getProgressiveJackpotMinorOfType(other), 0.0);
    AppSettings::resetProgressiveJackpotMinorOfType(other);
    EXPECT_EQ(progressive(), (std::vector<double>{1, 2, 183998800, 4, 901260440, 6}))
        << "an unknown type resets nothing";
}

TEST_F(JackpotAmountsTest, RainbowTiers) {
    EXPECT_EQ(AppSettings::getMediumRainbowJackpotSavedWinAmount(), 1494829923.0);
    EXPECT_EQ(AppSettings::getMajorRainbowJackpotSavedWinAmount(), 27819400440.0);
    EXPECT_EQ(AppSettings::getGrandRainbowJackpotSavedWinAmount(), 474838542080.0);
    // The fraction in 10.5 must survive storing. Resetting the major tier then leaves 10.5 and 30
    // as they were.
    AppSettings::setRainbowJackpotSavedWinAmounts(10.5, 20, 30);
    AppSettings::resetMajorRainbowJackpot();
    EXPECT_EQ(AppSettings::getMediumRainbowJackpotSavedWinAmount(), 10.5);
    EXPECT_EQ(AppSettings::getMajorRainbowJackpotSavedWinAmount(), 27819400440.0);
    EXPECT_EQ(AppSettings::getGrandRainbowJackpotSavedWinAmount(), 30.0);
    AppSettings::resetMediumRainbowJackpot();
    AppSettings::resetGrandRainbowJackpot();
    EXPECT_EQ(AppSettings::getMediumRainbowJackpotSavedWinAmount(), 1494829923.0);
    EXPECT_EQ(AppSettings::getGrandRainbowJackpotSavedWinAmount(), 474838542080.0);
}

TEST_F(JackpotAmountsTest, UnreadableOrUnwritableAmountsKeepTheDefaultsOrThePreviousText) {
    // The texts fail at different depths: no JSON at all, an array in place of the object, a minor
    // amount given as text, and a lowRoller that is not an object. None of them has a grand member
    // either, so the rainbow getter falls back too.
    for (const char* bad : {"", "not json", "[1,2]", R"({"lowRoller":{"minor":"7"}})", R"({"lowRoller":3})"}) {
        store()->setStringForKey("progressiveJackpotSavedWinAmounts", bad);
        store()->setStringForKey("rainbowJackpotSavedWinAmounts", bad);
        EXPECT_EQ(AppSettings::getProgressiveJackpotMinorOfType(kLow), 1821020.0) << bad;
        EXPECT_EQ(AppSettings::getGrandRainbowJackpotSavedWinAmount(), 474838542080.0) << bad;
    }
    AppSettings::setRainbowJackpotSavedWinAmounts(1, 2, 3);
    // One NaN refuses the whole call. The major amount stays at the 2 of the call before, and the
    // reason is logged.
    AppSettings::setRainbowJackpotSavedWinAmounts(1, std::nan(""), 3);
    EXPECT_TRUE(logged("setRainbowJackpotSavedWinAmounts - an amount is not a number"));
    EXPECT_EQ(AppSettings::getMajorRainbowJackpotSavedWinAmount(), 2.0) << "a NaN does not replace the amounts";
}

TEST_F(JackpotAmountsTest, InstantJackpotSeeds) {
    // Each symbol count from 5 to 9 has its own starting amount, which the getter answers while
    // nothing is stored.
    const std::vector<std::pair<int, double>> seeds = {
        {5, 12610274200.0}, {6, 44889377400.0}, {7, 228202928000.0}, {8, 659338889000.0}, {9, 3523752522000.0}};
    for (const auto& [count, seed] : seeds) {
        EXPECT_EQ(AppSettings::getInstantJackpotWinAmountForSymbolCount(count), seed) << count;
        AppSettings::setInstantJackpotWinAmountForSymbolCount(77.0, count);
        EXPECT_EQ(AppSettings::getInstantJackpotWinAmountForSymbolCount(count), 77.0) << count;
        AppSettings::resetInstantJackpotWinAmountForSymbolCount(count);
        // Reads the key itself with a fallback of 0, so the check passes only if the reset wrote
        // the seed; removing the key would not be enough.
        EXPECT_EQ(store()->getDoubleForKey("instantJackpot" + std::to_string(count) + "SymbolsWinAmount", 0.0), seed);
    }
    // A count without a seed reads as 0, and its reset must not create a key.
    EXPECT_EQ(AppSettings::getInstantJackpotWinAmountForSymbolCount(4), 0.0);
    AppSettings::resetInstantJackpotWinAmountForSymbolCount(4);
    EXPECT_FALSE(store()->keyExists("instantJackpot4SymbolsWinAmount"));
    AppSettings::setJackpotTooltipShown(3);
    EXPECT_EQ(AppSettings::getJackpotTooltipShown(), 3);
}

TEST_F(JackpotAmountsTest, BarCountsPrizesAndGoals) {
    EXPECT_EQ(AppSettings::getBarSymbolsCollectedAtTheme("cats"), 0);
    AppSettings::setBarSybolsCollected(12, "cats");
    // The theme tag is appended directly to the key name, which keeps the count of each machine
    // apart.
    EXPECT_EQ(store()->getIntegerForKey("BarSymbolsCollectedAtThemecats", 0), 12);

    EXPECT_EQ(AppSettings::getBarSymbolsPrizeAtTheme("cats"), 0.0);
    // Reading the prize has a side effect: it creates the key, even though the amount is 0.
    EXPECT_TRUE(store()->keyExists("BarSymbolsPrizeAtThemecats_double")) << "written on first read";
    AppSettings::setBarSymbolsPrize(2500.5, "cats");
    EXPECT_EQ(AppSettings::getBarSymbolsPrizeAtTheme("cats"), 2500.5);

    // Nine listed tags have a goal of 250, other tags get 1500. The match is case-sensitive, so
    // Zombie gets 1500 where zombie gets 250.
    const std::vector<std::pair<const char*, int>> defaults = {
        {"cats", 250},           {"zombie", 250},           {"auction", 250},
        {"jolly_easter", 250},   {"golden_totem", 250},     {"spooky_treats", 250},
        {"football_fever", 250}, {"ultras_fantastic", 250}, {"floating_islands", 250},
        {"casino", 1500},        {"Zombie", 1500}};
    for (const auto& [tag, goal] : defaults) EXPECT_EQ(AppSettings::getBarSymbolsGoalAtTheme(tag), goal) << tag;
    EXPECT_TRUE(store()->keyExists("BarSymbolsGoalForThemezombie"));
    // The first read stored 0 and not 250: a stored 0 stands for the default. The fallback of -1
    // tells a stored 0 from a missing key.
    EXPECT_EQ(store()->getIntegerForKey("BarSymbolsGoalForThemezombie", -1), 0);
    AppSettings::setBarSymbolsGoal(40, "zombie");
    EXPECT_EQ(AppSettings::getBarSymbolsGoalAtTheme("zombie"), 40);
    AppSettings::setBarSymbolsGoal(-5, "zombie");
    EXPECT_EQ(AppSettings::getBarSymbolsGoalAtTheme("zombie"), 40) << "a negative goal is refused";
    // Written straight into the store, because the setter would refuse a negative goal. The getter
    // therefore has to check for itself.
    store()->setIntegerForKey("BarSymbolsGoalForThemecasino", -3);
    EXPECT_EQ(AppSettings::getBarSymbolsGoalAtTheme("casino"), 1500) << "a stored negative goal never divides";
    AppSettings::setBarSymbolsGoal(0, "zombie");
    EXPECT_EQ(AppSettings::getBarSymbolsGoalAtTheme("zombie"), 250) << "0 brings back the default";
}

TEST_F(JackpotAmountsTest, BarFillRecordsOfGemAndCoinMachines) {
    // Before the first recorded spin there is no record, and the getter answers null, which
    // callers have to expect.
    EXPECT_EQ(AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("gems"), nullptr);
    AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("gems", 100);
    AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("gems", 250.5);
    qx::Dictionary* gem = AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("gems");
    EXPECT_EQ(number(gem, "spins"), 2);
    // Bets are summed and kept as text: 100 + 250.5 gives 350.5. The coin machines below write the
    // same sum with six decimals, so the two kinds of record are not the same text.
    EXPECT_EQ(text(gem, "totalBets"), "350.5");

    AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine("coins", 100);
    AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine("coins", 250.5);
    qx::Dictionary* coin = AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine("coins");
    EXPECT_EQ(number(coin, "spins"), 2);
    EXPECT_EQ(text(coin, "totalBets"), "350.500000");
    EXPECT_TRUE(store()->keyExists("CurrentBarFillDataOfAutoRaiseMinimumBetCoinBarMachine_stringcoins"));

    // A reset writes a record with 0 spins and does not remove it, so the getter now answers a
    // record and not the null of a machine that was never played.
    AppSettings::resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine("coins");
    coin = AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine("coins");
    EXPECT_EQ(number(coin, "spins"), 0);
    EXPECT_EQ(text(coin, "totalBets"), "0.0");
    AppSettings::resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("gems");
    EXPECT_EQ(text(AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("gems"), "totalBets"),
              "0.0");
}

TEST_F(JackpotAmountsTest, EarlierBarRecordIsReadOnceThenLeftAlone) {
    // Stored under the earlier key, without the _string suffix, and with the total as a number
    // where newer records hold text. The first spin builds on it: 3 + 1 spins and 900 + 100 coins.
    store()->setStringForKey("CurrentBarFillDataOfGemBarMachineold", R"({"spins":3,"totalBets":900})");
    AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("old", 100);
    qx::Dictionary* record = AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("old");
    EXPECT_EQ(number(record, "spins"), 4);
    EXPECT_EQ(text(record, "totalBets"), "1000.0");
    EXPECT_EQ(store()->getStringForKey("CurrentBarFillDataOfGemBarMachineold", ""), R"({"spins":3,"totalBets":900})");
    // The second spin must continue from the new record, 1000 + 1. Starting from the earlier one
    // again would give 901.
    AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("old", 1);
    EXPECT_EQ(text(AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("old"), "totalBets"),
              "1001.0");
}

TEST_F(JackpotAmountsTest, DamagedBarRecordRestartsTheCount) {
    const std::string key = "CurrentBarFillDataOfGemBarMachine_stringbad";
    // A total has to be a number as a whole: reading the leading digits of 12abc would give 22
    // after a bet of 10. The last text lacks the spins, and its 5 is dropped as well, so the
    // record restarts at 1 spin and 10.0.
    for (const char* bad : {"garbage", R"({"spins":"x","totalBets":"12abc"})", R"({"totalBets":5})"}) {
        store()->setStringForKey(key, bad);
        AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("bad", 10);
        qx::Dictionary* record = AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("bad");
        EXPECT_EQ(number(record, "spins"), 1) << bad;
        EXPECT_EQ(text(record, "totalBets"), "10.0") << bad;
    }
}

// The saved wins reach the cap of 10,000,000,000 coins; a float would lose coins from 2^24 on.
TEST_F(JackpotAmountsTest, ChristmasWinsAreAWholeCount) {
    constexpr const char* kKey = "ChristmasWorkshopTotalBetCurrentGiftRound";
    EXPECT_EQ(AppSettings::getChristmasSavedWins(), 0);
    // 16,777,217 is 2^24 + 1, the first whole number a float cannot hold; it would come back as
    // 16,777,216. The next two exceed 32 bits, and -42 shows that the sign is kept.
    for (int64_t wins : {int64_t{16777217}, int64_t{9999999999}, int64_t{10000000000}, int64_t{-42}}) {
        SCOPED_TRACE(wins);
        AppSettings::setChristmasSavedWins(wins);
        EXPECT_EQ(store()->getTypeForKey(kKey), qx::KeyValueType::LONG);
        EXPECT_EQ(AppSettings::getChristmasSavedWins(), wins);
    }
    // An earlier version's float is read once and kept as a count from then on.
    store()->setFloatForKey(kKey, 16777216.f);
    // This read also converts the entry: the key's type is LONG afterwards, with the same value.
    EXPECT_EQ(AppSettings::getChristmasSavedWins(), 16777216);
    EXPECT_EQ(store()->getTypeForKey(kKey), qx::KeyValueType::LONG);
    EXPECT_EQ(store()->getLongForKey(kKey, 0), 16777216);
    // In a float, adding 1 to 16,777,216 would be lost to rounding; the whole count moves on by
    // one.
    AppSettings::setChristmasSavedWins(AppSettings::getChristmasSavedWins() + 1);
    EXPECT_EQ(AppSettings::getChristmasSavedWins(), 16777217);
}

}  // namespace

namespace {

// A restored backup or a damaged row is outside input too: a stored amount, pot, goal or counter outside its
// range (or NaN, or infinite) reads as its default, logged, never as the money it would pay or take.
TEST_F(JackpotAmountsTest, AStoredNumberOutsideItsRangeReadsAsItsDefault) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    using Store = std::function<void(double)>;
    using Read = std::function<double()>;
    // The helpers turn a key into a function that stores a number there, so one table can drive
    // entries of different types. The lambdas keep the key as a pointer, which is fine for the
    // string literals passed here.
    const auto storeDouble = [this](const char* key) {
        return Store([this, key](double v) { store()->setDoubleForKey(key, v); });
    };
    const auto storeInt = [this](const char* key) {
        // Converting NaN, infinity or a number beyond the int range is undefined behaviour, so the
        // rows using this helper must keep to small finite values.
        return Store([this, key](double v) { store()->setIntegerForKey(key, static_cast<int>(v)); });
    };
    const auto storeJson = [this](const char* key, const char* member) {
        return Store([this, key, member](double v) {
            // JSON has no NaN or infinity: those are written as a literal past the double range.
            const std::string number = std::isfinite(v) ? std::to_string(v) : "1e400";
            // Replaces the whole object with a single member. The other tiers are absent then,
            // which does not matter as only this member is read.
            store()->setStringForKey(key, std::string("{\"") + member + "\":" + number + "}");
        });
    };
    struct Case {
        const char* what;
        Store put;
        Read get;
        double value;
        double expected;
    };
    // These wrappers bring int, float and double getters to one signature. The counter's 1e7 and
    // 2e7 are exact in a float, so widening them to double does not disturb the comparison.
    const Read pot = [] { return AppSettings::getBarSymbolsPrizeAtTheme("cats"); };
    const Read instant = [] { return AppSettings::getInstantJackpotWinAmountForSymbolCount(5); };
    const Read grand = [] { return AppSettings::getGrandRainbowJackpotSavedWinAmount(); };
    const Read goal = [] { return AppSettings::getBarSymbolsGoalAtTheme("cats"); };
    const Read collected = [] { return AppSettings::getBarSymbolsCollectedAtTheme("cats"); };
    const Read jackpot = [] { return AppSettings::getJackpot(); };
    const Read hearts = [] { return AppSettings::getHeartsCollected(); };
    // Most groups start with a value inside the range that must come back unchanged, followed by
    // values that must give the default: negative, far too large, NaN or infinite.
    const Case cases[] = {
        {"pot", storeDouble("BarSymbolsPrizeAtThemecats_double"), pot, 1250.5, 1250.5},
        {"pot", storeDouble("BarSymbolsPrizeAtThemecats_double"), pot, -20000.0, 0.0},
        {"pot", storeDouble("BarSymbolsPrizeAtThemecats_double"), pot, 1e300, 0.0},
        {"pot", storeDouble("BarSymbolsPrizeAtThemecats_double"), pot, nan, 0.0},
        {"pot", storeDouble("BarSymbolsPrizeAtThemecats_double"), pot, inf, 0.0},
        {"instant jackpot", storeDouble("instantJackpot5SymbolsWinAmount"), instant, 5e9, 5e9},
        {"instant jackpot", storeDouble("instantJackpot5SymbolsWinAmount"), instant, -1.0, 12610274200.0},
        {"instant jackpot", storeDouble("instantJackpot5SymbolsWinAmount"), instant, 1e300, 12610274200.0},
        {"rainbow", storeJson("rainbowJackpotSavedWinAmounts", "grand"), grand, 9e11, 9e11},
        {"rainbow", storeJson("rainbowJackpotSavedWinAmounts", "grand"), grand, -5.0, 474838542080.0},
        {"rainbow", storeJson("rainbowJackpotSavedWinAmounts", "grand"), grand, 1e300, 474838542080.0},
        {"rainbow", storeJson("rainbowJackpotSavedWinAmounts", "grand"), grand, inf, 474838542080.0},
        {"counter", storeDouble("Jackpot"), jackpot, 2e7, 2e7},
        {"counter", storeDouble("Jackpot"), jackpot, 1e300, 1e7},
        {"counter", storeDouble("Jackpot"), jackpot, inf, 1e7},
        {"goal", storeInt("BarSymbolsGoalForThemecats"), goal, 300, 300},
        {"goal", storeInt("BarSymbolsGoalForThemecats"), goal, -5, 250},
        {"collected", storeInt("BarSymbolsCollectedAtThemecats"), collected, 12, 12},
        {"collected", storeInt("BarSymbolsCollectedAtThemecats"), collected, -12, 0},
        {"hearts", storeInt("heartsCollected"), hearts, -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
        c.put(c.value);
        // Taken after the write and before the read, so the difference below counts only what the
        // getter logs.
        const size_t refusals = logCount("AppSettings - ");
        EXPECT_DOUBLE_EQ(c.get(), c.expected);
        // A row whose stored value equals the expected one is an accepted value and must log
        // nothing. NaN compares unequal to everything, so its row correctly expects one line.
        EXPECT_EQ(logCount("AppSettings - ") - refusals, c.value == c.expected ? 0u : 1u) << "one line per refusal";
    }
    // The jackpot counter's own floor answers a low counter quietly.
    store()->setFloatForKey("Jackpot", 5.f);
    const size_t refusals = logCount("refused stored");
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 1e7f);
    EXPECT_EQ(logCount("refused stored"), refusals);
}

}  // namespace

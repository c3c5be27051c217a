// The player and feature flags, counters, bets and date texts: each key, its type and its default, the
// flush of every setter, and the accessors that do more than read or write one key.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "data/AppSettings.h"
#include "data/String.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// The tests check defaults on first read, so each one has to start with a store that lacks its
// keys. Nothing in this class clears the store, so keep that in mind when changing the base
// fixture or adding state here.
class AppSettingsFlagsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Set after the base setup so that this value is the one in force when a test body starts.
        // The flag table depends on it: the bet-dependent flag is expected under "didEntercasino",
        // a key that contains the open theme. Tests that switch the theme need no restore, because
        // the next SetUp sets it again.
        g_sCurrentTheme = "casino";
    }
    // Gives tests the raw store behind the accessors, so a value can be checked under its literal
    // key and type, or planted there without passing through a setter.
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
};

// One row of the flag table: the literal key, the value expected while the key is absent, and two
// closures that hide whether the accessor takes a tag. One loop can then drive rows with different
// signatures.
struct BoolFlag {
    const char* key;
    bool fallback;
    std::function<bool()> get;
    std::function<void(bool)> set;
};

// Pastes the name after get and set, so a row compiles only if both accessors exist under that
// name. Accessors whose two names differ, such as getIsLogMonitoringEnabled and
// setLogMonitoringEnabled, are written out by hand in the table.
#define QX_FLAG(key, fallback, name)                                                                      \
    {                                                                                                     \
        key, fallback, [] { return AppSettings::get##name(); }, [](bool v) { AppSettings::set##name(v); } \
    }
// The tag is a literal substituted into both lambda bodies, so nothing is captured. It goes first
// in the setter call; a setter that takes the value first and the tag second needs a hand-written
// row.
#define QX_TAG_FLAG(key, fallback, name, tag)                                                                     \
    {                                                                                                             \
        key, fallback, [] { return AppSettings::get##name(tag); }, [](bool v) { AppSettings::set##name(tag, v); } \
    }

// The table is a function-local static, built on the first call and returned by reference, so no
// std::function is constructed during static initialization and the loop copies no rows.
const std::vector<BoolFlag>& boolFlags() {
    // Keys are spelled out in full instead of being built from a prefix and a tag, so a changed
    // prefix or separator fails the test. For tag "board" the key is "didEnterStage_board", while
    // tag "bomb" is joined without a separator: "didSeeBombExperienceOnStagebomb".
    static const std::vector<BoolFlag> flags = {
        QX_FLAG("notificationsState", true, NotificationsState),
        QX_FLAG("appLoad", false, Appload),
        QX_FLAG("isLevelupPopupAlwaysShownMinimized", false, IsLevelupPopupAlwaysShownMinimized),
        QX_FLAG("didCollectFacebookGift", true, DidCollectFacebookGift),
        QX_FLAG("isTurboCollect", false, IsCollectTurbo),
        QX_FLAG("seenRotatingJackpot", false, SeenRotatingJackpotInstructions),
        QX_FLAG("seenRotatingSanta", false, SeenRotatingSantaInstructions),
        QX_FLAG("seenSantaSurprise", false, SeenRotatingSantaSurprise),
        QX_FLAG("seenFlyingSack", false, SeenFlyingSack),
        QX_FLAG("seenFlyingDiamond", false, SeenFlyingDiamond),
        QX_FLAG("seenDailyLepPop", false, SeenDailyLeprechaunPopup),
        QX_FLAG("seenDailyHotMachinePop", false, SeenDailyHotMachinePopup),
        QX_FLAG("seenLepSurprise", false, SeenLeprechaunSurprise),
        QX_FLAG("seenHotMachineSurprise", false, SeenHotMachineSurprise),
        QX_FLAG("puzzleFirstExperience", false, SeenPuzzleFirstExperience),
        QX_FLAG("didUserSawRoyalJackpotBonusInfoPopup", false, DidUserSawRoyalJackpotBonusInfoPopup),
        QX_FLAG("did_see_about_to_bet_with_gems_popup", false, DidSeeAboutToBetWithGemsPopup),
        QX_TAG_FLAG("did_see_bet_with_black_diamonds_win_coins_popup_for_stage_rich", false,
                    DidSeeBetWithBlackDiamondsWinCoinsPopupForStage, "rich"),
        QX_TAG_FLAG("did_see_bet_with_gems_win_coins_popup_for_stage_rich", false,
                    DidSeeBetWithGemWinCoinsPopupForStage, "rich"),
        QX_TAG_FLAG("didEnterStage_board", false, DidEnterStageForThemeTag, "board"),
        QX_FLAG("didEnterEasterStage", false, DidEnterEasterStage),
        QX_FLAG("didEnterHauntedHouse", false, DidEnterHauntedHouseStage),
        QX_FLAG("didEnterChristmas", false, DidEnterChristmas_2014Stage),
        QX_FLAG("didEnterFirefighter", false, DidEnterFirefighterStage),
        QX_FLAG("didEnterZombieHalloween", false, DidEnterZombieHalloweenStage),
        QX_FLAG("didEnterjolly_easter", false, DidEnterJollyEasterStage),
        QX_FLAG("didEntercasino", false, DidEnterBetDependentStage),
        QX_FLAG("didEnterShuffle", false, DidEnterShuffleStage),
        {"didEnterSpecialMatchAnyStage dragon_match", false,
         [] { return AppSettings::getDidEnterSpecialMatchAnyStage("dragon_match"); },
         [](bool v) { AppSettings::setDidEnterSpecialMatchAnyStage(v, "dragon_match"); }},
        QX_TAG_FLAG("didSeeBombExperienceOnStagebomb", false, DidSeeBombExperienceFirstExperienceOnStage, "bomb"),
        QX_FLAG("didEnterVIPLounge", false, DidEnterVIPLounge),
        QX_FLAG("shouldDisplayBackToLobbyPopup", false, ShouldDisplayBackToLobbyPopupVIPLounge),
        QX_FLAG("setHasEnteredAVIPMachine", false, HasEnteredAVIPLoungeMachine),
        QX_FLAG("didEnterVIPStore", false, DidEnterVIPStore),
        QX_FLAG("didEnterVIPGifts", false, DidEnterVIPGifts),
        QX_FLAG("didEnterVIPCollectionHall", false, DidEnterVIPCollectionHall),
        QX_FLAG("didEnterAnyMachineAfterVIPCollectionVersion", false, DidEnterAnyMachineAfterVIPCollectionVersion),
        QX_FLAG("didSeeVIPCollectionNewFeatureAvailablePopup", false, DidSeeVIPCollectionNewFeatureAvailablePopup),
        QX_FLAG("didUserCelebrateVipCollectionCompletion", false, DidUserCelebrateVipCollectionCompletion),
        QX_FLAG("doesNeedToShowVipCollectionCompletionCelebration", false,
                DoesNeedToShowVipCollectionCompletionCelebration),
        {"isLogMonitoringEnabled", false, [] { return AppSettings::getIsLogMonitoringEnabled(); },
         [](bool v) { AppSettings::setLogMonitoringEnabled(v); }},
        QX_FLAG("didEnterAdventureMap", false, DidEnterAdventureMap),
        QX_FLAG("didEnterAdventureEasterMap", false, DidEnterAdventureEasterMap),
        QX_FLAG("didEnterAdventureMapOnEaster", false, DidEnterAdventureMapOnEaster),
        QX_FLAG("didEnterAdventureMapOnHalloween", false, DidEnterAdventureMapOnHalloween),
        QX_FLAG("didEnterMachineOnChallengeMode", false, DidEnterMachineOnChallengeMode),
        QX_FLAG("didSeeBronzeChallengesForFirstChapterCompletedPopup", false,
                DidSeeBronzeChallengesForFirstChapterCompletedPopup),
        QX_FLAG("enteredCollectionZoneForTheFirstTime", false, HasEnteredToCollectionZone),
        QX_FLAG("didGetDragonEggsReward", false, DidGetDragonEggsReward),
        QX_FLAG("didSeenSuperCardsFirstTimeExperience", false, DidSeenSuperCardsFirstTimeExperience),
        QX_FLAG("eggHuntingCompleted", false, EasterEggHuntingCompleted),
        QX_FLAG("didGetValentineReward", false, DidGetValentineReward),
        QX_FLAG("didEnterValentineGallery", false, DidEnterValentineGallery),
        QX_TAG_FLAG("didTryToCollectValentineItem7", false, DidTryToCollectValentineItem, "7"),
        QX_FLAG("DidSendChristmasGiftFromstage", false, DidSendChristmasGiftFromstage),
    };
    return flags;
}

TEST_F(AppSettingsFlagsTest, BoolFlagsReadTheirDefaultAndStoreUnderTheirKey) {
    // The default has to be read before anything is set, since the steps below leave the key in
    // the store. Two rows sharing one key would therefore fail on the second row's check that the
    // key does not exist.
    for (const BoolFlag& flag : boolFlags()) {
        SCOPED_TRACE(flag.key);
        EXPECT_EQ(flag.get(), flag.fallback);
        EXPECT_FALSE(store()->keyExists(flag.key)) << "a read creates no key";
        store()->setStringForKey("unrelated", flag.key);  // a pending write the setter must flush too
        // Storing the opposite of the default makes the later reads meaningful: a getter that
        // ignored the store and returned its fallback would be caught here.
        flag.set(!flag.fallback);
        EXPECT_EQ(store()->getPendingCount(), 0u);
        // The type is asserted before the value is read, so a flag saved as text or as a number is
        // reported as such. A failed ASSERT leaves the test at once, and the remaining rows are
        // not run.
        ASSERT_EQ(store()->getTypeForKey(flag.key), qx::KeyValueType::BOOL);
        // The fallback passed here is the opposite of the expected value, so a missing key cannot
        // pass for a stored one.
        EXPECT_EQ(store()->getBoolForKey(flag.key, flag.fallback), !flag.fallback);
        EXPECT_EQ(flag.get(), !flag.fallback);
        // Going back to the default shows that the setter writes in both directions and does not
        // merely latch the flag.
        flag.set(flag.fallback);
        EXPECT_EQ(flag.get(), flag.fallback);
    }
}

// The integer counterpart of BoolFlag, with the same split between the raw key and the two
// closures.
struct IntValue {
    const char* key;
    int fallback;
    std::function<int()> get;
    std::function<void(int)> set;
};

// Same pasting scheme as QX_FLAG, with an int parameter in the setter closure.
#define QX_INT(key, fallback, name)                                                                      \
    {                                                                                                    \
        key, fallback, [] { return AppSettings::get##name(); }, [](int v) { AppSettings::set##name(v); } \
    }
#define QX_TAG_INT(key, fallback, name, tag)                                                                     \
    {                                                                                                            \
        key, fallback, [] { return AppSettings::get##name(tag); }, [](int v) { AppSettings::set##name(tag, v); } \
    }

TEST_F(AppSettingsFlagsTest, IntValuesReadTheirDefaultAndStoreUnderTheirKey) {
    // Most defaults are 0, but the levels start at 1, the gift count at 5 and the spins needed for
    // the next workshop stage at -1. The map section row is written by hand because its setter
    // takes the value before the map name.
    const std::vector<IntValue> values = {
        QX_INT("VideoPokerLineBetIndex", 0, LineBetIndexForVideoPoker),
        QX_INT("bonusTime", 0, BonusTime),
        QX_INT("FBFriendsCount", 0, FBFriendsCount),
        QX_INT("watchVideoForFreeCoinsWinningCoinsAmount", 0, WatchVideoForFreeCoinsWinningCoinsAmount),
        QX_INT("consecutiveAdsIncrementCoinsAmount", 0, ConsecutiveAdsIncrementCoinsAmount),
        QX_INT("accumulatedConsecutiveAdsCoinsAmount", 0, AccumulatedConsecutiveAdsCoinsAmount),
        QX_INT("watchVideoForFreeCoinsMaxConsecutiveViews", 0, WatchVideoForFreeCoinsMaxConsecutiveViews),
        QX_INT("watchVideoForFreeCoinsCurrentConsecutiveViews", 0, WatchVideoForFreeCoinsCurrentConsecutiveViews),
        QX_INT("watchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews", 0,
               WatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews),
        QX_TAG_INT("DXCBnumdxball", 0, NumberOfCollectedBallInDxballSideExperienceForTheme, "dxball"),
        QX_TAG_INT("DXpiddxball", 0, PatternIdInDxballSideExperienceForTheme, "dxball"),
        QX_TAG_INT("DXSpNumdxball", 0, SpinsSinceLastGameInDxballSideExperienceForTheme, "dxball"),
        QX_INT("numberOfCardsScratched", 0, NumberOfCardsScratched),
        QX_INT("numberOfConsecutiveScratchTooltipShown", 0, NumberOfConsecutiveScratchTooltipShown),
        QX_INT("heartsCollected", 0, HeartsCollected),
        QX_INT("hauntedGhostsCount", 0, HauntedGhostsCount),
        QX_INT("worldCupLevel", 1, WorldCupLevel),
        QX_INT("firefighterLevel", 1, FirefighterLevel),
        QX_INT("firefighterNumofspins", 0, FirefighterNumOfSpins),
        QX_INT("firefighterAverage", 0, FirefighterAverage),
        QX_INT("ChristmasWorkshopCurrentStage", 0, ChristmasProductionCurrentStage),
        QX_INT("ChristmasWorkshopCurrentGift", 0, ChristmasProductionCurrentGift),
        QX_INT("ChristmasWorkshopSpinsNeededForNextStage", -1, ChristmasProductionNumberOfSpinsNeededForNextStage),
        QX_INT("christmasGiftCount", 5, NumberOfChristmasGifts),
        {"lastSectionLoadedOnMap_adventure_world", 0,
         [] { return AppSettings::getLastSectionLoadedOnMap("adventure_world"); },
         [](int v) { AppSettings::setLastSectionLoadedOnMap(v, "adventure_world"); }},
    };
    for (const IntValue& value : values) {
        SCOPED_TRACE(value.key);
        EXPECT_EQ(value.get(), value.fallback);
        store()->setStringForKey("unrelated", value.key);
        // Adding 17 gives a value that differs from the row's own default and also from 0: -1
        // becomes 16, 0 becomes 17, 1 becomes 18 and 5 becomes 22. The raw read below can thus use
        // 0 as its fallback and still notice a missing key.
        value.set(value.fallback + 17);
        EXPECT_EQ(store()->getPendingCount(), 0u);
        ASSERT_EQ(store()->getTypeForKey(value.key), qx::KeyValueType::INTEGER);
        EXPECT_EQ(store()->getIntegerForKey(value.key, 0), value.fallback + 17);
        EXPECT_EQ(value.get(), value.fallback + 17);
    }
}

TEST_F(AppSettingsFlagsTest, OtherTypedValuesAndTheirDefaults) {
    EXPECT_FLOAT_EQ(AppSettings::getSoundVolume(), 1.f);
    EXPECT_FLOAT_EQ(AppSettings::getMusicVolume(), 0.9f);
    // The volumes are checked through their own accessors only, so this test does not pin their
    // keys. The two values differ, which would expose accessors that shared one key.
    AppSettings::setSoundVolume(0.25f);
    AppSettings::setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(AppSettings::getSoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AppSettings::getMusicVolume(), 0.5f);

    EXPECT_FLOAT_EQ(AppSettings::getLineBet(), 1.f);
    AppSettings::setLineBet(2.5f);
    // Read with a fallback of 0, which is not the stored 2.5, so the check proves both the key
    // name and the float type.
    EXPECT_FLOAT_EQ(store()->getFloatForKey("lineBet", 0.f), 2.5f);
    EXPECT_FLOAT_EQ(AppSettings::getLevelPercent(), 0.f);
    AppSettings::setLevelPercent(42.5f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("levelPer", 0.f), 42.5f);

    EXPECT_EQ(AppSettings::getBlackDiamondBet(), 0);
    // Five billion is above 2147483647, the largest 32-bit int, so a narrowing anywhere between
    // the setter and the store would change the number.
    AppSettings::setBlackDiamondBet(int64_t{5000000000});
    EXPECT_EQ(store()->getLongForKey("blackDiamondBet", 0), int64_t{5000000000});

    // The default is -1, which keeps "nothing stored" distinct from an amount of 0. Storing 0.0
    // next proves that a zero is returned as a real value and not replaced by the default.
    EXPECT_DOUBLE_EQ(AppSettings::getVipCollectionCompletedWinningCoinsAmount(), -1.0);
    AppSettings::setVipCollectionCompletedWinningCoinsAmount(0.0);
    EXPECT_DOUBLE_EQ(AppSettings::getVipCollectionCompletedWinningCoinsAmount(), 0.0);

    EXPECT_DOUBLE_EQ(AppSettings::getTotalBetsSinceLastGameInDxballSideExperienceForTheme("dxball"), 0.0);
    AppSettings::setTotalBetsSinceLastGameInDxballSideExperienceForTheme("dxball", 1234.5);
    // The theme is appended straight to the prefix: "DXTB" and "dxball" give "DXTBdxball".
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("DXTBdxball", 0.0), 1234.5);

    EXPECT_FLOAT_EQ(AppSettings::getFirefighterScore(), 50.f);
    AppSettings::setFirefighterScore(61.5f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("firefighterScore", 0.f), 61.5f);
    EXPECT_EQ(store()->getPendingCount(), 0u);
}

TEST_F(AppSettingsFlagsTest, DateTextsStoreUnderTheirKeys) {
    // These accessors take no tag, so the functions themselves can be placed in the tuple without
    // lambdas. The last collect date stays out of the list because it also logs, accepts null and
    // uses a key unlike its name; it is checked separately below.
    const std::vector<std::tuple<const char*, std::function<std::string()>, std::function<void(const std::string&)>>>
        dates = {
            {"nextCollectDate", AppSettings::getNextCollectDate, AppSettings::setNextCollectDate},
            {"lastVIPCollectDate", AppSettings::getLastVIPCollectDate, AppSettings::setLastVIPCollectDate},
            {"nextVIPCollectDate", AppSettings::getNextVIPCollectDate, AppSettings::setNextVIPCollectDate},
            {"lastVIPRegistrationPromptDate", AppSettings::getLastVIPRegistrationPromptDate,
             AppSettings::setLastVIPRegistrationPromptDate},
            {"nextVIPRegistrationPromptDate", AppSettings::getNextVIPRegistrationPromptDate,
             AppSettings::setNextVIPRegistrationPromptDate},
            {"watchVideoForFreeCoinsNextResetDate", AppSettings::getWatchVideoForFreeCoinsNextResetDate,
             AppSettings::setWatchVideoForFreeCoinsNextResetDate},
        };
    for (const auto& date : dates) {
        SCOPED_TRACE(std::get<0>(date));
        EXPECT_EQ(std::get<1>(date)(), "");
        // The text has to come back character for character, leading zeros included, so it must be
        // kept as a string and not pass through a number.
        std::get<2>(date)("0026111260123045");
        EXPECT_EQ(store()->getStringForKey(std::get<0>(date), ""), "0026111260123045");
        EXPECT_EQ(std::get<1>(date)(), "0026111260123045");
    }

    EXPECT_EQ(AppSettings::getLastCollectDate(), "");
    AppSettings::setLastCollectDate("0026111260123045");
    // The key is "currentTime", although the accessor speaks of the last collect date. Renaming
    // the key to match would lose the value in existing stores.
    EXPECT_EQ(store()->getStringForKey("currentTime", ""), "0026111260123045");
    // Saving logs one line before and one after the write, both with a colon; the line logged by
    // the getter has none. The exact wording is part of the check.
    EXPECT_TRUE(logged("currentTime - Saving: 0026111260123045"));
    EXPECT_TRUE(logged("currentTime - Saved: 0026111260123045"));
    EXPECT_EQ(AppSettings::getLastCollectDate(), "0026111260123045");
    EXPECT_TRUE(logged("currentTime - Retrieved 0026111260123045"));
    // Null is accepted and ignored: it neither clears the stored text nor crashes.
    AppSettings::setLastCollectDate(nullptr);
    EXPECT_EQ(AppSettings::getLastCollectDate(), "0026111260123045") << "no date keeps the last one";

    // One call stores three parts that are read back by three getters. The numbers all differ, so
    // a swapped year, month or day would show.
    AppSettings::setDailyDateInfo(2026, 11, 26);
    EXPECT_EQ(store()->getPendingCount(), 0u);
    EXPECT_EQ(AppSettings::getYear(), 2026);
    EXPECT_EQ(AppSettings::getMonth(), 11);
    EXPECT_EQ(AppSettings::getDay(), 26);
}

TEST_F(AppSettingsFlagsTest, GemBetIsDecimalText) {
    EXPECT_EQ(AppSettings::getGemBet(), 1);
    AppSettings::setGemBet(25);
    EXPECT_EQ(store()->getStringForKey("gemBet", ""), "25");
    // The setter does not validate: -3 reaches the store as "-3", and it is the getter that turns
    // it into 1. The check has to stay on the reading side, because a stored text may not come
    // from this setter.
    AppSettings::setGemBet(-3);
    EXPECT_EQ(store()->getStringForKey("gemBet", ""), "-3");
    EXPECT_EQ(AppSettings::getGemBet(), 1) << "a bet below 0 is no price: the default";
    // Nine trillion needs 64 bits, so the text must be parsed into an int64_t and not an int.
    AppSettings::setGemBet(int64_t{9000000000000});
    EXPECT_EQ(AppSettings::getGemBet(), int64_t{9000000000000});
    // Only a text that is a whole bet is one, where strtoll would read "12x" as 12 and "1e+308" as 1.
    for (const auto& text : std::vector<std::pair<const char*, int64_t>>{
             {"7", 7}, {"abc", 1}, {"12x", 1}, {"", 1}, {"1e+308", 1}, {" 7", 1}}) {
        // Writes past the setter to plant texts that it would not produce. "7" shows that a good
        // text is still accepted; the empty text is a present key that yields 1, and " 7" is
        // refused although strtoll would skip the space.
        store()->setStringForKey("gemBet", text.first);
        EXPECT_EQ(AppSettings::getGemBet(), text.second) << text.first;
    }
    // The message names the key, the refused text and the value used in its place.
    EXPECT_TRUE(logged("AppSettings - refused stored gemBet 1e+308, 1 used"));
}

TEST_F(AppSettingsFlagsTest, FriendsBonusIsClampedToTwentyFriends) {
    // The expected values follow 1 + 0.15 * friends, with the count limited to 0 through 20. Ten
    // friends give 1 + 1.5 = 2.5, 35 count as 20 and give 4, and -4 counts as 0 and gives 1.
    const std::vector<std::pair<int, float>> cases = {{0, 1.f},  {10, 2.5f}, {20, 4.f},
                                                      {35, 4.f}, {-4, 1.f},  {1, 1.15f}};
    for (const auto& c : cases) {
        AppSettings::setFBFriendsCount(c.first);
        // A tolerance is used because 0.15 has no exact binary form; 1e-5 is still far smaller
        // than the step of one friend.
        EXPECT_NEAR(AppSettings::getFBFriendsBonus(), c.second, 1e-5f) << c.first;
    }
}

TEST_F(AppSettingsFlagsTest, SocialIdAndFirstName) {
    AppSettings::setFBId("1234");
    EXPECT_EQ(store()->getStringForKey("fbid", ""), "1234");
    EXPECT_EQ(AppSettings::getFBId(), "1234");

    // The getter returns a usable object even before a name is set; the test dereferences it
    // without a null check and expects empty text.
    EXPECT_EQ(getFirstname()->getString(), "");
    // The name holds a non-ASCII letter and double quotes, so both must survive the round trip
    // unescaped.
    setFirstname(qx::String::create(R"(Zoë "Z")"));
    EXPECT_EQ(getFirstname()->getString(), R"(Zoë "Z")");
    // A null name leaves the previous one in place, the same rule as for the last collect date.
    setFirstname(nullptr);
    EXPECT_EQ(getFirstname()->getString(), R"(Zoë "Z")");
}

TEST_F(AppSettingsFlagsTest, AboutToBetBlackDiamondsListAddsOnceAndRemoves) {
    // This bare key holds a JSON array of machines. The flag table uses the same words followed by
    // "_rich" for a separate bool per machine, so the two kinds of record differ only by that
    // suffix.
    const char* key = "did_see_bet_with_black_diamonds_win_coins_popup_for_stage";
    EXPECT_FALSE(AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage("rich"));
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("rich", true);
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("rich", true);
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("casino", true);
    // The repeated "rich" was added once, and the array keeps the order of insertion instead of
    // sorting.
    EXPECT_EQ(store()->getStringForKey(key, ""), R"(["rich","casino"])");
    EXPECT_TRUE(AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage("rich"));
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("rich", false);
    EXPECT_FALSE(AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage("rich"));
    EXPECT_EQ(store()->getStringForKey(key, ""), R"(["casino"])");
    // At this point "casino" is in the array, yet the per-machine getter still answers false, so
    // neither accessor reads the other's record.
    EXPECT_FALSE(AppSettings::getDidSeeBetWithBlackDiamondsWinCoinsPopupForStage("casino"))
        << "the per-machine prompt has a key of its own";

    store()->setStringForKey(key, "[\"casino\"");  // a cut text reads as no machine and is rewritten whole
    EXPECT_FALSE(AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage("casino"));
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("rich", true);
    // Nothing is salvaged from the cut text: "casino" is gone and the new array holds only the
    // machine just added.
    EXPECT_EQ(store()->getStringForKey(key, ""), R"(["rich"])");
}

TEST_F(AppSettingsFlagsTest, VipLoungeOpensWhileInsideIt) {
    EXPECT_FALSE(AppSettings::getIsVIPUnlocked());
    // Changing the theme alone flips the answer, with no setter called. The check on the key
    // afterwards shows that the result is derived on reading and not saved, so leaving the lounge
    // does not keep it unlocked.
    g_sCurrentTheme = "vip_lounge";
    EXPECT_TRUE(AppSettings::getIsVIPUnlocked());
    EXPECT_FALSE(store()->getBoolForKey("IsVIPUnlocked", false));
}

TEST_F(AppSettingsFlagsTest, BetDependentStageFollowsTheOpenMachine) {
    g_sCurrentTheme = "jolly_easter";
    // The flag is written under "didEnterjolly_easter". The bet-dependent getter finds it because
    // it builds its key from the open theme, so the theme name and the fixed key must stay spelled
    // alike.
    AppSettings::setDidEnterJollyEasterStage(true);
    EXPECT_TRUE(AppSettings::getDidEnterBetDependentStage());
    // With another theme open the same getter looks at a key that was not written, and answers
    // false although the earlier flag is still stored.
    g_sCurrentTheme = "zombie_bar";
    EXPECT_FALSE(AppSettings::getDidEnterBetDependentStage());
}

TEST_F(AppSettingsFlagsTest, MaxChapterOnlyGrowsPerMap) {
    AppSettings::setMaxChapterSeenOnMap(3, "adventure_world");
    // A lower chapter is dropped: 2 after 3 leaves 3. The other map still reads 0, since the map
    // name is part of the key.
    AppSettings::setMaxChapterSeenOnMap(2, "adventure_world");
    EXPECT_EQ(AppSettings::getMaxChapterSeenOnMap("adventure_world"), 3);
    EXPECT_EQ(AppSettings::getMaxChapterSeenOnMap("easter_world"), 0);
    // The setter must test whether the key exists, not compare with the getter's default: -2 is
    // below 0 and would otherwise be dropped.
    AppSettings::setMaxChapterSeenOnMap(-2, "easter_world");
    EXPECT_EQ(store()->getIntegerForKey("maxChapterSeenAtMap_easter_world", 0), -2) << "an absent key takes any value";
    AppSettings::setMaxChapterSeenOnMap(5, "adventure_world");
    EXPECT_EQ(store()->getIntegerForKey("maxChapterSeenAtMap_adventure_world", 0), 5);
    EXPECT_EQ(store()->getPendingCount(), 0u);
}

TEST_F(AppSettingsFlagsTest, SkipChaptersPopupIsAlwaysStoredAsSeen) {
    // The argument has no effect: passing false stores true. That is why this accessor cannot be a
    // row of the flag table, whose loop sets a flag back to its default and expects to read it.
    AppSettings::setSeenSkipAdventureMapChaptersPopup(false);
    EXPECT_TRUE(store()->getBoolForKey("seenSkipAdventureMapChaptersPopup", false));
    EXPECT_TRUE(AppSettings::getSeenSkipAdventureMapChaptersPopup());
}

TEST_F(AppSettingsFlagsTest, WorldCupScoreIsAWholeNumber) {
    EXPECT_FLOAT_EQ(AppSettings::getWorldCupScore(), 50.f);
    AppSettings::setWorldCupScore(72.9f);
    // The fraction is cut off, not rounded: 72.9 becomes 72. Toward zero also means -3.7 becomes
    // -3 below, where rounding down would give -4.
    EXPECT_EQ(store()->getIntegerForKey("worldCupScore", 0), 72);
    EXPECT_FLOAT_EQ(AppSettings::getWorldCupScore(), 72.f);
    AppSettings::setWorldCupScore(-3.7f);
    EXPECT_FLOAT_EQ(AppSettings::getWorldCupScore(), -3.f);
    // 3e10 exceeds the int range, and converting such a float to int is undefined in C++, so the
    // range has to be tested before the cast. The earlier -3 stays.
    AppSettings::setWorldCupScore(3e10f);
    EXPECT_FLOAT_EQ(AppSettings::getWorldCupScore(), -3.f) << "a score the int cannot hold changes nothing";
}

TEST_F(AppSettingsFlagsTest, HeartsGoalIsNeverZero) {
    // Zero and negative goals read back as 1500, the same as an absent key, while 1 is the
    // smallest goal that is kept.
    const std::vector<std::pair<int, int>> cases = {{0, 1500}, {800, 800}, {-5, 1500}, {1, 1}};
    EXPECT_EQ(AppSettings::getHeartsGoal(), 1500);
    for (const auto& c : cases) {
        AppSettings::setHeartsGoal(c.first);
        EXPECT_EQ(AppSettings::getHeartsGoal(), c.second) << c.first;
    }
    // The message says 0 and not 1500 because the fallback has two steps: the negative number is
    // first refused and becomes 0, and then 0 is replaced by 1500.
    EXPECT_TRUE(logged("AppSettings - refused stored heartsGoal -5, 0 used"));
}

TEST_F(AppSettingsFlagsTest, SpecialTimedEventPromptsAreOneSortedObject) {
    EXPECT_FALSE(AppSettings::getIsSeenSpecialTimedEventPrompt("e"));
    // Storing false still creates an entry, although a getter cannot tell it from an absent event:
    // both read as false.
    AppSettings::setIsSeenSpecialTimedEventPrompt("e", false);
    EXPECT_EQ(store()->getStringForKey("SPECIAL_EVENTS_SEEN", ""), R"({"e":false})");
    EXPECT_FALSE(AppSettings::getIsSeenSpecialTimedEventPrompt("e"));
    AppSettings::setIsSeenSpecialTimedEventPrompt("e", true);
    AppSettings::setIsSeenSpecialTimedEventPrompt("B", true);
    // This name contains a quote, a bracket and a brace, so it breaks the object unless the writer
    // escapes the quote and the reader respects strings.
    AppSettings::setIsSeenSpecialTimedEventPrompt(R"(q"]})", false);
    // Keys come out sorted and not in the order they were set (e, B, q). Uppercase sorts before
    // lowercase, hence B first.
    EXPECT_EQ(store()->getStringForKey("SPECIAL_EVENTS_SEEN", ""), R"({"B":true,"e":true,"q\"]}":false})");
    EXPECT_TRUE(AppSettings::getIsSeenSpecialTimedEventPrompt("e"));
    EXPECT_FALSE(AppSettings::getIsSeenSpecialTimedEventPrompt(R"(q"]})"));
    EXPECT_EQ(store()->getPendingCount(), 0u);

    // Covers text that is not JSON, a root that is an array, an entry that is a number instead of
    // a bool, and empty text. All read as not seen, so 1 does not count as true.
    for (const char* bad : {"not json", "[true]", R"({"e":1})", ""}) {
        store()->setStringForKey("SPECIAL_EVENTS_SEEN", bad);
        EXPECT_FALSE(AppSettings::getIsSeenSpecialTimedEventPrompt("e")) << bad;
    }
    store()->setStringForKey("SPECIAL_EVENTS_SEEN", "not json");
    // Setting an event over unreadable text starts a fresh object instead of failing, so the store
    // recovers with just the new entry.
    AppSettings::setIsSeenSpecialTimedEventPrompt("f", true);
    EXPECT_EQ(store()->getStringForKey("SPECIAL_EVENTS_SEEN", ""), R"({"f":true})");
}

}  // namespace

// The flying sack and the flying diamond: the prize each carries, where they pay when caught (coins, gems,
// black diamonds), the sack's coins and its one catch, the first-catch hint, and how the stage takes them
// back (buttons, flags, the no-win continuation).

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "events/christmas/Christmas2018Manager.h"
#include "features/TeleportingSack.h"
#include "labels/LabelBMFont.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "skeleton/SkeletonAnimation.h"
#include "stage/SurpriseStage.h"
#include "tools/Tools.h"

namespace {

using stagetest::SurpriseTest;

constexpr const char* kCoinSound = "Sound/StageSelect/coin_collect.mp3";

class FlyingSackTest : public SurpriseTest {
protected:
    void SetUp() override {
        SurpriseTest::SetUp();
        setChristmas(false, false);
    }
    void TearDown() override {
        setChristmas(false, false);
        g_sCurrentTheme = "casino";
        SurpriseTest::TearDown();
    }
    static void setChristmas(bool feature, bool santa) {
        Christmas2018Manager::sharedManager()->setChristmas2018FeatureAvailable(feature);
        Christmas2018Manager::sharedManager()->setFlyingSantaEnabled(santa);
    }
    void prepareSpin(double bet, double totalBet, bool winning) {
        stage->m_dBet = bet;
        stage->m_dTotalBet = totalBet;
        stage->m_bWinningSpin = winning;
        stage->m_dLastWin = 0.0;
    }
    // A coin sack of exactly that prize (factor 1, no multiplier).
    FlyingSack* openSack(double totalBet, bool gem = false) {
        prepareSpin(gem ? totalBet : 1.0, totalBet, true);
        stage->setParam(FP_FLYING_SACK_MIN_WIN, 1);
        stage->setParam(FP_FLYING_SACK_MAX_WIN, 1);
        stage->setParam(FP_FLYING_GEM_SACK_MULTIPLIER, 1);
        stage->setExternalWinMultiplier(1.f);
        stage->m_bFlyingSackDue = true;
        stage->m_bFlyingGemSack = gem;
        stage->dispFlyingSackLayer();
        return stage->m_pFlyingSack;
    }
    void catchSack(FlyingSack* sack) { tap(sack->getFlyingObjectWorldPosition()); }
    size_t coinSounds() const {
        size_t n = 0;
        for (const qx::AudioEvent& event : audioRecord()) n += event.path == kCoinSound;
        return n;
    }
    static qx::LabelBMFont* winLabel(FlyingSack* sack) {
        for (qx::Node* child : sack->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) return label;
        }
        return nullptr;
    }
};

TEST_F(FlyingSackTest, MoneySackPaysTotalBetTimesFactorWhenTapped) {
    prepareSpin(10.0, 100.0, false);
    stage->setParam(FP_FLYING_SACK_MIN_WIN, 3);
    stage->setParam(FP_FLYING_SACK_MAX_WIN, 3);
    stage->setExternalWinMultiplier(2.f);
    stage->m_bFlyingSackDue = true;
    g_nSpinCount = 7;
    stage->dispFlyingSackLayer();

    FlyingSack* sack = stage->m_pFlyingSack;
    ASSERT_NE(sack, nullptr);
    EXPECT_DOUBLE_EQ(sack->getPotentialWin(), 600.0);
    EXPECT_FALSE(sack->isGem());
    EXPECT_TRUE(sack->isActive());
    EXPECT_EQ(sack->getParent(), stage);
    EXPECT_EQ(stage->getFlyingSack(), sack);
    EXPECT_FLOAT_EQ(sack->getPositionX(), Tools::getLeftMargin());
    EXPECT_EQ(g_nSpinsCountOnFlyingSack, 7);
    EXPECT_TRUE(stage->isFlyingSackDisplayed());
    EXPECT_TRUE(stage->isDuringSpin());
    EXPECT_EQ(stage->buttonsOff, 1);

    advanceSeconds(0.5);
    const double balance = g_rMyBalance;
    const int64_t gems = g_rMyGems;
    // Every coin flies 0.2 s: the 20th leaves at 1.9 s and arrives at 2.1 s.
    RandomSource::setScriptedSequence({4});
    catchSack(sack);
    EXPECT_TRUE(sack->isCollected());
    EXPECT_FALSE(sack->isActive());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 600.0);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);
    EXPECT_EQ(g_rMyGems, gems);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), 600.0);
    EXPECT_DOUBLE_EQ(stage->getSurpriseWinsOfSpin(), 600.0);
    EXPECT_EQ(postCount("BASESTAGE_FLYING_SACK_COLLECT_EVENT"), 1u);
    EXPECT_TRUE(logged("user collected flying sack, and won 600 Coins"));

    advanceSeconds(3.0);
    EXPECT_EQ(stage->m_pFlyingSack, sack) << "handed back 1.0 s after the last coin";
    advanceSeconds(0.2);
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    EXPECT_FALSE(stage->m_bFlyingSackDue);
    EXPECT_FALSE(stage->isFlyingSackDisplayed());
    EXPECT_EQ(stage->buttonsOn, 1);
    EXPECT_TRUE(logged("[FlyingSack] flying sack ended"));
    // The losing spin goes on 0.5 s after the sack has gone.
    EXPECT_EQ(stage->noWinContinuations, 0);
    advanceSeconds(0.6);
    EXPECT_EQ(stage->noWinContinuations, 1);
}

// One coin per whole unit of the prize, at least one and at most 20; only the last coin ends the sack, and
// it plays no coin sound.
TEST_F(FlyingSackTest, OnATeleportingSackMachineTheCoinSackJumpsAndHandsItsEndBack) {
    stage->m_sThemeTag = "new_orleans";
    prepareSpin(1.0, 100.0, true);
    stage->setParam(FP_FLYING_SACK_MIN_WIN, 2);
    stage->setParam(FP_FLYING_SACK_MAX_WIN, 2);
    stage->setExternalWinMultiplier(1.5f);
    stage->m_bFlyingSackDue = true;
    stage->dispFlyingSackLayer();
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    auto* sack = dynamic_cast<TeleportingSack*>(stage->getChildByTag(TeleportingSack::kTag));
    ASSERT_NE(sack, nullptr);
    EXPECT_TRUE(stage->isFlyingSackDisplayed());
    EXPECT_EQ(stage->buttonsOff, 1);
    // The first jump lands at 1 s with a prize of the flying sack's range: 2 x the total bet x the multiplier.
    advanceSeconds(1.5);
    EXPECT_LT(sack->getJumpsLeft(), TeleportingSack::kJumps - 1);
    EXPECT_DOUBLE_EQ(sack->getPotentialWin(), 300.0);
    stage->removeFlyingSackLayer();
    EXPECT_EQ(stage->getChildByTag(TeleportingSack::kTag), nullptr);
    EXPECT_EQ(stage->buttonsOn, 1);
    EXPECT_FALSE(stage->isFlyingSackDisplayed());

    // The gem sack stays the flying one there.
    FlyingSack* gemSack = openSack(40.0, true);
    ASSERT_NE(gemSack, nullptr);
    EXPECT_TRUE(gemSack->isGem());
    EXPECT_EQ(stage->getChildByTag(TeleportingSack::kTag), nullptr);
}

TEST_F(FlyingSackTest, TheCoinsFollowThePrizeAndTheLastOneEndsTheSack) {
    struct Case {
        double prize;
        size_t coins;
    };
    for (const Case& c : {Case{0.4, 1}, Case{57.0, 20}, Case{7.9, 7}}) {
        SCOPED_TRACE(c.prize);
        FlyingSack* sack = openSack(c.prize);
        ASSERT_NE(sack, nullptr);
        const size_t soundsBefore = coinSounds();
        RandomSource::setScriptedSequence({4});
        catchSack(sack);
        const float lastArrival = static_cast<float>(c.coins - 1) * 0.1f + 0.2f;
        advanceSeconds(lastArrival - 0.05f);
        EXPECT_NE(sack->getFlyingObject(), nullptr) << "the last coin is still flying";
        EXPECT_EQ(coinSounds() - soundsBefore, c.coins - 1);
        advanceSeconds(0.1);
        EXPECT_EQ(sack->getFlyingObject(), nullptr) << "ended by the last coin";
        EXPECT_EQ(coinSounds() - soundsBefore, c.coins - 1) << "the last coin is silent";
        advanceSeconds(1.0);
        EXPECT_EQ(stage->m_pFlyingSack, nullptr);
        RandomSource::clearScriptedSequence();
    }
}

// The sack's pictures, decoded ahead as the machine shows, take in the coins or gems its catch shoots at the
// balance: the catch decodes none in its frame.
TEST_F(FlyingSackTest, TheCatchShootsCoinsDecodedWithTheSack) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (bool gem : {false, true}) {
        SCOPED_TRACE(gem ? "gem sack" : "coin sack");
        textures->removeUnusedTextures();
        FlyingSack::preloadPictures(gem);
        textures->waitForAsyncLoads();
        advance();
        FlyingSack* sack = openSack(100.0, gem);
        ASSERT_NE(sack, nullptr);
        advance();
        const uint64_t decodes = textures->decodesInPlace();
        catchSack(sack);
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
        advanceSeconds(4.0);
    }
}

// The prize goes to the currency of the sack and the machine: gems for a gem sack, black diamonds (whole) on
// a machine that bets them, else coins; only a coin or black-diamond catch grows the win meter, posts the
// collect event and reports the catch.
TEST_F(FlyingSackTest, EachCurrencyIsPaidWhereItBelongs) {
    struct Case {
        const char* theme;
        bool gem;
        double prize;
        double coins;
        int64_t gems, blackDiamonds;
        double meter;
        size_t collectEvents;
    };
    const Case cases[] = {
        {"casino", false, 250.5, 250.5, 0, 0, 250.5, 1},
        {"winner", false, 57.9, 0.0, 0, 57, 57.9, 1},
        {"casino", true, 16.7, 0.0, 16, 0, 0.0, 0},
        {"winner", true, 16.7, 0.0, 16, 0, 0.0, 0},
    };
    size_t collectEvents = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + (c.gem ? " gem" : " coin"));
        g_sCurrentTheme = c.theme;
        FlyingSack* sack = openSack(c.prize, c.gem);
        ASSERT_NE(sack, nullptr);
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;
        catchSack(sack);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.coins);
        EXPECT_EQ(g_rMyGems, gems + c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds + c.blackDiamonds);
        EXPECT_EQ(AppSettings::getBlackDiamonds(), g_rMyBlackDiamonds);
        EXPECT_DOUBLE_EQ(stage->getLastWin(), c.meter);
        collectEvents += c.collectEvents;
        EXPECT_EQ(postCount("BASESTAGE_FLYING_SACK_COLLECT_EVENT"), collectEvents);
        advanceSeconds(4.0);
        EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    }
    EXPECT_EQ(reportedEvents("FLYING_SACK_COLLECTED", 2).size(), 2u) << "the gem sacks report nothing";
}

TEST_F(FlyingSackTest, TheCollectEventCarriesTheVisibleSymbolsAndTheReportTheBets) {
    prepareSpin(3.0, 150.0, true);
    stage->setParam(FP_FLYING_SACK_MIN_WIN, 4);
    stage->setParam(FP_FLYING_SACK_MAX_WIN, 4);
    stage->setExternalWinMultiplier(1.f);
    stage->m_bFlyingSackDue = true;
    stage->dispFlyingSackLayer();
    ASSERT_NE(stage->m_pFlyingSack, nullptr);

    std::string name;
    size_t symbolTypes = 0;
    qx::Node* observer = qx::Node::create();
    observer->retain();
    qx::NotificationCenter::getInstance()->addObserver(
        observer, "BASESTAGE_FLYING_SACK_COLLECT_EVENT", [&](qx::Ref* object) {
            auto* posted = dynamic_cast<qx::Dictionary*>(object);
            if (!posted) return;
            if (auto* text = dynamic_cast<qx::String*>(posted->objectForKey("notificationName")))
                name = text->getString();
            if (auto* symbols = dynamic_cast<qx::Dictionary*>(posted->objectForKey("symbolsCountDictionary")))
                symbolTypes = symbols->count();
        });
    catchSack(stage->m_pFlyingSack);
    qx::NotificationCenter::getInstance()->removeAllObservers(observer);
    observer->release();
    EXPECT_EQ(name, "BASESTAGE_FLYING_SACK_COLLECT_EVENT");
    EXPECT_GT(symbolTypes, 0u);

    const std::vector<std::string> reports = reportedEvents("FLYING_SACK_COLLECTED", 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("\"winAmount\":\"600.000000\""), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("\"currencyType\":\"coins\""), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("\"bet\":3"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("\"total_bet\":150"), std::string::npos) << reports[0];
}

// A catch acts once: two touches landing in the same frame, and a touch on the caught sack, pay, post and
// hand back nothing more; a touch beside the flying sack is swallowed and catches nothing.
TEST_F(FlyingSackTest, ACatchActsOnce) {
    FlyingSack* sack = openSack(500.0);
    ASSERT_NE(sack, nullptr);
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    tap(qx::Vec2(win.width * 0.5f, 20.f));
    EXPECT_FALSE(sack->isCollected()) << "a touch beside the sack";

    const double balance = g_rMyBalance;
    const qx::Vec2 at = sack->getFlyingObjectWorldPosition();
    touchBegan(at, 1);
    touchBegan(at, 2);
    advance();
    touchEnded(at, 1);
    touchEnded(at, 2);
    advance();
    tap(sack->getFlyingObjectWorldPosition(), 3);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 500.0);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), 500.0);
    EXPECT_EQ(postCount("BASESTAGE_FLYING_SACK_COLLECT_EVENT"), 1u);
    advanceSeconds(4.0);
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    EXPECT_EQ(logCount("[FlyingSack] flying sack ended"), 1u);
    EXPECT_EQ(reportedEvents("FLYING_SACK_COLLECTED", 1).size(), 1u);
}

// The prize is a double all the way to the label: a float would have shown 123,456,792.
TEST_F(FlyingSackTest, ALargePrizeShowsAndPaysToTheCoin) {
    FlyingSack* sack = openSack(123456789.0);
    ASSERT_NE(sack, nullptr);
    const double balance = g_rMyBalance;
    catchSack(sack);
    qx::LabelBMFont* label = winLabel(sack);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+123,456,789");
    EXPECT_EQ(g_rMyBalance, balance + 123456789.0);
    EXPECT_EQ(stage->getLastWin(), 123456789.0);
}

// "seenFlyingSack": until the first catch every sack dims the machine and shows the hint; a sack that flies
// off leaves the flag alone.
TEST_F(FlyingSackTest, TheHintShowsUntilTheFirstCatch) {
    AppSettings::setSeenFlyingSack(false);
    FlyingSack* sack = openSack(10.0);
    ASSERT_NE(sack, nullptr);
    EXPECT_NE(sack->getHint(), nullptr);
    EXPECT_NE(sack->getDimmingLayer(), nullptr);
    advanceSeconds(12.0);
    EXPECT_EQ(stage->m_pFlyingSack, nullptr) << "flown off";
    EXPECT_FALSE(AppSettings::getSeenFlyingSack());

    sack = openSack(10.0);
    ASSERT_NE(sack, nullptr);
    EXPECT_NE(sack->getHint(), nullptr);
    catchSack(sack);
    EXPECT_TRUE(AppSettings::getSeenFlyingSack());
    EXPECT_TRUE(qx::KeyValueStore::getInstance()->getBoolForKey("seenFlyingSack", false));
    advanceSeconds(4.0);

    sack = openSack(10.0);
    ASSERT_NE(sack, nullptr);
    EXPECT_EQ(sack->getHint(), nullptr);
    EXPECT_EQ(sack->getDimmingLayer(), nullptr);
}

// The flight waves from the right edge to past the left one, the first hop bulging up; off the screen
// the sack ends unpaid.
TEST_F(FlyingSackTest, TheFlightCrossesTheScreenAndAnUncaughtSackPaysNothing) {
    prepareSpin(10.0, 100.0, false);
    stage->m_bFlyingSackDue = true;
    stage->dispFlyingSackLayer();
    FlyingSack* sack = stage->m_pFlyingSack;
    ASSERT_NE(sack, nullptr);
    qx::Node* bag = sack->getFlyingObject();
    ASSERT_NE(bag, nullptr);
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    EXPECT_FLOAT_EQ(bag->getPositionX(), win.width + bag->getContentSize().width / 2.f);
    EXPECT_FLOAT_EQ(bag->getPositionY(), win.height / 2.f);
    advanceSeconds(0.5);
    EXPECT_GT(bag->getPositionY(), win.height / 2.f) << "the first hop bulges to the top";
    advanceSeconds(0.5);
    EXPECT_NEAR(bag->getPositionX(), win.width + bag->getContentSize().width / 2.f - 300.f, 1.f);
    advanceSeconds(0.5);
    EXPECT_LT(bag->getPositionY(), win.height / 2.f) << "the second to the bottom";

    const double balance = g_rMyBalance;
    advanceSeconds(12.0);
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    EXPECT_FALSE(stage->m_bFlyingSackDue);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_EQ(postCount("BASESTAGE_FLYING_SACK_COLLECT_EVENT"), 0u);
    EXPECT_EQ(stage->buttonsOn, 1);
}

// With the flying Santa on, the Santa replaces the money bag and the gem bag, except on "dragon_match".
TEST_F(FlyingSackTest, TheSantaFliesInsteadOfTheBagWhenTheServerWantsIt) {
    // The feature's skeleton where the feature's package puts it (downloaded under the writable folder, or
    // in the app package).
    qx::FileUtils::getInstance()->addSearchPath(writablePath() + "pkg/", true);
    for (const std::string& file : {Tools::jsonNameByFeatureWithFeature("flying_santa", "christmas_2018"),
                                    Tools::atlasNameByFeatureWithFeature("flying_santa", "christmas_2018")}) {
        const bool downloaded = file.compare(0, writablePath().size(), writablePath()) == 0;
        writeFile(downloaded ? file.substr(writablePath().size()) : "pkg/" + file, "placeholder");
    }
    struct Case {
        const char* theme;
        bool feature, santa, gem;
        bool expectSanta;
    };
    const Case cases[] = {
        {"casino", true, true, false, true},        {"casino", true, true, true, true},
        {"casino", false, true, false, false},      {"casino", true, false, false, false},
        {"dragon_match", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + (c.feature ? " feature" : "") + (c.santa ? " santa" : ""));
        g_sCurrentTheme = c.theme;
        setChristmas(c.feature, c.santa);
        FlyingSack* sack = openSack(10.0, c.gem);
        ASSERT_NE(sack, nullptr);
        EXPECT_EQ(sack->isSantaVariant(), c.expectSanta);
        EXPECT_EQ(dynamic_cast<qx::SkeletonAnimation*>(sack->getFlyingObject()) != nullptr, c.expectSanta);
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        catchSack(sack);
        EXPECT_TRUE(sack->isCollected());
        EXPECT_EQ(g_rMyBalance + static_cast<double>(g_rMyGems), balance + static_cast<double>(gems) + 10.0);
        advanceSeconds(4.0);
        ASSERT_EQ(stage->m_pFlyingSack, nullptr);
    }
}

TEST_F(FlyingSackTest, SackWaitsWhileFreeSpinsRun) {
    prepareSpin(10.0, 100.0, false);
    stage->m_bFlyingSackDue = true;
    stage->m_bRemainFreeSpinLayerShown = true;
    g_nSpinCount = 4;
    stage->dispFlyingSackLayer();
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    EXPECT_TRUE(stage->m_bFlyingSackDue);
    EXPECT_FALSE(stage->isFlyingSackDisplayed());
    EXPECT_EQ(g_nSpinsCountOnFlyingSack, 0);
    EXPECT_EQ(stage->buttonsOff, 0);

    stage->m_bRemainFreeSpinLayerShown = false;
    stage->dispFlyingSackLayer();
    EXPECT_NE(stage->m_pFlyingSack, nullptr);
    EXPECT_EQ(g_nSpinsCountOnFlyingSack, 4);
}

TEST_F(FlyingSackTest, DiamondPaysAndLeavesTheButtonsAlone) {
    struct Case {
        bool gem;
        int minWin, maxWin, multiplier;
        uint32_t draw;
        double prize;
    };
    // Bet 3, total bet 50, external multiplier 1.5: a diamond's factor runs from min to max inclusive.
    const Case cases[] = {
        {false, 2, 4, 0, 0, 150.0},  // 2 x 50 x 1.5
        {false, 2, 4, 0, 2, 300.0},  // 4 x 50 x 1.5
        {false, 2, 4, 0, 3, 150.0},  // 3 mod 3 = 0: back to min
        {false, 5, 1, 0, 7, 375.0},  // a range that is upside down pays its min
        {true, 0, 0, 4, 0, 18.0},    // gem: 4 x bet 3 x 1.5
    };
    stage->setExternalWinMultiplier(1.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        prepareSpin(3.0, 50.0, true);
        stage->setParam(FP_FLYING_DIAMOND_MIN_WIN, c.minWin);
        stage->setParam(FP_FLYING_DIAMOND_MAX_WIN, c.maxWin);
        stage->setParam(FP_FLYING_GEM_MULTIPLIER, c.multiplier);
        RandomSource::setScriptedSequence({c.draw});
        stage->m_bFlyingDiamondDue = true;
        stage->m_bFlyingGem = c.gem;
        stage->dispFlyingDiamondLayer();
        FlyingDiamond* diamond = stage->flyingDiamond();
        ASSERT_NE(diamond, nullptr);
        EXPECT_DOUBLE_EQ(diamond->getPotentialWin(), c.prize);

        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        tap(diamond->getItemWorldPosition());
        if (c.gem) {
            EXPECT_EQ(g_rMyGems, gems + static_cast<int64_t>(c.prize));
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
        } else {
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.prize);
            EXPECT_EQ(g_rMyGems, gems);
        }
        // The last coin lands within 1.9 + 1 s, the stage takes the diamond back 1 s later.
        advanceSeconds(4.0);
        EXPECT_EQ(stage->m_pFlyingDiamond, nullptr);
        EXPECT_FALSE(stage->m_bFlyingDiamondDue);
        EXPECT_FALSE(stage->m_bFlyingGem);
        EXPECT_FALSE(stage->isFlyingDiamondDisplayed());
    }
    EXPECT_EQ(postCount("BASESTAGE_FLYING_DIAMOND_COLLECT_EVENT"), 4u) << "a gem diamond posts nothing";
    EXPECT_EQ(stage->buttonsOff, 0);
    EXPECT_EQ(stage->buttonsOn, 0);
}

// Above 2^24 a float has no room for every whole coin: 50331651 would have become 50331652, 16777217 gems
// 16777216.
TEST_F(FlyingSackTest, PrizesBeyondAFloatArePaidToTheCoin) {
    struct Case {
        const char* name;
        bool diamond;
        bool gem;
        double bet, totalBet;
        double prize;
    };
    const Case cases[] = {
        {"coin sack", false, false, 1.0, 50331651.0, 50331651.0},
        {"gem sack", false, true, 16777217.0, 1.0, 16777217.0},
        {"coin diamond", true, false, 1.0, 50331651.0, 50331651.0},
        {"gem", true, true, 16777217.0, 1.0, 16777217.0},
    };
    stage->setParam(FP_FLYING_SACK_MIN_WIN, 1);
    stage->setParam(FP_FLYING_SACK_MAX_WIN, 1);
    stage->setParam(FP_FLYING_GEM_SACK_MULTIPLIER, 1);
    stage->setParam(FP_FLYING_DIAMOND_MIN_WIN, 1);
    stage->setParam(FP_FLYING_DIAMOND_MAX_WIN, 1);
    stage->setParam(FP_FLYING_GEM_MULTIPLIER, 1);
    stage->setExternalWinMultiplier(1.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSpin(c.bet, c.totalBet, true);
        double prize = 0.0;
        qx::Vec2 at;
        if (c.diamond) {
            stage->m_bFlyingDiamondDue = true;
            stage->m_bFlyingGem = c.gem;
            stage->dispFlyingDiamondLayer();
            ASSERT_NE(stage->m_pFlyingDiamond, nullptr);
            prize = stage->flyingDiamond()->getPotentialWin();
            at = stage->flyingDiamond()->getItemWorldPosition();
        } else {
            stage->m_bFlyingSackDue = true;
            stage->m_bFlyingGemSack = c.gem;
            stage->dispFlyingSackLayer();
            ASSERT_NE(stage->m_pFlyingSack, nullptr);
            prize = stage->m_pFlyingSack->getPotentialWin();
            at = stage->m_pFlyingSack->getFlyingObjectWorldPosition();
        }
        EXPECT_EQ(prize, c.prize);
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        tap(at);
        if (c.gem) {
            EXPECT_EQ(g_rMyGems, gems + static_cast<int64_t>(c.prize));
            EXPECT_EQ(AppSettings::getGems(), g_rMyGems);
        } else {
            EXPECT_EQ(g_rMyBalance, balance + c.prize);
            EXPECT_EQ(AppSettings::getBalance(), g_rMyBalance);
            EXPECT_EQ(stage->getLastWin(), c.prize) << "the win meter";
        }
        advanceSeconds(4.0);
        if (c.diamond) {
            ASSERT_EQ(stage->m_pFlyingDiamond, nullptr);
        } else {
            ASSERT_EQ(stage->m_pFlyingSack, nullptr);
        }
    }
}

}  // namespace

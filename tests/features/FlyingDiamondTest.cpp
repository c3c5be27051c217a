// The flying diamond: the coins a catch sends (7.9 gives 7, 150 gives 20), the zig-zag flight and its end,
// where each currency is paid on a reel stage and what is posted and reported, the taps it claims, the
// first-catch hint, and a responder that is paid nothing by the diamond and asked to close once.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "features/FlyingDiamond.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/FlyingObjectResponder.h"
#include "stage/SurpriseStage.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using stagetest::SurpriseTest;

// Pays nothing and keeps the diamond: whatever it is asked, it is asked once.
struct DiamondResponder : public qx::Ref, public FlyingObjectResponder {
    double getBet() override { return 12.9; }
    double getTotalBet() override { return 250.0; }
    void closed() { ++closes; }
    void collected(qx::Node* node, void* data) {
        EXPECT_EQ(node, nullptr);
        auto* text = static_cast<qx::String*>(data);
        prizes.push_back(text ? text->getCString() : "-");
    }
    int closes = 0;
    std::vector<std::string> prizes;
};

class FlyingDiamondTest : public SurpriseTest {
protected:
    void TearDown() override {
        g_sCurrentTheme = "casino";
        SurpriseTest::TearDown();
    }
    // A diamond of the stage worth exactly `prize` (factor 1, no multiplier).
    FlyingDiamond* openDiamond(double prize, bool gem = false) {
        stage->m_dBet = gem ? prize : 3.0;
        stage->m_dTotalBet = prize;
        stage->m_bWinningSpin = true;
        stage->m_dLastWin = 0.0;
        stage->setParam(FP_FLYING_DIAMOND_MIN_WIN, 1);
        stage->setParam(FP_FLYING_DIAMOND_MAX_WIN, 1);
        stage->setParam(FP_FLYING_GEM_MULTIPLIER, 1);
        stage->setExternalWinMultiplier(1.f);
        stage->m_bFlyingDiamondDue = true;
        stage->m_bFlyingGem = gem;
        stage->dispFlyingDiamondLayer();
        return stage->flyingDiamond();
    }
    // The coins on their way: the layer's children at the coins' z order.
    static int flyingCoins(FlyingDiamond* diamond) {
        int coins = 0;
        for (qx::Node* child : diamond->getChildren()) coins += child->getZOrder() == 9;
        return coins;
    }
};

TEST_F(FlyingDiamondTest, ACatchSendsTheWholePrizeInCoinsUpToTwenty) {
    struct Case {
        double prize;
        int coins;
    };
    // Below one whole coin one still flies: its arrival is what ends the diamond.
    const Case cases[] = {{7.9, 7}, {150.0, 20}, {20.0, 20}, {21.0, 20}, {1.0, 1}, {0.4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prize);
        FlyingDiamond* diamond = openDiamond(c.prize);
        ASSERT_NE(diamond, nullptr);
        tap(diamond->getItemWorldPosition());
        ASSERT_TRUE(diamond->isCollected());
        EXPECT_FALSE(diamond->isActive());
        EXPECT_EQ(flyingCoins(diamond), c.coins);
        advanceSeconds(4.0);
        EXPECT_EQ(stage->m_pFlyingDiamond, nullptr);
    }
    // Not full: one coin.
    FlyingDiamond* diamond = openDiamond(150.0);
    ASSERT_NE(diamond, nullptr);
    diamond->getDiamondPrizeWithFullAnimation(false);
    EXPECT_EQ(flyingCoins(diamond), 1);
}

// A diamond 100 wide enters at the window's right edge plus half its width and flies 300 a segment until it
// is wholly past the left edge: 1136 wide (margin 88), five segments end at -314 on the screen after
// 6.25 s; 1664 wide (margin 352), six end at -86 after 7.5 s. Each segment bulges the other way.
TEST_F(FlyingDiamondTest, TheFlightZigZagsPastTheLeftEdgeAndAMissPaysNothing) {
    struct Case {
        float frameWidth;  // the device's, 640 high
        float width;
        int segments;
        float endX;
    };
    const Case cases[] = {{960.f, 1136.f, 5, -314.f}, {1664.f, 1664.f, 6, -86.f}};
    const qx::Size frame = qx::Director::getInstance()->getWinSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        setFrame(c.frameWidth, 640.f);
        ASSERT_FLOAT_EQ(qx::Director::getInstance()->getWinSize().width, c.width);
        FlyingDiamond* diamond = openDiamond(40.0);
        ASSERT_NE(diamond, nullptr);
        qx::Sprite* item = diamond->getItem();
        item->setContentSize(qx::Size(100.f, 100.f));
        diamond->startMoving();
        EXPECT_EQ(diamond->getFlightSegments(), c.segments);
        EXPECT_FLOAT_EQ(diamond->getItemWorldPosition().x, c.width + 50.f);
        EXPECT_FLOAT_EQ(item->getPositionY(), 320.f);
        advanceSeconds(0.6);
        EXPECT_GT(item->getPositionY(), 320.f) << "the first segment swings up";
        advanceSeconds(0.65);
        EXPECT_NEAR(diamond->getItemWorldPosition().x, c.width + 50.f - 300.f, 1.f);
        advanceSeconds(0.6);
        EXPECT_LT(item->getPositionY(), 320.f) << "the second down";
        const double balance = g_rMyBalance;
        // Frame by frame to the end: where the diamond was last seen, and when it ended.
        double seconds = 1.85;
        float lastX = 0.f;
        while (!diamond->isEnded() && seconds < 20.0) {
            lastX = diamond->getItemWorldPosition().x;
            advance();
            seconds += kFrame;
        }
        EXPECT_NEAR(seconds, 1.25 * c.segments, 2.0 * kFrame);
        EXPECT_NEAR(lastX, c.endX, 5.f);
        advanceSeconds(1.0);
        EXPECT_EQ(stage->m_pFlyingDiamond, nullptr);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    }
    EXPECT_EQ(postCount(FlyingDiamond::kCollectEvent), 0u);
    setFrame(frame.width, frame.height);
}

TEST_F(FlyingDiamondTest, EachCurrencyIsPaidWhereItBelongsAndOnlyCoinDiamondsTell) {
    struct Case {
        const char* theme;
        bool gem;
        double prize;
        double coins;
        int64_t gems, blackDiamonds;
        double meter;
        size_t posts;
    };
    const Case cases[] = {
        {"casino", false, 250.5, 250.5, 0, 0, 250.5, 1},
        {"winner", false, 57.9, 0.0, 0, 57, 57.9, 1},
        {"casino", true, 16.7, 0.0, 16, 0, 0.0, 0},
    };
    size_t posts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + (c.gem ? " gem" : " coin"));
        g_sCurrentTheme = c.theme;
        FlyingDiamond* diamond = openDiamond(c.prize, c.gem);
        ASSERT_NE(diamond, nullptr);
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;
        tap(diamond->getItemWorldPosition());
        tap(diamond->getItemWorldPosition());
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.coins);
        EXPECT_EQ(g_rMyGems, gems + c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds + c.blackDiamonds);
        EXPECT_EQ(AppSettings::getGems(), g_rMyGems);
        EXPECT_EQ(AppSettings::getBlackDiamonds(), g_rMyBlackDiamonds);
        EXPECT_DOUBLE_EQ(stage->getLastWin(), c.meter);
        posts += c.posts;
        EXPECT_EQ(postCount(FlyingDiamond::kCollectEvent), posts);
        advanceSeconds(4.0);
        EXPECT_EQ(stage->m_pFlyingDiamond, nullptr);
    }
    const std::vector<std::string> reports = reportedEvents("FLYING_DIAMOND_COLLECTED", 2);
    ASSERT_EQ(reports.size(), 2u) << "the gem diamond reports nothing";
    EXPECT_NE(reports[1].find("\"currencyType\":\"coins\""), std::string::npos) << reports[1];
    EXPECT_NE(reports[1].find("\"total_bet\":57"), std::string::npos) << reports[1];
}

TEST_F(FlyingDiamondTest, ATapOffTheDiamondIsClaimedAndDoesNothing) {
    FlyingDiamond* diamond = openDiamond(40.0);
    ASSERT_NE(diamond, nullptr);
    const double balance = g_rMyBalance;
    const qx::Vec2 at = diamond->getItemWorldPosition();
    EXPECT_TRUE(diamond->ccTouchBegan(nullptr, nullptr));
    tap(qx::Vec2(at.x - 400.f, at.y));
    EXPECT_FALSE(diamond->isCollected());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
}

TEST_F(FlyingDiamondTest, TheHintComesUntilTheFirstCatch) {
    AppSettings::setSeenFlyingDiamond(false);
    FlyingDiamond* diamond = openDiamond(10.0);
    ASSERT_NE(diamond, nullptr);
    EXPECT_NE(diamond->getHint(), nullptr);
    EXPECT_NE(diamond->getBackdrop(), nullptr);
    advanceSeconds(12.0);
    EXPECT_EQ(stage->m_pFlyingDiamond, nullptr) << "flown off";
    EXPECT_FALSE(AppSettings::getSeenFlyingDiamond()) << "a miss leaves it unset";

    diamond = openDiamond(10.0);
    ASSERT_NE(diamond, nullptr);
    EXPECT_NE(diamond->getHint(), nullptr);
    tap(diamond->getItemWorldPosition());
    EXPECT_TRUE(AppSettings::getSeenFlyingDiamond());
    advanceSeconds(4.0);

    diamond = openDiamond(10.0);
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->getHint(), nullptr);
    EXPECT_EQ(diamond->getBackdrop(), nullptr);
}

// The diamond comes in the frame of the spin's start that draws it: the machine's first spin has the diamond's
// and the gem's pictures decoded on the workers, held while the machine is open, so a diamond, gem or not, decodes
// none of them in its frame, the first or a later one.
TEST_F(FlyingDiamondTest, TheFirstSpinDecodesTheDiamondsPicturesForEveryDiamond) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (bool gem : {false, true}) {
        SCOPED_TRACE(gem ? "gem" : "diamond");
        AppSettings::setSeenFlyingDiamond(false);
        stage->setParam(FP_FLYING_DIAMOND_PROBABILITY, 1);
        stage->setParam(FP_SPINS_WITHOUT_FLYING_DIAMOND, 0);
        stage->m_bFlyingDiamondDue = false;
        stage->m_bFlyingDiamondDisplayed = false;
        ++g_nSpinCount;  // a spin after the last diamond's
        stage->processFlyingDiamond();
        ASSERT_TRUE(stage->m_bFlyingDiamondDue);
        cache->waitForAsyncLoads();
        advance();
        cache->removeUnusedTextures();
        const uint64_t decodes = cache->decodesInPlace();
        FlyingDiamond* diamond = openDiamond(10.0, gem);
        ASSERT_NE(diamond, nullptr);
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        EXPECT_EQ(qxtest::undeclaredPictures(diamond, FlyingDiamond::pictures(gem)), std::vector<std::string>());
        advanceSeconds(12.0);
        ASSERT_EQ(stage->m_pFlyingDiamond, nullptr) << "flown off";
    }
}

// A diamond rolled by the machine's first spin comes in that spin's own frame: the machine's showing has its
// pictures decoded on the workers and held, so that frame decodes none of them.
TEST_F(FlyingDiamondTest, TheMachinesShowingDecodesTheDiamondForItsFirstSpin) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    stage->preloadSpinEndPictures();
    cache->waitForAsyncLoads();
    advance();
    cache->removeUnusedTextures();
    AppSettings::setSeenFlyingDiamond(false);
    stage->setParam(FP_FLYING_DIAMOND_PROBABILITY, 1);
    stage->setParam(FP_SPINS_WITHOUT_FLYING_DIAMOND, 0);
    ++g_nSpinCount;
    const uint64_t decodes = cache->decodesInPlace();
    stage->processFlyingDiamond();
    ASSERT_TRUE(stage->m_bFlyingDiamondDue);
    FlyingDiamond* diamond = openDiamond(10.0, false);
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    advanceSeconds(12.0);
}

// The responder pays; the diamond hands it the prize once and asks it to close once, even when the
// responder leaves the diamond where it is.
TEST_F(FlyingDiamondTest, AResponderIsPaidNothingAndAskedToCloseOnce) {
    auto* responder = new DiamondResponder();
    for (bool caught : {true, false}) {
        SCOPED_TRACE(caught ? "caught" : "missed");
        responder->closes = 0;
        responder->prizes.clear();
        FlyingDiamond* diamond = FlyingDiamond::createWithResponder(
            responder, callfunc_selector(DiamondResponder::closed), callfuncND_selector(DiamondResponder::collected),
            qx::Vec2(200.f, 600.f), false);
        ASSERT_NE(diamond, nullptr);
        diamond->setPositionX(Tools::getLeftMargin());
        diamond->setPotentialWin(1234.5);
        stage->addChild(diamond, 15);
        EXPECT_EQ(diamond->getTargetPoint().x, 200.f - Tools::getLeftMargin());
        const double balance = g_rMyBalance;
        if (caught) tap(diamond->getItemWorldPosition());
        advanceSeconds(12.0);
        EXPECT_EQ(responder->closes, 1);
        EXPECT_EQ(diamond->getCloseCalls(), 1);
        EXPECT_NE(diamond->getParent(), nullptr) << "the responder kept it";
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
        if (caught) {
            EXPECT_EQ(responder->prizes, std::vector<std::string>{"1234.500000"});
        } else {
            EXPECT_TRUE(responder->prizes.empty());
        }
        diamond->removeFromParentAndCleanup(true);
    }
    const std::vector<std::string> reports = reportedEvents("FLYING_DIAMOND_COLLECTED", 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("\"bet\":12"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("\"total_bet\":250"), std::string::npos) << reports[0];
    responder->release();
}

}  // namespace

// The hourly wheel in the lobby: one idle loop however often it is started, the rebuild when a boost is
// activated, deactivated or counted out on the wheel (and what the next collect pays then), and the dark
// segments uncovered again after a rebuild.

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "labels/LabelBMFont.h"
#include "lobby/CollectFixture.h"
#include "menus/MenuItemImage.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"

namespace {

using lobbytest::CollectFixture;

class HourlyWheelTest : public CollectFixture {};

TEST_F(HourlyWheelTest, StartingTheIdleLoopTwiceLeavesOneLoop) {
    StageSelectLayer* lobby = openWithCountdown(0);
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->isHourlyCollectWheelRunning());
    const size_t actions = lobby->getNumberOfRunningActions();
    lobby->rotateHourlyCollectWheel();
    lobby->rotateHourlyCollectWheel();
    EXPECT_EQ(lobby->getNumberOfRunningActions(), actions);
    lobby->stopHourlyCollectWheel();
    EXPECT_FALSE(lobby->isHourlyCollectWheelRunning());
    EXPECT_EQ(lobby->getNumberOfRunningActions(), actions - 1);
}

TEST_F(HourlyWheelTest, CountingStopsTheIdleLoop) {
    StageSelectLayer* lobby = openWithCountdown(0);
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(3.0);
    ASSERT_TRUE(lobby->isHourlyCollectWheelRunning());
    press();
    advanceSeconds(3.0);
    EXPECT_FALSE(lobby->isHourlyCollectWheelRunning()) << "the countdown runs again";
}

TEST_F(HourlyWheelTest, BoostRebuildsTheWheelAndMultipliesTheCollect) {
    StageSelectLayer* lobby = openWithCountdown(0);
    ASSERT_NE(lobby, nullptr);
    HourlyCollectLayer* plain = lobby->getHourlyCollectLayer();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->getIsBoosted());
    EXPECT_EQ(plain->getMultiplier(), 1);
    // The count of builds tells a rebuild: a freed wheel's address may well come back for the new one.
    const int builds = lobby->getHourlyCollectLayerBuilds();

    HourlyCollectBundleBoost* boost = buyBoost(3, 600);
    HourlyCollectLayer* boosted = lobby->getHourlyCollectLayer();
    ASSERT_NE(boosted, nullptr);
    EXPECT_EQ(lobby->getHourlyCollectLayerBuilds(), builds + 1) << "rebuilt";
    EXPECT_TRUE(boosted->getIsBoosted());
    EXPECT_EQ(boosted->getMultiplier(), 3);
    EXPECT_EQ(boosted->getRemaining(), 600);
    ASSERT_NE(boosted->getMultiplierLabel(), nullptr);
    EXPECT_EQ(boosted->getMultiplierLabel()->getString(), "X3");
    EXPECT_TRUE(lobby->isHourlyCollectWheelRunning());

    boost->deactivate();
    HourlyCollectLayer* again = lobby->getHourlyCollectLayer();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(lobby->getHourlyCollectLayerBuilds(), builds + 2) << "rebuilt again";
    EXPECT_FALSE(again->getIsBoosted());
    EXPECT_EQ(again->getMultiplier(), 1);
    const double before = g_rMyBalance;
    press();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0) << "the base amount once the boost is over";
}

TEST_F(HourlyWheelTest, BoostCountedOutOnTheWheelFallsBackToThePlainWheel) {
    buyBoost(2, 3);
    StageSelectLayer* lobby = openWithCountdown(0);
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->getHourlyCollectLayer()->getIsBoosted());
    EXPECT_EQ(lobby->getHourlyCollectLayer()->getMultiplier(), 2);
    const int builds = lobby->getHourlyCollectLayerBuilds();
    advanceSeconds(4.0);
    ASSERT_NE(lobby->getHourlyCollectLayer(), nullptr);
    EXPECT_FALSE(g_fIsHourlyCollectBoosted);
    EXPECT_FALSE(lobby->getHourlyCollectLayer()->getIsBoosted());
    advanceSeconds(3.0);
    EXPECT_EQ(lobby->getHourlyCollectLayerBuilds(), builds + 1) << "the countdown ends once";
    const double before = g_rMyBalance;
    press();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0);
}

// A boost whose time is already up when the lobby builds its wheel: the boosted wheel is built whole, and the
// next tick of its countdown rebuilds it once in the normal look, whose button the lobby then holds.
TEST_F(HourlyWheelTest, BoostAlreadyOverWhenTheLobbyOpensEndsOnTheWheelsFirstTick) {
    buyBoost(2, 0);
    StageSelectLayer* lobby = openWithCountdown(0);
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->getHourlyCollectLayer(), nullptr);
    EXPECT_EQ(lobby->getHourlyCollectLayerBuilds(), 1);
    EXPECT_TRUE(lobby->getHourlyCollectLayer()->getIsBoosted());
    EXPECT_EQ(lobby->getCollectButton(),
              static_cast<qx::MenuItem*>(lobby->getHourlyCollectLayer()->getBtnCollection()));
    advanceSeconds(1.0);
    EXPECT_EQ(lobby->getHourlyCollectLayerBuilds(), 2);
    EXPECT_FALSE(g_fIsHourlyCollectBoosted);
    ASSERT_NE(lobby->getHourlyCollectLayer(), nullptr);
    EXPECT_FALSE(lobby->getHourlyCollectLayer()->getIsBoosted());
    EXPECT_EQ(lobby->getCollectButton(),
              static_cast<qx::MenuItem*>(lobby->getHourlyCollectLayer()->getBtnCollection()));
    advanceSeconds(3.0);
    EXPECT_EQ(lobby->getHourlyCollectLayerBuilds(), 2);
    const double before = g_rMyBalance;
    press();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0);
}

// The collect's coins and the boosted wheel's arrows come seconds after the lobby's build, the arrows again every
// 7.5 s after the last has gone: they are decoded on the workers as the lobby opens and as the wheel is built
// again, and an arrow keeps its picture for the next, so none decodes them in its frame once the texture
// cache's bound has dropped what no node holds.
TEST_F(HourlyWheelTest, TheCollectsCoinsAndTheBoostedArrowsAreDecodedAhead) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const bool boostedAsItOpens : {true, false}) {
        SCOPED_TRACE(boostedAsItOpens ? "boosted as the lobby opens" : "the wheel built again while it is up");
        BundleBoostsService::sharedService()->removeAllBoosts();
        g_fIsHourlyCollectBoosted = false;
        if (boostedAsItOpens) buyBoost(3, 600);
        StageSelectLayer* lobby = openWithCountdown(0);
        ASSERT_NE(lobby, nullptr);
        if (!boostedAsItOpens) buyBoost(3, 600);
        HourlyCollectLayer* wheel = lobby->getHourlyCollectLayer();
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(wheel->getIsBoosted());
        lobby->stopHourlyCollectWheel();
        for (int arrow = 0; arrow < 2; ++arrow) {
            dropPicturesNoNodeHolds();
            const uint64_t decodes = textures->decodesInPlace();
            wheel->addArrowOnce();
            EXPECT_EQ(textures->decodesInPlace(), decodes)
                << "arrow " << arrow << ", the last: " << textures->lastDecodedInPlace();
            advanceSeconds(4.0);  // risen and gone
        }
        dropPicturesNoNodeHolds();
        const uint64_t decodes = textures->decodesInPlace();
        press();
        EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
        closeLobby();
        advance();
    }
}

TEST_F(HourlyWheelTest, UncoveredSegmentsStayUncoveredAfterARebuild) {
    AppSettings::setSuperSpinCount(3);
    StageSelectLayer* lobby = openWithCountdown(100);
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(0.6);
    auto opacities = [&] {
        std::vector<int> values;
        for (int i = 0; i < HourlyCollectLayer::kDarkSegmentCount; ++i) {
            qx::Sprite* segment = lobby->getHourlyCollectLayer()->getDarkLayerAt(i);
            values.push_back(segment ? segment->getOpacity() : -1);
        }
        return values;
    };
    const std::vector<int> expected = {0, 0, 0, 255, 255};
    EXPECT_EQ(opacities(), expected);
    qx::NotificationCenter::getInstance()->postNotification(HourlyCollectLayer::kRefreshEvent);
    advanceSeconds(0.6);
    EXPECT_EQ(opacities(), expected);
}

}  // namespace

namespace {

// The lobby is laid out on its 960-point content area, centred in the window: the wheel stands a little right
// of that area's centre, by what the lobby's 47-point shift to the left takes back, so it sits at the window's
// centre.
TEST_F(HourlyWheelTest, WheelSitsAtTheContentAreasCentreInTheWindow) {
    StageSelectLayer* lobby = openWithCountdown(0);
    ASSERT_NE(lobby, nullptr);
    HourlyCollectLayer* layer = lobby->getHourlyCollectLayer();
    ASSERT_NE(layer, nullptr);
    qx::Sprite* wheel = layer->getWheel();
    ASSERT_NE(wheel, nullptr);
    const float windowCentre = qx::Director::getInstance()->getWinSize().width * 0.5f;
    const qx::Vec2 onScreen = wheel->getParent()->convertToWorldSpace(wheel->getPosition());
    EXPECT_NEAR(onScreen.x, windowCentre, 0.5f);
}

}  // namespace

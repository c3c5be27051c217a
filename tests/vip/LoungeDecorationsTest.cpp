// The lounge's ornaments: the rotating mini jackpot's on the tile of the server's machine, once, and how
// its coins loop and its trails follow them; the rotating Santa's parts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/NotificationCenter.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/RotatingEventsService.h"
#include "vip/ComponentRotatingJackpot.h"
#include "vip/ComponentRotatingSanta.h"
#include "vip/ComponentUIStagesManager.h"
#include "vip/LoungeFixture.h"

namespace {

class LoungeDecorationsTest : public viptest::LoungeFixture {
protected:
    void TearDown() override {
        RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot("", 0.0);
        viptest::LoungeFixture::TearDown();
    }
    static void serverPicks(const std::string& tag) {
        RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot(tag, 0.1);
        qx::NotificationCenter::getInstance()->postNotification(VipLounge::kRotatingEventsEvent);
    }
    // The ornaments on the lounge's tiles.
    static int ornaments(VipLounge* lounge, qx::Node** on = nullptr) {
        int count = 0;
        for (int index = 0; index < AppSettings::getStageTagsVipCount(); ++index) {
            qx::Node* tile = lounge->getStagesManager()->getMenuItemByThemeTag(AppSettings::getStageTag(index, 0));
            if (!tile) continue;
            for (qx::Node* child : tile->getChildren()) {
                if (dynamic_cast<ComponentRotatingJackpot*>(child)) {
                    ++count;
                    if (on) *on = tile;
                }
            }
        }
        return count;
    }
    // A stand-alone ornament on the running scene.
    ComponentRotatingJackpot* ornamentAt(const qx::Vec2& center) {
        ComponentRotatingJackpot* ornament = ComponentRotatingJackpot::createWithCenterPosition(center);
        if (!ornament) return nullptr;
        runScene()->addChild(ornament);
        ornament->release();
        return ornament;
    }
    static qx::Vec2 world(qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
};

TEST_F(LoungeDecorationsTest, TheJackpotOrnamentGoesOnceOnTheTileOfTheServersMachine) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    EXPECT_EQ(ornaments(lounge), 0) << "no machine picked yet";
    const struct {
        const char* tag;
        int placed;
    } picks[] = {
        {"", 0},
        {"romance_of_three_kingdoms", 0},  // a machine that never carries the jackpot
        {"dragons", 0},                    // no tile of the lounge
        {"peking_opera", 1},
        {"kitties", 1},  // placed once per lounge: a later pick moves nothing
        {"peking_opera", 1},
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.tag);
        serverPicks(pick.tag);
        EXPECT_EQ(ornaments(lounge), pick.placed);
    }
    qx::Node* tile = nullptr;
    ornaments(lounge, &tile);
    ASSERT_EQ(tile, lounge->getStagesManager()->getMenuItemByThemeTag("peking_opera"));
    ComponentRotatingJackpot* ornament = lounge->getRotatingJackpot();
    ASSERT_NE(ornament, nullptr);
    EXPECT_EQ(ornament->getParent(), tile);
    EXPECT_EQ(ornament->getZOrder(), 1);
    EXPECT_EQ(ornament->getReferenceCount(), 1u) << "the tile's only";
    // Centred on the tile's top edge: the banner sits on that point.
    const qx::Size size = tile->getContentSize();
    ASSERT_NE(ornament->getBanner(), nullptr);
    EXPECT_EQ(ornament->getBanner()->getPosition(), qx::Vec2(size.width * 0.5f, size.height));
}

TEST_F(LoungeDecorationsTest, APickKnownBeforeTheLoungeOpensIsPlacedAtOnce) {
    RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot("vegas_victory", 0.1);
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    qx::Node* tile = nullptr;
    EXPECT_EQ(ornaments(lounge, &tile), 1);
    EXPECT_EQ(tile, lounge->getStagesManager()->getMenuItemByThemeTag("vegas_victory"));
}

// Each coin loops out by its reach (coin 3 to the left) and back over its own period, so they drift out of
// step; a trail stays where its coin is on screen while the coins' node turns.
TEST_F(LoungeDecorationsTest, TheCoinsLoopOnTheirOwnPeriodsAndTheTrailsFollowThem) {
    const struct {
        int coin;
        double period;
        float reach;
    } coins[] = {{0, 1.0, 1.5f}, {1, 0.9, 0.5f}, {2, 1.1, -1.5f}};
    for (const auto& c : coins) {
        SCOPED_TRACE(c.coin);
        ComponentRotatingJackpot* ornament = ornamentAt(qx::Vec2(300.f, 200.f));
        ASSERT_NE(ornament, nullptr);
        qx::Sprite* coin = ornament->getCoin(c.coin);
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->getParent(), ornament->getRevolvingNode());
        const qx::Vec2 start = coin->getPosition();
        const qx::Size size = coin->getContentSize();
        // A frame past each end (an action's first frame starts it): across, the loop stands still at its
        // ends; up and down it moves fast there, so a frame's move is allowed.
        advanceSeconds(c.period / 2.0 + kFrame);
        EXPECT_NEAR(coin->getPositionX(), start.x + 1.5f * size.width * c.reach, 1.f);
        EXPECT_NEAR(coin->getPositionY(), start.y + size.height, 7.f);
        advanceSeconds(c.period / 2.0);
        EXPECT_NEAR(coin->getPositionX(), start.x, 1.f);
        EXPECT_NEAR(coin->getPositionY(), start.y, 7.f);
        ornament->removeFromParentAndCleanup(true);
    }

    ComponentRotatingJackpot* ornament = ornamentAt(qx::Vec2(300.f, 200.f));
    ASSERT_NE(ornament, nullptr);
    const qx::Vec2 first = ornament->getCoin(0)->getPosition();
    advanceSeconds(0.9);
    EXPECT_GT(std::fabs(ornament->getCoin(0)->getPositionX() - first.x), 1.f) << "coin 1 is not back when coin 2 is";
    EXPECT_NE(ornament->getRevolvingNode()->getRotation(), 0.f);
    for (int index = 0; index < ComponentRotatingJackpot::kCoins; ++index) {
        SCOPED_TRACE(index);
        qx::ParticleSystemQuad* trail = ornament->getTrail(index);
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->getParent(), ornament) << "outside the turning node";
        EXPECT_EQ(trail->getPositionType(), qx::ParticleSystem::PositionType::FREE);
        const qx::Vec2 coinOnScreen = world(ornament->getCoin(index));
        const qx::Vec2 trailOnScreen = world(trail);
        EXPECT_LT(coinOnScreen.distance(trailOnScreen), 6.f) << "within a frame's move of its coin";
    }
}

TEST_F(LoungeDecorationsTest, TheSantaStandsAboveItsCentreWithItsParticles) {
    ComponentRotatingSanta* santa = ComponentRotatingSanta::createWithCenterPosition(qx::Vec2(100.f, 100.f));
    ASSERT_NE(santa, nullptr);
    runScene()->addChild(santa);
    santa->release();
    ASSERT_NE(santa->getSanta(), nullptr);
    const float height = santa->getSanta()->getContentSize().height;
    EXPECT_NEAR(santa->getSanta()->getPositionY(), 100.f + height / 3.8f, 0.01f);
    int particles = 0;
    for (qx::Node* child : santa->getChildren()) {
        if (auto* system = dynamic_cast<qx::ParticleSystemQuad*>(child)) {
            ++particles;
            EXPECT_EQ(system->getPositionType(), qx::ParticleSystem::PositionType::GROUPED);
        }
    }
    EXPECT_EQ(particles, 2);
}

}  // namespace

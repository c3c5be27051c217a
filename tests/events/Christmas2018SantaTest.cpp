// The lobby Santa's timeline on the deterministic clock: the frame shows at 7.1 s, the first overlay change
// and the sign's first swing (with its one sound from the package) at 7.2 s, the click area from 9.4 s; taps
// before it do nothing; a click calls back at once, stops the frame animation and removes the layer 2.8 s
// later, which lets the centre take taps.

#include <gtest/gtest.h>

#include <string>

#include "events/Christmas2018Fixture.h"
#include "events/christmas/Christmas2018SantaLayer.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

namespace {

using christmastest::Manager;

class ClickListener : public qx::Ref {
public:
    void onClicked() { ++calls; }
    int calls = 0;
};

class Christmas2018SantaTest : public christmastest::Christmas2018Fixture {
protected:
    void SetUp() override {
        christmastest::Christmas2018Fixture::SetUp();
        ASSERT_TRUE(installPackage());
        online = false;
        manager = Manager::sharedManager();
        scene = runScene();
        santa = Christmas2018SantaLayer::createWithCallbackTargetOnSantaClicked(
            &listener, callfunc_selector(ClickListener::onClicked));
        ASSERT_NE(santa, nullptr);
        santa->retain();
        scene->addChild(santa, Manager::kSantaZOrder);
    }
    void TearDown() override {
        santa->release();
        christmastest::Christmas2018Fixture::TearDown();
    }
    // Steps of 0.05 s up to that time since the layer was made.
    void advanceTo(double seconds) {
        advanceSeconds(seconds - elapsed, 0.05f);
        elapsed = seconds;
    }
    size_t signSounds() const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT &&
                event.path.rfind(Tools::getAssetsPathByFeature(Manager::kFeatureTag) + "christmas_center_collect_gift_",
                                 0) == 0 &&
                !event.loop)
                ++count;
        }
        return count;
    }
    qx::Sprite* animated() const {
        return dynamic_cast<qx::Sprite*>(santa->getChildByTag(Christmas2018SantaLayer::kAnimatedSpriteTag));
    }

    Manager* manager = nullptr;
    qx::Scene* scene = nullptr;
    Christmas2018SantaLayer* santa = nullptr;
    ClickListener listener;
    double elapsed = 0.0;
};

TEST_F(Christmas2018SantaTest, TheFrameTheSignAndTheClickAreaComeInTurn) {
    advanceTo(6.5);
    EXPECT_EQ(animated(), nullptr);
    // The animation's first frame is held decoded from the opening on, through the game's purge too.
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    cache->removeUnusedTextures();
    const uint64_t decodes = cache->decodesInPlace();
    advanceTo(7.0);
    ASSERT_NE(animated(), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    EXPECT_FALSE(santa->getFrame()->isVisible());
    EXPECT_FLOAT_EQ(santa->getClickHereSign()->getRotation(), 210.f);
    advanceTo(7.15);
    EXPECT_TRUE(santa->getFrame()->isVisible());
    EXPECT_EQ(santa->getFrame1()->getOpacity(), 0);
    advanceTo(7.5);
    EXPECT_NE(santa->getClickHereSign()->getRotation(), 210.f);
    EXPECT_EQ(santa->getFrame1()->getOpacity(), 255);
    EXPECT_EQ(santa->getFrame2()->getOpacity(), 0);
    EXPECT_EQ(signSounds(), 1u);

    // Taps before the click area is enabled do nothing.
    EXPECT_FALSE(santa->getSantaItem()->isEnabled());
    tap({568, 320});
    elapsed += 2.0 / 60.0;
    EXPECT_EQ(listener.calls, 0);
    advanceTo(9.3);
    EXPECT_FALSE(santa->getSantaItem()->isEnabled());
    advanceTo(9.5);
    EXPECT_TRUE(santa->getSantaItem()->isEnabled());

    // The next pass of the frame loop (4.1 s later) swaps the overlays back and swings the sign no more.
    advanceTo(7.2 + 4.1 + 0.3);
    EXPECT_EQ(santa->getFrame1()->getOpacity(), 0);
    EXPECT_EQ(santa->getFrame2()->getOpacity(), 255);
    advanceTo(30.0);
    EXPECT_EQ(signSounds(), 1u);
    EXPECT_EQ(listener.calls, 0);
}

TEST_F(Christmas2018SantaTest, AClickCallsBackAtOnceAndTheLayerLeavesLater) {
    advanceTo(10.0);
    ASSERT_TRUE(santa->getSantaItem()->isEnabled());
    // The click lands during a reveal step of the frame loop (it began at 10.7 s).
    advanceTo(10.75);
    ASSERT_EQ(santa->getFrame2()->getOpacity(), 0);
    tap({568, 320});
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(santa->isClosing());
    EXPECT_FALSE(santa->getSantaItem()->isEnabled());
    // The frame animation (under way since 10.7 s) stops at once: its picture no longer changes.
    ASSERT_NE(animated(), nullptr);
    qx::Texture2D* shown = animated()->getTexture();
    advanceSeconds(0.3, 0.05f);
    EXPECT_EQ(animated()->getTexture(), shown);
    EXPECT_FALSE(manager->m_didLobbySantaLeave);
    // The reveal step under way finds the layer closing: the overlays are not swapped (the second stays out).
    advanceSeconds(0.4, 0.05f);
    EXPECT_EQ(santa->getFrame2()->getOpacity(), 0);
    advanceSeconds(2.0, 0.05f);
    EXPECT_EQ(santa->getParent(), scene);
    EXPECT_FALSE(manager->m_didLobbySantaLeave);
    advanceSeconds(0.2, 0.05f);
    EXPECT_EQ(santa->getParent(), nullptr);
    EXPECT_TRUE(manager->m_didLobbySantaLeave);
    EXPECT_EQ(listener.calls, 1);
}

}  // namespace

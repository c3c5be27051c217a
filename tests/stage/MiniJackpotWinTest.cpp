// The mini-jackpot win screen over a machine: its rising number (the increment, the tick count, the end on the
// exact amount), its entrance (nothing but the blocker answers before the collect button comes in), its coin
// trails, its looped sounds, a collect that acts once, and a teardown that leaves the screen's own nodes to it.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Ref.h"
#include "features/JackpotWinLayer.h"
#include "features/MiniJackpotWinLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/EvaluationStage.h"
#include "stage/RotatingEventsService.h"
#include "support/ScreenPictures.h"

namespace {

const char* const kWings = "Sound/MiniJackpot/mini_jackpot_flap_wings.mp3";
const char* const kCounter = "Sound/MiniJackpot/mini_jackpot_win_coins_counter.mp3";

class MiniJackpotWinTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_NE(stage, nullptr);
        RotatingEventsService* rotating = RotatingEventsService::sharedRotatingEventsService();
        savedTag = rotating->getMiniJackpotThemeTag();
        rotating->setMiniJackpot(g_sCurrentTheme, 1.0);
    }
    void TearDown() override {
        RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot(savedTag, 1.0);
        StageTest::TearDown();
    }
    // The screen as the stage opens it for a three-symbol jackpot of that amount.
    MiniJackpotWinLayer* open(double win) {
        stage->m_bSpinEndNotified = false;
        stage->m_bSpinFlag = false;
        stage->m_nJackpotSymbolCount = 3;
        stage->m_bJackpotWinPending = true;
        stage->m_dSpinWin = win;
        stage->dispJackLayer();
        return dynamic_cast<MiniJackpotWinLayer*>(stage->returnJackLayer());
    }
    size_t audio(qx::AudioEventKind kind, const std::string& path) const {
        size_t n = 0;
        for (const qx::AudioEvent& e : audioRecord()) n += e.kind == kind && e.path == path;
        return n;
    }

    static bool inside(const qx::Node* node, const qx::Node* root) {
        for (; node; node = node->getParent()) {
            if (node == root) return true;
        }
        return false;
    }

    std::string savedTag;
};

TEST_F(MiniJackpotWinTest, TheNumberRisesByEqualTicksAndEndsExactlyOnTheWin) {
    struct Case {
        double win;
        double increment;
        int ticks;
        const char* last;
    };
    // Four seconds of ticks of 0.025 s: the win in 160 equal steps; the label never shows a fraction.
    const Case cases[] = {
        {1000.0, 6.25, 160, "1,000"},
        {123456789.0, 123456789.0 / 160.0, 160, "123,456,789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win);
        MiniJackpotWinLayer* screen = MiniJackpotWinLayer::create(c.win);
        ASSERT_NE(screen, nullptr);
        screen->startRisingNumberWithDuration(MiniJackpotWinLayer::kRiseDuration);
        EXPECT_DOUBLE_EQ(screen->getIncrement(), c.increment);
        int ticks = 0;
        while (screen->isRising() && ticks < 1000) {
            screen->risingJackpotTick(MiniJackpotWinLayer::kTickInterval);
            ++ticks;
            if (ticks == 1 && c.win == 1000.0) {
                EXPECT_EQ(screen->getWinLabel()->getString(), "6");
            }
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(screen->getShownAmount(), c.win);
        EXPECT_EQ(screen->getWinLabel()->getString(), c.last);
    }
    EXPECT_EQ(logCount("risingJackpotTick stopped"), 2u);
}

TEST_F(MiniJackpotWinTest, EntranceRiseAndASingleCollect) {
    const size_t offers = logCount("PromotionsManager::getPromoByPlacement - jackpot_win");
    MiniJackpotWinLayer* screen = open(1000.0);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(logged("user has won mini jackpot"));
    EXPECT_EQ(screen->getWinLabel()->getString(), "");
    EXPECT_EQ(audio(qx::AudioEventKind::PLAY_EFFECT, kWings), 1u);
    qx::MenuItem* collect = screen->getCollectButton();
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->getScale(), 0.f);

    // The wings flap from the cached frames.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "win_mini_jackpot_wing_flap_" + std::to_string(i) + "_mini_jackpot";
        EXPECT_NE(qx::SpriteFrameCache::getInstance()->findSpriteFrame(name), nullptr) << name;
    }

    // Until the collect button comes in, touches (on its place too) reach only the blocker.
    advanceSeconds(3.0);
    EXPECT_FALSE(screen->isRising());
    tapCentreOf(collect);
    advanceSeconds(0.3);
    EXPECT_TRUE(screen->isRising());
    EXPECT_EQ(audio(qx::AudioEventKind::PLAY_EFFECT, kCounter), 1u);
    advanceSeconds(4.1);
    EXPECT_FALSE(screen->isRising());
    EXPECT_EQ(screen->getWinLabel()->getString(), "1,000");
    EXPECT_EQ(audio(qx::AudioEventKind::UNLOAD_EFFECT, kCounter), 1u);
    EXPECT_NEAR(screen->getWinLabel()->getScale(), 1.f, 1e-4) << "high-resolution assets";
    tapCentreOf(collect);
    tap({20.f, 20.f});
    EXPECT_EQ(stage->returnJackLayer(), screen) << "nothing answers before 8.1 s";

    // Each trail follows its coin round the ring.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(screen->getCoin(i), nullptr);
        ASSERT_NE(screen->getTrail(i), nullptr);
        const qx::Vec2 coin =
            screen->convertToNodeSpace(screen->getCoinRing()->convertToWorldSpace(screen->getCoin(i)->getPosition()));
        EXPECT_NEAR(screen->getTrail(i)->getPosition().x, coin.x, 0.5f);
        EXPECT_NEAR(screen->getTrail(i)->getPosition().y, coin.y, 0.5f);
    }

    advanceSeconds(1.5);
    EXPECT_NEAR(collect->getScale(), 1.f, 1e-4);
    // Two presses landing together on the button: one removal, one offer.
    const qx::Vec2 first = collect->convertToWorldSpace(qx::Vec2(10.f, 10.f));
    const qx::Vec2 second = collect->convertToWorldSpace(qx::Vec2(12.f, 12.f));
    touchBegan(first, 1);
    touchBegan(second, 2);
    touchEnded(first, 1);
    touchEnded(second, 2);
    advance();
    tap(second);
    EXPECT_EQ(stage->returnJackLayer(), nullptr);
    EXPECT_FALSE(stage->m_bJackpotIsDisplayed);
    EXPECT_EQ(logCount("remove jackpot win"), 1u);
    EXPECT_EQ(logCount("PromotionsManager::getPromoByPlacement - jackpot_win"), offers + 1);
    EXPECT_EQ(audio(qx::AudioEventKind::UNLOAD_EFFECT, kWings), 1u);
}

TEST_F(MiniJackpotWinTest, TheNumberComesInAtTheAssetsScale) {
    auto* app = dynamic_cast<GameApplication*>(qx::Application::getInstance());
    ASSERT_NE(app, nullptr);
    const bool saved = app->launch().highResolutionAssets;
    struct Case {
        bool highRes;
        float scale;
        bool inWithinATenth;  // the number's entrance lasts 0.2 s times its scale
    };
    for (const Case& c : {Case{true, 1.f, false}, Case{false, 0.5f, true}}) {
        SCOPED_TRACE(c.highRes ? "high resolution" : "low resolution");
        app->launch().highResolutionAssets = c.highRes;
        MiniJackpotWinLayer* screen = open(1000.0);
        ASSERT_NE(screen, nullptr);
        advanceSeconds(3.1 + 0.1 + 3 * kFrame);
        EXPECT_EQ(std::fabs(screen->getWinLabel()->getScale() - c.scale) < 1e-4f, c.inWithinATenth);
        advanceSeconds(0.2);
        EXPECT_NEAR(screen->getWinLabel()->getScale(), c.scale, 1e-4);
        stage->removeJackWinLayer();
        ASSERT_EQ(stage->returnJackLayer(), nullptr);
    }
    app->launch().highResolutionAssets = saved;
}

// The screen's pictures, asked for as the reels start, cover what it builds: built once they are in, it decodes
// none in its frame.
TEST_F(MiniJackpotWinTest, BuiltAfterItsPicturesAreInItDecodesNone) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->preloadImages(MiniJackpotWinLayer::pictures());
    cache->waitForAsyncLoads();
    advance();
    const uint64_t decodes = cache->decodesInPlace();
    MiniJackpotWinLayer* screen = open(500.0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(screen, MiniJackpotWinLayer::pictures(), &shown), std::vector<std::string>());
    EXPECT_GE(shown, 6u);
}

TEST_F(MiniJackpotWinTest, TeardownRemovesOnlyTheNodesTheBaseBuilt) {
    qx::RefPtr<MiniJackpotWinLayer> mini(MiniJackpotWinLayer::create(500.0));
    qx::RefPtr<JackpotWinLayer> plain(JackpotWinLayer::createWithWinningSum(500.0));
    ASSERT_TRUE(mini && plain);
    ASSERT_TRUE(plain->hasDefaultLayout()) << "no feature package in this test";
    struct Case {
        const char* name;
        JackpotWinLayer* screen;
        int removed;
    };
    const Case cases[] = {
        {"the mini screen built neither form: all of its nodes stay", mini.get(), 0},
        {"the default form's background goes", plain.get(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<qx::Node*> before = c.screen->getChildren();
        qx::Node* label = c.screen->getWinLabel();
        ASSERT_NE(label, nullptr);
        c.screen->removeSceneCache();
        EXPECT_EQ(static_cast<int>(before.size() - c.screen->getChildren().size()), c.removed);
        EXPECT_TRUE(inside(label, c.screen));
        c.screen->removeSceneCache();
        EXPECT_EQ(static_cast<int>(before.size() - c.screen->getChildren().size()), c.removed);
    }
    // Either is freed with nothing of it left behind.
    mini = nullptr;
    plain = nullptr;
}

}  // namespace

/*
 * Launches coins, gems and black diamonds towards a balance and checks when they appear, sound,
 * land and let go of the objects they use; count-ups, progress bars and the twinkle are checked
 * the same way. Scripted random numbers fix the flight times and the tests advance the clock
 * themselves, so each count can be worked out from launch gap and flight time. A script has to be
 * set before the shot that uses it. Results are read from the parent's children, the audio record
 * and two globals that outlive the landing targets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Director.h"
#include "labels/LabelBMFont.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Coins sound when they land, gems and black diamonds when they launch, so the two paths are
// counted apart.
constexpr const char* kCoinSound = "Sound/StageSelect/coin_collect.mp3";
constexpr const char* kGemSound = "Sound/AllSound/buygems.mp3";

// Counts its calls in globals, so a test can read them after the object is gone.
int g_landedCalls = 0;
// Set by the destructor of whichever LandingTarget goes first. A test with two of them has to
// reset it in between to tell one from the other.
bool g_targetDestroyed = false;

// Receives the landing calls. As a Layer it can also be the parent of a flight, for the variant
// that calls its selector on the parent.
class LandingTarget : public Layer {
public:
    // The returned object is autoreleased: the caller has to add it to a node or retain it, or it
    // goes when the pool is next drained.
    static LandingTarget* create() {
        auto* target = new LandingTarget();
        target->init();
        target->autorelease();
        return target;
    }
    ~LandingTarget() override { g_targetDestroyed = true; }
    // The check inside the call catches a flight that calls back after a target was destroyed, at
    // the moment it happens.
    void onLanded() {
        ++g_landedCalls;
        EXPECT_FALSE(g_targetDestroyed);
    }
};

class RewardEffectsTest : public qxtest::GameTest {
protected:
    // The base sets up the game first, since runScene() needs it. The globals keep their values
    // between tests and are reset here; sound is switched on because many checks count played
    // effects.
    void SetUp() override {
        qxtest::GameTest::SetUp();
        g_fSound = true;
        g_landedCalls = 0;
        g_targetDestroyed = false;
        scene = runScene();
    }

    // Counts from the last clearing of the audio record, so within a test the numbers add up from
    // one flight to the next.
    size_t played(const std::string& path) const {
        return AudioEngine::getInstance()->countEvents(AudioEventKind::PLAY_EFFECT, path);
    }

    Scene* scene = nullptr;
};

// Flights of 1/((r mod 5) + 1) s: r = 4 gives 0.2 s, r = 0 gives 1 s.
TEST_F(RewardEffectsTest, CoinsLaunchATenthApartAndLandWithTheCoinSound) {
    // The single scripted value serves all 20 coins: 4 mod 5 + 1 = 5, a flight of 1/5 s.
    RandomSource::setScriptedSequence({4});
    Node* parent = Node::create();
    scene->addChild(parent);
    Tools::shootCoins(Vec2(100, 100), Vec2(500, 600), 20, parent);
    // All coins are added at the shot itself, hidden at the start point; launching only makes them
    // visible and moves them. The call names no z-order, so 9 is the default.
    ASSERT_EQ(parent->getChildrenCount(), 20u);
    for (Node* coin : parent->getChildren()) {
        EXPECT_FALSE(coin->isVisible());
        EXPECT_EQ(coin->getZOrder(), 9);
        EXPECT_EQ(coin->getPosition(), Vec2(100, 100));
    }

    // Coin 0 launches at once and coin 1 at 0.1 s. The checks sit halfway between two events, so a
    // frame more or less doesn't change the counts.
    advanceSeconds(0.05);
    EXPECT_TRUE(parent->getChildren()[0]->isVisible());
    EXPECT_FALSE(parent->getChildren()[1]->isVisible());
    EXPECT_EQ(played(kCoinSound), 0u);

    advanceSeconds(0.9);  // coin i lands at 0.1 i + 0.2 s
    // At 0.95 s the coins with 0.1 i + 0.2 below that have landed: i = 0 to 7, eight sounds.
    // Landing removes the coin, which leaves 20 - 8 = 12 children.
    EXPECT_EQ(played(kCoinSound), 8u);
    EXPECT_EQ(parent->getChildrenCount(), 12u);

    // The clock now stands at 2.2 s; coin 19 landed at 1.9 + 0.2 = 2.1 s.
    advanceSeconds(1.25);  // the last one left at 1.9 s
    EXPECT_EQ(played(kCoinSound), 20u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(played(kGemSound), 0u);
}

TEST_F(RewardEffectsTest, GemsAndBlackDiamondsSoundAtLaunch) {
    RandomSource::setScriptedSequence({0});
    Node* parent = Node::create();
    scene->addChild(parent);
    Tools::shootGems(Vec2(0, 0), Vec2(300, 300), 10, parent, 4);
    ASSERT_EQ(parent->getChildrenCount(), 10u);
    EXPECT_EQ(parent->getChildren()[0]->getZOrder(), 4);

    // At 0.05 s only the first gem is off. At 0.25 s the second has followed at 0.15 s and the
    // third is still due at 0.3 s.
    advanceSeconds(0.05);
    EXPECT_EQ(played(kGemSound), 1u);
    advanceSeconds(0.2);  // launches at 0, 0.15, 0.3, ...
    EXPECT_EQ(played(kGemSound), 2u);
    // At 1.45 s all ten have launched, the last at 9 * 0.15 = 1.35 s. That one lands at 2.35 s, so
    // at 2.45 s the parent is empty.
    advanceSeconds(1.2);
    EXPECT_EQ(played(kGemSound), 10u);
    EXPECT_EQ(parent->getChildrenCount(), 6u) << "those launched at 0, 0.15, 0.3 and 0.45 s have landed (1 s flights)";
    advanceSeconds(1.0);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(played(kCoinSound), 0u);

    // Black diamonds share the gem sound, so the total goes on from ten to twelve.
    Tools::shootBlackDiamonds(Vec2(0, 0), Vec2(300, 300), 2, parent, 1);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    advanceSeconds(1.3);
    EXPECT_EQ(played(kGemSound), 12u);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    // A count of zero or below adds no children at all.
    Tools::shootGems(Vec2(0, 0), Vec2(1, 1), 0, parent, 1);
    Tools::shootCoins(Vec2(0, 0), Vec2(1, 1), -3, parent);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Coins, gems and black diamonds fly into a balance on every screen at any collect: a flight's picture, let go as
// its last coin lands, would be decoded again in the next flight's frame once the texture cache's bound had
// dropped it. A picture of the caller's own is the caller's to keep.
TEST_F(RewardEffectsTest, TheNextFlightFindsTheCurrencysPictureStillDecoded) {
    TextureCache* textures = TextureCache::getInstance();
    Node* parent = Node::create();
    scene->addChild(parent);
    const std::string coin = Tools::imageNameForUniAssetSizeName("Coin");
    const std::string collectCoin = Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
    struct Flight {
        const char* name;
        std::function<void()> shoot;
        // Whether the second flight should find its picture still decoded, though no node holds it
        // between the two flights.
        bool kept;
    };
    const Flight flights[] = {
        {"the usual coins", [&] { Tools::shootCoins(Vec2(0, 0), Vec2(300, 300), 3, parent); }, true},
        {"the big coins", [&] { Tools::shootCoins(Vec2(0, 0), Vec2(300, 300), 3, parent, 9, coin); }, true},
        {"gems", [&] { Tools::shootGems(Vec2(0, 0), Vec2(300, 300), 3, parent, 9); }, true},
        {"black diamonds", [&] { Tools::shootBlackDiamonds(Vec2(0, 0), Vec2(300, 300), 3, parent, 9); }, true},
        {"surprise coins",
         [&] { Tools::shootSurpriseCoins(parent, Vec2(0, 0), Vec2(300, 300), collectCoin, 3, [](Node*, bool) {}); },
         true},
        {"a picture of the caller's",
         [&] {
             Tools::shootCoins(Vec2(0, 0), Vec2(300, 300), 3, parent, 9,
                               Tools::imageNameForName("Others/GenericUI/generic_ui_header_jackpot"));
         },
         false},
    };
    // Each flight is shot twice. The first brings its picture in; then the coins go and the cache
    // drops what no node holds, so only a picture kept by someone else survives for the second
    // shot.
    for (const Flight& flight : flights) {
        flight.shoot();
        advanceSeconds(3.0);  // landed and gone
        parent->removeAllChildrenWithCleanup(true);
        dropPicturesNoNodeHolds();
        // Read after the drop and right before the second shot, so any difference comes from that
        // shot alone.
        const uint64_t decodes = textures->decodesInPlace();
        flight.shoot();
        ASSERT_EQ(parent->getChildrenCount(), 3u) << flight.name;
        if (flight.kept) {
            EXPECT_EQ(textures->decodesInPlace(), decodes)
                << flight.name << ", the last: " << textures->lastDecodedInPlace();
        } else {
            EXPECT_GT(textures->decodesInPlace(), decodes) << flight.name;
        }
        // Empties the parent, as the next flight expects exactly three children after its shot.
        parent->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(RewardEffectsTest, TheSelectorVariantsCallPerCoinOrForTheCoinLaunchedLast) {
    // The last coin flies fastest, so it lands first: the target is told then, not when the last one lands.
    RandomSource::setScriptedSequence({0, 0, 4});
    const std::string coin = Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
    LandingTarget* target = LandingTarget::create();
    scene->addChild(target);
    Tools::shootCoins(Vec2(0, 0), Vec2(200, 200), 3, scene, 2, coin, target,
                      callfunc_selector(LandingTarget::onLanded));
    // At 0.5 s only the last coin is down: one sound and the one call. At 1.5 s the other two have
    // added their sounds but no further call.
    advanceSeconds(0.5);
    EXPECT_EQ(g_landedCalls, 1);
    EXPECT_EQ(played(kCoinSound), 1u);
    advanceSeconds(1.0);
    EXPECT_EQ(g_landedCalls, 1);
    EXPECT_EQ(played(kCoinSound), 3u);

    // Without a separate target the selector is called on the parent, once for each coin. The
    // slowest possible coin lands at 0.3 + 1 = 1.3 s, before the check at 1.5 s.
    g_landedCalls = 0;
    LandingTarget* parent = LandingTarget::create();
    scene->addChild(parent);
    Tools::shootCoins(Vec2(0, 0), Vec2(200, 200), 4, parent, 2, coin, callfunc_selector(LandingTarget::onLanded));
    advanceSeconds(1.5);
    EXPECT_EQ(g_landedCalls, 4);

    // Without a parent the target variant flies nothing.
    Tools::shootCoins(Vec2(0, 0), Vec2(200, 200), 4, nullptr, 2, coin, target,
                      callfunc_selector(LandingTarget::onLanded));
    advanceSeconds(1.5);
    EXPECT_EQ(g_landedCalls, 4);
}

TEST_F(RewardEffectsTest, ATargetRemovedMidFlightStaysAliveUntilTheLastCall) {
    // Flights of 1 s launched at 0 to 0.4 s land from 1.0 to 1.4 s, so the removal at 0.3 s comes
    // while the last two coins are still waiting or just leaving.
    RandomSource::setScriptedSequence({0});
    const std::string coin = Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
    LandingTarget* target = LandingTarget::create();
    scene->addChild(target);
    Tools::shootCoins(Vec2(0, 0), Vec2(200, 200), 5, scene, 2, coin, target,
                      callfunc_selector(LandingTarget::onLanded));
    advanceSeconds(0.3);
    // The scene gives up its reference here. From now on only the flight keeps the target alive,
    // since the test itself never retained it.
    scene->removeChild(target, true);  // the screen closes while the coins fly
    advanceSeconds(0.1);
    EXPECT_FALSE(g_targetDestroyed);

    // At 1.6 s all five coins are down and the one call has been made. The check in onLanded would
    // have failed if the target had been destroyed before it.
    advanceSeconds(1.2);  // the last coin lands at 1.4 s
    EXPECT_EQ(g_landedCalls, 1);
    EXPECT_EQ(played(kCoinSound), 5u);
    advanceSeconds(0.1);
    EXPECT_TRUE(g_targetDestroyed) << "the flight lets go of the target after its last step";
}

TEST_F(RewardEffectsTest, AParentRemovedMidFlightStopsTheFlightAndLetsGo) {
    RandomSource::setScriptedSequence({0});
    const std::string coin = Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
    LandingTarget* target = LandingTarget::create();
    // The target is never added to a node, so the test holds its own reference and gives it back
    // at the end.
    target->retain();
    LandingTarget* parent = LandingTarget::create();
    scene->addChild(parent);
    // Three kinds of flight share the parent: one calling a separate target, one calling the
    // parent itself and one of gems. Removing the parent has to stop them all.
    Tools::shootCoins(Vec2(0, 0), Vec2(200, 200), 5, parent, 2, coin, target,
                      callfunc_selector(LandingTarget::onLanded));
    Tools::shootCoins(Vec2(0, 0), Vec2(200, 200), 5, parent, 2, coin, callfunc_selector(LandingTarget::onLanded));
    Tools::shootGems(Vec2(0, 0), Vec2(200, 200), 5, parent, 2);
    advanceSeconds(0.3);
    // At 0.3 s nothing has landed yet, the first landing being due at 1.0 s, so any later call or
    // coin sound would come from a flight that wasn't stopped.
    scene->removeChild(parent, true);
    advanceSeconds(0.1);
    EXPECT_TRUE(g_targetDestroyed) << "the removed parent is freed with its flights";
    // The parent, also a LandingTarget, has just set the flag. Reset, it can only be set again by
    // the target.
    g_targetDestroyed = false;
    // Waits past every landing time the stopped flights would have had; the latest, a gem's, is
    // 0.6 + 1 = 1.6 s.
    advanceSeconds(2.0);
    EXPECT_EQ(g_landedCalls, 0);
    EXPECT_EQ(played(kCoinSound), 0u);
    // The test's reference must be the last one: the destructor runs inside this release only if
    // the flights have let go.
    target->release();
    EXPECT_TRUE(g_targetDestroyed) << "the stopped flights hold the target no longer";
}

TEST_F(RewardEffectsTest, TheImageVariantMovesTheEndPointIntoTheContentArea) {
    struct Case {
        float frameWidth;
        float designWidth;
        // Both shots aim at x = 500. The corrected one ends at 500 - (1136 - 960) / 2 = 412 on the
        // narrow window and at 500 - (1664 - 960) / 2 = 148 on the wide one.
        float endX;
    };
    // The end point moves left by the margin beside the 960-wide content area: 88 or 352 points.
    const Case cases[] = {{1024.f, 1136.f, 412.f}, {1400.f, 1664.f, 148.f}};
    const std::string coin = Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
    for (const Case& c : cases) {
        // The frame width isn't the design width: 1024 gives 1136 and 1400 gives 1664. The
        // assertion makes sure the margin is worked out from the window the case means.
        setFrame(c.frameWidth, 640.f);
        ASSERT_EQ(Director::getInstance()->getWinSize().width, c.designWidth);
        RandomSource::setScriptedSequence({0});
        Node* corrected = Node::create();
        Node* plain = Node::create();
        scene->addChild(corrected);
        scene->addChild(plain);
        // Only the first call passes a picture. The second flies the same path beside it and shows
        // that the variant without one leaves the end point alone.
        Tools::shootCoins(Vec2(0, 0), Vec2(500, 300), 1, corrected, 3, coin);
        Tools::shootCoins(Vec2(0, 0), Vec2(500, 300), 1, plain);
        // A landed coin is removed, so its end position has to be read just before; two frames
        // later the coin is gone. The tolerance of 3 points covers the last bit of the way.
        runFrames(59);  // a frame before the end of the 1 s flight
        ASSERT_EQ(corrected->getChildrenCount(), 1u);
        ASSERT_EQ(plain->getChildrenCount(), 1u);
        EXPECT_NEAR(corrected->getChildren()[0]->getPositionX(), c.endX, 3.f) << c.designWidth;
        EXPECT_NEAR(plain->getChildren()[0]->getPositionX(), 500.f, 3.f);
        EXPECT_NEAR(plain->getChildren()[0]->getPositionY(), 300.f, 3.f);
        runFrames(2);
        EXPECT_EQ(corrected->getChildrenCount(), 0u);
    }
}

// Steps show plain digits and the final value is grouped by thousands, so the label's text also
// tells which of the two wrote it.
TEST_F(RewardEffectsTest, CountUpsShowEachStepAndEndOnTheFinalValue) {
    struct Case {
        // The increment needn't divide the distance: with 0, 30 and three steps for 100, the label
        // reads 0, 30, 60 and then 100, not 90.
        long long finalValue, start, increment;
        int steps;
        float duration;
        std::vector<std::string> shown;  // before the first step, then after each but the last step
        std::string last;                // after the last step, which runs the final call at once
    };
    const Case cases[] = {
        {1000, 0, 100, 10, 2.f, {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900"}, "1,000"},
        {100, 0, 30, 3, 3.f, {"0", "30", "60"}, "100"},
        {5000, 2500, 0, 1, 1.f, {"2500"}, "5,000"},
    };
    for (const Case& c : cases) {
        // Every case counts its ticks from zero, whatever the case before it played.
        AudioEngine::getInstance()->clearRecord();
        LabelBMFont* label = LabelBMFont::create("", Tools::fontNameForName("LobbyFont"));
        ASSERT_NE(label, nullptr);
        scene->addChild(label);
        Tools::startWinCoinCountToValue(c.finalValue, c.start, c.increment, c.steps, label, c.duration, "tick.mp3");
        // Steps are spread evenly over the duration: 10 steps in 2 s come every 0.2 s. Starting
        // half a gap in puts the readings at 0.1, 0.3, 0.5 s and so on, midway between steps.
        const double gap = c.duration / c.steps;
        advanceSeconds(gap / 2);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(label->getString(), c.shown[i]) << c.finalValue << " step " << i;
            // Before step i + 1 exactly i ticks have sounded: the start value is shown silently,
            // and the last step ticks like the others.
            EXPECT_EQ(played(Tools::getSoundPathByStage(g_sCurrentTheme) + "tick.mp3"), i);
            advanceSeconds(gap);
        }
        EXPECT_EQ(label->getString(), c.last);
        EXPECT_EQ(played(Tools::getSoundPathByStage(g_sCurrentTheme) + "tick.mp3"), static_cast<size_t>(c.steps));
    }

    LabelBMFont* label = LabelBMFont::create("", Tools::fontNameForName("LobbyFont"));
    scene->addChild(label);
    // With no steps there is no gap to wait for: the start value shows at once and the final value
    // after the next advance.
    Tools::startWinCoinCountToValue(1234, 7, 1, 0, label, 1.f, "tick.mp3");
    EXPECT_EQ(label->getString(), "7");
    advance();
    EXPECT_EQ(label->getString(), "1,234");
}

TEST_F(RewardEffectsTest, ProgressBarsAndTwinkles) {
    struct Case {
        Tools::ProgressBarType type;
        ProgressTimer::Type timerType;
        Vec2 rate;
        Vec2 midpoint;
    };
    // An untouched timer supplies the engine's defaults; the two numbered types are expected to
    // change none of them.
    ProgressTimer* plain =
        ProgressTimer::create(Sprite::create(Tools::imageNameForName("Others/GenericUI/generic_ui_gem")));
    const Case cases[] = {
        {Tools::PROGRESS_BAR_HORIZONTAL, ProgressTimer::Type::BAR, Vec2(1, 0), Vec2(0, 0.5f)},
        {Tools::PROGRESS_BAR_VERTICAL, ProgressTimer::Type::BAR, Vec2(0, 1), Vec2(0.5f, 0)},
        {Tools::PROGRESS_BAR_TYPE_1, plain->getType(), plain->getBarChangeRate(), plain->getMidpoint()},
        {Tools::PROGRESS_BAR_TYPE_2, plain->getType(), plain->getBarChangeRate(), plain->getMidpoint()},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::create(Tools::imageNameForName("Others/GenericUI/generic_ui_gem"));
        ProgressTimer* bar = Tools::createProgressBar(c.type, sprite);
        ASSERT_NE(bar, nullptr);
        // The bar draws the very sprite it was given, not another made from the same picture.
        EXPECT_EQ(bar->getSprite(), sprite);
        EXPECT_EQ(bar->getType(), c.timerType) << c.type;
        EXPECT_EQ(bar->getBarChangeRate(), c.rate) << c.type;
        EXPECT_EQ(bar->getMidpoint(), c.midpoint) << c.type;
    }

    Sprite* cupcake = Sprite::create(Tools::imageNameForName("Others/GenericUI/generic_ui_gem"));
    Tools::addTwinkle(cupcake);
    // addTwinkle returns nothing, so the particle system is picked up as the sprite's only child.
    ASSERT_EQ(cupcake->getChildrenCount(), 1u);
    auto* twinkle = dynamic_cast<ParticleSystemQuad*>(cupcake->getChildren()[0]);
    ASSERT_NE(twinkle, nullptr);
    const Size size = cupcake->getContentSize();
    EXPECT_EQ(twinkle->getPositionType(), ParticleSystem::PositionType::GROUPED);
    // Centred across and two thirds of the way up, spread by fractions of the picture: one of 90 x
    // 60 would have it at (45, 40) with a variance of (15, 15).
    EXPECT_EQ(twinkle->getPosition(), Vec2(size.width * 0.5f, size.height / 1.5f));
    EXPECT_EQ(twinkle->getPosVar(), Vec2(size.width / 6.f, size.height * 0.25f));
    EXPECT_FLOAT_EQ(twinkle->getStartSpinVar(), 500.f);
    // It stays with its sprite rather than removing itself once it finishes.
    EXPECT_FALSE(twinkle->isAutoRemoveOnFinish());
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "base/Director.h"
#include "labels/LabelBMFont.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "support/GameTest.h"
#include "tools/BalanceTool.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

int g_callbacks = 0;
bool g_ownerDestroyed = false;

class Owner : public Node {
public:
    static Owner* create() {
        auto* owner = new Owner();
        owner->init();
        owner->autorelease();
        return owner;
    }
    ~Owner() override { g_ownerDestroyed = true; }
    void onBalanceShown() {
        ++g_callbacks;
        EXPECT_FALSE(g_ownerDestroyed);
    }
};

class BalancePopupTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        g_fSound = true;
        g_callbacks = 0;
        g_ownerDestroyed = false;
        RandomSource::setScriptedSequence({4});  // 0.2 s flights
        scene = runScene();
        screen = Node::create();
        scene->addChild(screen);
        owner = Owner::create();
        screen->addChild(owner);
    }

    BalanceTool* show(float duration, double coinsBefore, double coinsAfter, long long gemsBefore, long long gemsAfter,
                      long long diamondsBefore, long long diamondsAfter, unsigned int options,
                      bool withCallback = true) {
        BalanceTool* tool = BalanceTool::showAsChildOfNode(
            screen, Vec2(500, 400), Vec2(100, 100), duration, coinsBefore, coinsAfter, gemsBefore, gemsAfter,
            diamondsBefore, diamondsAfter, options, withCallback ? owner : nullptr,
            withCallback ? callfunc_selector(Owner::onBalanceShown) : nullptr);
        EXPECT_NE(tool, nullptr);
        return tool;
    }

    // Sprites that flew into the screen (everything in it besides the owner and the popup).
    size_t flyingItems() const {
        size_t count = 0;
        for (Node* child : screen->getChildren()) {
            if (dynamic_cast<Sprite*>(child)) ++count;
        }
        return count;
    }

    static bool isOn(Node* tool) { return tool->getParent() != nullptr; }

    Scene* scene = nullptr;
    Node* screen = nullptr;
    Owner* owner = nullptr;
};

TEST_F(BalancePopupTest, NothingToCountClosesAtTheFirstTick) {
    const int openBefore = g_nNumOfOpenPopups;
    BalanceTool* tool = show(1.5f, 1000, 1000, 5, 5, 2, 2, 0);
    RefPtr<BalanceTool> kept(tool);
    EXPECT_EQ(g_nNumOfOpenPopups, openBefore + 1);
    EXPECT_TRUE(isOn(tool));
    EXPECT_TRUE(tool->isCounted());
    EXPECT_EQ(tool->getCoinLabel()->getString(), "1,000");
    advanceSeconds(0.05);
    EXPECT_TRUE(isOn(tool));
    advanceSeconds(0.1);
    EXPECT_FALSE(isOn(tool));
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_EQ(g_nNumOfOpenPopups, openBefore);
    advanceSeconds(2.0);
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_EQ(flyingItems(), 0u);
}

TEST_F(BalancePopupTest, CoinsCountByTheDurationAndCloseOnTheExactValue) {
    BalanceTool* tool = show(1.5f, 0, 9000000, 0, 0, 0, 0, BalanceTool::COIN_FLIGHT | BalanceTool::SHOW_SOUND);
    RefPtr<BalanceTool> kept(tool);
    EXPECT_EQ(AudioEngine::getInstance()->countEvents(AudioEventKind::PLAY_EFFECT,
                                                      "Sound/AllSound/balance_tool_show_sound.mp3"),
              1u);
    EXPECT_EQ(tool->getCoinLabel()->getString(), "0");
    advanceSeconds(0.11);  // each tick closes 1/1.5 of the gap
    EXPECT_DOUBLE_EQ(tool->getShownCoins(), 6000000.0);
    EXPECT_EQ(tool->getCoinLabel()->getString(), "6,000,000");
    EXPECT_EQ(flyingItems(), 1u);
    Node* coin = nullptr;
    for (Node* child : screen->getChildren()) {
        if (dynamic_cast<Sprite*>(child)) coin = child;
    }
    EXPECT_FLOAT_EQ(coin->getScale(), 0.7f);
    EXPECT_EQ(coin->getZOrder(), tool->getZOrder());
    advanceSeconds(0.1);
    EXPECT_DOUBLE_EQ(tool->getShownCoins(), 8000000.0);
    // The label fits 68 % of its panel.
    EXPECT_LE(tool->getCoinLabel()->getContentSize().width * tool->getCoinLabel()->getScale(),
              0.68f * tool->getCoinPanel()->getContentSize().width + 0.01f);

    advanceSeconds(1.2);  // the close comes from the elapsed duration: the gap never drops under 0.01 by then
    EXPECT_TRUE(isOn(tool));
    advanceSeconds(0.15);
    EXPECT_FALSE(isOn(tool));
    EXPECT_DOUBLE_EQ(tool->getShownCoins(), 9000000.0);
    EXPECT_EQ(tool->getCoinLabel()->getString(), "9,000,000");
    EXPECT_EQ(g_callbacks, 1);
    advanceSeconds(0.5);
    EXPECT_EQ(flyingItems(), 0u) << "every coin lands and leaves";
    EXPECT_GE(
        AudioEngine::getInstance()->countEvents(AudioEventKind::PLAY_EFFECT, "Sound/StageSelect/coin_collect.mp3"),
        14u);
}

// The popup comes at collects on every screen: its panels and what flies into them, let go between two popups,
// would be decoded again in the collect's frame once the texture cache's bound had dropped them.
TEST_F(BalancePopupTest, TheNextPopupFindsItsPicturesStillDecoded) {
    TextureCache* textures = TextureCache::getInstance();
    show(0.2f, 0, 100, 0, 0, 0, 0, BalanceTool::COIN_FLIGHT);
    for (unsigned int mode : {BalanceTool::GEM_MODE, BalanceTool::BLACK_DIAMOND_MODE, BalanceTool::COIN_FLIGHT}) {
        advanceSeconds(1.0);  // the last popup and what flew in gone
        // What the popups keep was asked of the decode workers: in, however fast they are, before the count.
        textures->waitForAsyncLoads();
        advance();
        textures->setByteLimit(1);
        textures->trimToByteLimit();
        textures->setByteLimit(TextureCache::kDefaultByteLimit);
        const uint64_t decodes = textures->decodesInPlace();
        show(0.2f, 0, 100, 0, 3, 0, 3, mode);
        advanceSeconds(0.15);  // the first tick: what flies is made
        EXPECT_EQ(textures->decodesInPlace(), decodes) << mode << ", the last: " << textures->lastDecodedInPlace();
    }
}

// Between two popups another screen may show the same gem and number font and let them go, and the lobby purges
// what nothing shows as it finishes entering: the next popup still finds its pictures and font decoded.
TEST_F(BalancePopupTest, TheNextPopupFindsItsPicturesDecodedAfterAScreenThatSharedThemAndAPurge) {
    TextureCache* textures = TextureCache::getInstance();
    show(0.2f, 0, 100, 0, 0, 0, 0, BalanceTool::COIN_FLIGHT);
    advanceSeconds(1.0);
    textures->waitForAsyncLoads();
    advance();
    Node* other = Node::create();
    other->addChild(Sprite::create(Tools::imageNameForName("Others/CurrencySymbols/gem")));
    other->addChild(LabelBMFont::create("12", BalanceTool::font()));
    scene->addChild(other);
    advance();
    other->removeFromParentAndCleanup(true);
    advance();
    textures->removeUnusedTextures();
    dropPicturesNoNodeHolds();
    const uint64_t decodes = textures->decodesInPlace();
    show(0.2f, 0, 100, 0, 3, 0, 0, BalanceTool::GEM_MODE);
    advanceSeconds(0.15);  // the first tick: the gems fly
    EXPECT_GT(flyingItems(), 0u);
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

TEST_F(BalancePopupTest, GemsFlyAtMostTwentyOnTheFirstTick) {
    struct Case {
        long long gain;
        size_t flown;
    };
    for (const Case& c : {Case{150, 20}, Case{3, 3}}) {
        BalanceTool* tool = show(1.5f, 0, 0, 10, 10 + c.gain, 0, 0, BalanceTool::GEM_MODE);
        RefPtr<BalanceTool> kept(tool);
        advanceSeconds(0.11);
        EXPECT_EQ(flyingItems(), c.flown) << c.gain;
        EXPECT_EQ(tool->getGemPanel()->getOpacity(), 255);
        EXPECT_EQ(tool->getCoinPanel()->getOpacity(), 0);
        advanceSeconds(0.3);
        EXPECT_EQ(flyingItems(), c.flown - 2) << "they leave 0.1 s apart, each after a 0.2 s flight";
        advanceSeconds(3.0);
        EXPECT_EQ(flyingItems(), 0u);
        EXPECT_EQ(tool->getParent(), nullptr);
    }
    EXPECT_EQ(g_callbacks, 2);
}

TEST_F(BalancePopupTest, GemAndBlackDiamondModesShareOneShot) {
    BalanceTool* tool = show(1.5f, 0, 0, 0, 7, 0, 12, BalanceTool::GEM_MODE | BalanceTool::BLACK_DIAMOND_MODE);
    RefPtr<BalanceTool> kept(tool);
    const float width = tool->getCoinPanel()->boundingBox().size.width;
    EXPECT_FLOAT_EQ(tool->getPanelGroup()->getPositionX(), 500.f + 1.1f * width + 0.35f * width);
    EXPECT_EQ(tool->getGemPanel()->getOpacity(), 255);
    EXPECT_EQ(tool->getBlackDiamondPanel()->getOpacity(), 255);
    EXPECT_EQ(tool->getCoinLabel()->getOpacity(), 0);
    advanceSeconds(0.11);
    EXPECT_EQ(flyingItems(), 7u) << "only the gems fly";
    advanceSeconds(2.0);
    EXPECT_EQ(flyingItems(), 0u);
    EXPECT_EQ(tool->getShownGems(), 7);
    EXPECT_EQ(tool->getShownBlackDiamonds(), 12);
    EXPECT_EQ(tool->getGemLabel()->getString(), "7");
}

TEST_F(BalancePopupTest, StepsRoundUpSoAFallingCountWaitsForTheDuration) {
    BalanceTool* tool = show(1.5f, 0, 0, 10, 9, 0, 0, BalanceTool::GEM_MODE);
    RefPtr<BalanceTool> kept(tool);
    advanceSeconds(0.55);
    EXPECT_EQ(tool->getShownGems(), 10) << "ceil(-1 / 1.5) is 0";
    EXPECT_TRUE(isOn(tool));
    EXPECT_EQ(flyingItems(), 0u) << "a falling count flies nothing";
    advanceSeconds(1.0);
    EXPECT_FALSE(isOn(tool));
    EXPECT_EQ(tool->getShownGems(), 10) << "closing snaps only the coins";
    EXPECT_EQ(g_callbacks, 1);
}

TEST_F(BalancePopupTest, AShortDurationSwingsAroundTheTargetAndClosesExact) {
    BalanceTool* tool = show(0.5f, 0, 100, 0, 0, 0, 0, 0);
    RefPtr<BalanceTool> kept(tool);
    advanceSeconds(0.11);
    EXPECT_DOUBLE_EQ(tool->getShownCoins(), 200.0);
    advanceSeconds(0.1);
    EXPECT_DOUBLE_EQ(tool->getShownCoins(), 0.0);
    EXPECT_EQ(flyingItems(), 0u) << "no flight option, nothing flies";
    advanceSeconds(0.35);
    EXPECT_FALSE(isOn(tool));
    EXPECT_EQ(tool->getCoinLabel()->getString(), "100");
    EXPECT_EQ(g_callbacks, 1);
}

TEST_F(BalancePopupTest, AnimationsDelayShowingAndTheCallback) {
    // Halving a gap of 5e9 every tick takes longer than the 2 s duration, so the close comes from the duration.
    BalanceTool* tool = show(2.0f, 0, 5e9, 0, 0, 0, 0,
                             BalanceTool::OPEN_ANIMATION | BalanceTool::CLOSE_ANIMATION |
                                 BalanceTool::PULSE_BEFORE_CLOSE | BalanceTool::SHOW_SOUND | BalanceTool::DIM_SCREEN);
    RefPtr<BalanceTool> kept(tool);
    const char* showSound = "Sound/AllSound/balance_tool_show_sound.mp3";
    EXPECT_FLOAT_EQ(tool->getPanelGroup()->getScale(), 0.01f);
    ASSERT_NE(tool->getDimOverlay(), nullptr);
    EXPECT_FLOAT_EQ(tool->getDimOverlay()->getPositionX(), -Tools::getLeftMargin());
    advanceSeconds(0.55);
    EXPECT_FLOAT_EQ(tool->getPanelGroup()->getScale(), 1.f);
    EXPECT_EQ(tool->getDimOverlay()->getOpacity(), 150);
    EXPECT_EQ(AudioEngine::getInstance()->countEvents(AudioEventKind::PLAY_EFFECT, showSound), 0u);
    advanceSeconds(0.1);  // showing starts 0.1 s after the opening
    EXPECT_EQ(AudioEngine::getInstance()->countEvents(AudioEventKind::PLAY_EFFECT, showSound), 1u);

    // Showing started at 0.6 s; the duration ends at 2.6 s, two pulses take 2 s, the shrink 0.5 s more.
    advanceSeconds(1.9);
    EXPECT_NE(tool->getCoinLabel()->getString(), "5,000,000,000");
    advanceSeconds(0.1);
    EXPECT_EQ(tool->getCoinLabel()->getString(), "5,000,000,000");
    advanceSeconds(1.9);
    EXPECT_FALSE(tool->isClosed());
    advanceSeconds(0.1);
    EXPECT_TRUE(tool->isClosed());
    EXPECT_FALSE(tool->getDimOverlay()->isVisible());
    EXPECT_EQ(g_callbacks, 0);
    EXPECT_TRUE(isOn(tool));
    advanceSeconds(0.55);
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_FALSE(isOn(tool));
    advanceSeconds(3.0);
    EXPECT_EQ(g_callbacks, 1);
}

TEST_F(BalancePopupTest, TheDimOverlayStaysAtTheLeftEdgeOfAMachine) {
    // A machine's screen starts at the window's left edge; other screens at the content area's.
    BaseStage* stage = BaseStage::create();
    ASSERT_NE(stage, nullptr);
    scene->addChild(stage);
    BalanceTool* onStage = BalanceTool::showAsChildOfNode(stage, Vec2(), Vec2(), 1.f, 0, 0, 0, 0, 0, 0,
                                                          BalanceTool::DIM_SCREEN, nullptr, nullptr);
    ASSERT_NE(onStage->getDimOverlay(), nullptr);
    EXPECT_EQ(onStage->getDimOverlay()->getPositionX(), 0.f);
    EXPECT_EQ(onStage->getDimOverlay()->getTag(), 231144);
    BalanceTool* onScreen = show(1.f, 0, 0, 0, 0, 0, 0, BalanceTool::DIM_SCREEN, false);
    EXPECT_FLOAT_EQ(onScreen->getDimOverlay()->getPositionX(), -Tools::getLeftMargin());
    EXPECT_NE(Tools::getLeftMargin(), 0.f);
    advanceSeconds(0.2);
}

TEST_F(BalancePopupTest, TheOwnerMayLeaveFirstAndTheScreenMayCloseFirst) {
    // The owner leaves the scene while the popup counts: the popup holds it and calls it once.
    BalanceTool* tool = show(0.5f, 0, 0, 0, 0, 0, 0, 0);
    screen->removeChild(owner, true);
    owner = nullptr;
    EXPECT_FALSE(g_ownerDestroyed);
    advanceSeconds(0.15);
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_TRUE(g_ownerDestroyed) << "the popup let go of its owner after the call";
    (void)tool;

    // The screen closes before the popup does: no call, no tick, and the held owner is let go.
    g_ownerDestroyed = false;
    Owner* second = Owner::create();
    BalanceTool::showAsChildOfNode(screen, Vec2(500, 400), Vec2(100, 100), 1.5f, 0, 5000, 0, 0, 0, 0,
                                   BalanceTool::COIN_FLIGHT, second, callfunc_selector(Owner::onBalanceShown));
    advanceSeconds(0.25);
    scene->removeChild(screen, true);
    screen = nullptr;
    advanceSeconds(3.0);
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_TRUE(g_ownerDestroyed);
}

TEST_F(BalancePopupTest, WaysToShowIt) {
    // On the running scene's first child, at z order 1001.
    BalanceTool* onScene = BalanceTool::showAsChildOfCurrentSceneWithPosition(Vec2(1, 2), Vec2(3, 4), 1.f, 0, 0, 0, 0,
                                                                              0, 0, 0, nullptr, nullptr);
    ASSERT_NE(onScene, nullptr);
    EXPECT_EQ(onScene->getParent(), screen);
    EXPECT_EQ(onScene->getZOrder(), BalanceTool::kSceneZOrder);

    BalanceTool* built =
        BalanceTool::createAsChildOfNode(screen, Vec2(), Vec2(), 1.f, 0, 10, 0, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getParent(), nullptr);
    built->show();
    EXPECT_EQ(built->getParent(), screen);

    BalanceTool* atZ =
        BalanceTool::showAsChildOfNode(screen, 7, Vec2(), Vec2(), 1.f, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    EXPECT_EQ(atZ->getZOrder(), 7);

    EXPECT_EQ(BalanceTool::createAsChildOfNode(nullptr, Vec2(), Vec2(), 1.f, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr),
              nullptr);

    // A duration that cannot divide is logged; the close comes at once and the ticks of the closing
    // animation close whole gaps.
    BalanceTool* instant = BalanceTool::showAsChildOfNode(screen, Vec2(), Vec2(), 0.f, 0, 300, 0, 4, 0, 0,
                                                          BalanceTool::CLOSE_ANIMATION, nullptr, nullptr);
    RefPtr<BalanceTool> kept(instant);
    EXPECT_TRUE(logged("is not positive"));
    advanceSeconds(0.15);
    EXPECT_TRUE(instant->isClosed());
    advanceSeconds(0.5);
    EXPECT_FALSE(isOn(instant));
    EXPECT_DOUBLE_EQ(instant->getShownCoins(), 300.0);
    EXPECT_EQ(instant->getShownGems(), 4);
    advanceSeconds(1.5);
    for (Node* child : screen->getChildren()) {
        EXPECT_EQ(dynamic_cast<BalanceTool*>(child), nullptr) << "every popup has removed itself";
    }
}

}  // namespace

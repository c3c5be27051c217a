// The sack hunt on scripted draws and the fixed clock: the seven waves of 4, 5, 5, 6, 6, 7 and 7 sacks and
// none in the last 2 s, the kinds by their draw, the rewards of 12..32 and 50..164 counted up at 50 a
// second, the order of plain shots and shotgun blasts, bombs that reach only the sacks on screen, a sack's
// shells given once, everything earned handed back (with the floor of 200), the clock's label, the shot
// under the finger, and the touches: the sack menu, registered after the screen at the same priority, is
// asked first.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "FeaturePackage.h"
#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/action/SackForBonus.h"
#include "bonus/action/SackHuntBonus.h"
#include "bonus/common/BonusFactory.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

// The game with its waves in reach: a case that places its own sacks stops the waves.
class QuietHunt : public SackHuntBonus {
public:
    static QuietHunt* create() { return qx::createWith(new (std::nothrow) QuietHunt()); }
    void haltWaves() {
        if (spawnLoopAction) stopAction(spawnLoopAction);
    }

protected:
    QuietHunt() = default;
};

// Every draw this value: a sack placed at 0.51 W waits 1.49 s, then flies through (0.51 W, 0.39 H) and
// (0.99 W, 0.79 H) to 0.51 W at the top; a coin sack pays 149 % 21 + 12 = 14, a gem sack 149 % 115 + 50 = 84;
// an explosion comes after 0.5 s; the wave's kind is 149 % 99 = 50, a coin sack.
constexpr uint32_t kDraw = 149;
constexpr double kWait = 1.49;
constexpr int kCoinReward = 14;
constexpr int kGemReward = 84;

class SackHuntBonusTest : public bonustest::BonusGameTest<SackHuntBonus> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        ASSERT_TRUE(package.install(SackHuntBonus::kFeature, "Sack_hunt_bonus"));
        RandomSource::setScriptedSequence({kDraw});
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        BonusGameTest::TearDown();
    }
    template <typename T = QuietHunt>
    T* open() {
        T* game = T::create();
        if (!game) return nullptr;
        adopt(game);
        return game;
    }
    static qx::Vec2 worldPoint(qx::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    // The Go button pressed as a player does; the time since then is kept in `sinceGo`.
    void go(SackHuntBonus* game) {
        ASSERT_NE(game->getGoButton(), nullptr);
        tap(worldPoint(game->getGoButton()));
        ASSERT_TRUE(game->isStarted());
        sinceGo = kFrame;
    }
    void runTo(double secondsAfterGo) {
        if (secondsAfterGo > sinceGo) advanceSeconds(secondsAfterGo - sinceGo);
        sinceGo = secondsAfterGo;
    }
    // A quiet game after Go: no waves, no sacks but the case's own.
    QuietHunt* openQuiet() {
        QuietHunt* game = open();
        if (!game) return nullptr;
        go(game);
        game->haltWaves();
        for (SackForBonus* sack : game->getSacks()) sack->markRemoved();
        return game;
    }
    // A sack of that kind, spawned now; the clock run until it is on screen (0.5 s into its flight).
    SackForBonus* flyingSack(SackHuntBonus* game, SACK_FOR_BONUS_TYPES kind, bool waitForIt = true) {
        game->spawnSackWithType(kind);
        SackForBonus* sack = game->getSacks().back();
        if (waitForIt) runTo(sinceGo + kWait + 0.5);
        return sack;
    }
    // "plain" or "blast": the shot the last tap made.
    std::string lastShot() const {
        for (auto it = audioRecord().rbegin(); it != audioRecord().rend(); ++it) {
            if (it->kind != qx::AudioEventKind::PLAY_EFFECT) continue;
            if (it->path.find("sack_hunt_bonus_shutgun_shoot.mp3") != std::string::npos) return "blast";
            if (it->path.find("sack_hunt_bonus_shoot.mp3") != std::string::npos) return "plain";
        }
        return "none";
    }

    bonustest::FeaturePackage package;
    double sinceGo = 0.0;
    // Open sky, away from where the sacks fly (0.51 W and to the right).
    const qx::Vec2 sky{150.f, 300.f};
};

TEST_F(SackHuntBonusTest, TheFactoryMakesItForBonusElevenWithItsOwnPlayAndThePackagesPictures) {
    Bonus* game = BonusFactory::GenerateBonus(11, nullptr);
    ASSERT_NE(dynamic_cast<SackHuntBonus*>(game), nullptr);
    scene->addChild(game);
    EXPECT_FALSE(game->isSharedPlayRunning());
    EXPECT_FALSE(logged("SackHuntBonus::featurePicture")) << "every picture is in the package";
    game->removeFromParent();
}

TEST_F(SackHuntBonusTest, SevenWavesOf4To7SacksNoneInTheLastTwoSecondsAndAGameWithoutHitsHandsBack200) {
    auto* game = open<SackHuntBonus>();
    ASSERT_NE(game, nullptr);
    // Read after its opener removed it.
    qx::RefPtr<SackHuntBonus> keep(game);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:35");
    advanceSeconds(3.0);
    EXPECT_EQ(game->getTimeLeft(), SackHuntBonus::kGameTime) << "the clock waits for Go";
    EXPECT_TRUE(game->getSacks().empty());
    go(game);

    std::vector<size_t> waves;
    std::vector<std::string> labels;
    size_t before = 0;
    bool redAtFive = false;
    int lastTimeLeft = game->getTimeLeft();
    for (int frame = 0; frame < 40 * 60 && opener.scores.empty(); ++frame) {
        advance();
        if (game->getSacks().size() != before) {
            waves.push_back(game->getSacks().size() - before);
            before = game->getSacks().size();
        }
        if (game->getTimeLeft() != lastTimeLeft) {
            lastTimeLeft = game->getTimeLeft();
            labels.push_back(game->getTimeLabel()->getString());
            if (lastTimeLeft == SackHuntBonus::kBlinkTimeLeft) {
                advance();
                redAtFive = game->getTimeLabel()->getColor() == qx::Color3B(255, 0, 0);
            }
            if (lastTimeLeft == SackHuntBonus::kLastSpawnTimeLeft) {
                // The spawner refuses, whoever asks.
                game->spawnWave();
                game->spawnSackWithType(SACK_FOR_BONUS_GEM);
                EXPECT_EQ(game->getSacks().size(), before) << "a sack in the last 2 s";
            }
        }
    }
    EXPECT_EQ(waves, (std::vector<size_t>{4, 5, 5, 6, 6, 7, 7}));
    EXPECT_EQ(game->getWaveCount(), 7);
    EXPECT_TRUE(redAtFive) << "the label blinks red at 5 s";
    std::vector<std::string> expected;
    for (int s = 34; s >= 0; --s) expected.push_back(s >= 10 ? "00:" + std::to_string(s) : "00:0" + std::to_string(s));
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(opener.scores, (std::vector<double>{200.0})) << "nothing hit: the floor";
}

TEST_F(SackHuntBonusTest, TheKindOfASackFollowsItsDraw) {
    const struct {
        uint32_t draw;
        SACK_FOR_BONUS_TYPES kind;
    } cases[] = {
        {0, SACK_FOR_BONUS_COIN},     {68, SACK_FOR_BONUS_COIN}, {69, SACK_FOR_BONUS_SHUTGUN},
        {78, SACK_FOR_BONUS_SHUTGUN}, {79, SACK_FOR_BONUS_BOMB}, {93, SACK_FOR_BONUS_BOMB},
        {94, SACK_FOR_BONUS_GEM},     {98, SACK_FOR_BONUS_GEM},  {99 + 69, SACK_FOR_BONUS_SHUTGUN},
    };
    for (const auto& c : cases) {
        RandomSource::setScriptedSequence({c.draw});
        auto* game = open<SackHuntBonus>();
        ASSERT_NE(game, nullptr);
        go(game);
        ASSERT_EQ(game->getSacks().size(), 4u) << "draw " << c.draw;
        EXPECT_EQ(game->getSacks().front()->getSackType(), c.kind) << "draw " << c.draw;
        game->removeFromParentAndCleanup(true);
    }
}

TEST_F(SackHuntBonusTest, ACaughtSackPaysItsRewardCountedUpAt50ASecond) {
    const struct {
        SACK_FOR_BONUS_TYPES kind;
        uint32_t draw;
        int reward;
    } cases[] = {
        {SACK_FOR_BONUS_COIN, 0, 12},   {SACK_FOR_BONUS_COIN, 20, 32},  {SACK_FOR_BONUS_COIN, 21, 12},
        {SACK_FOR_BONUS_GEM, 0, 50},    {SACK_FOR_BONUS_GEM, 114, 164}, {SACK_FOR_BONUS_GEM, 115, 50},
        {SACK_FOR_BONUS_SHUTGUN, 0, 0}, {SACK_FOR_BONUS_BOMB, 0, 0},
    };
    for (const auto& c : cases) {
        RandomSource::setScriptedSequence({kDraw});
        QuietHunt* game = openQuiet();
        ASSERT_NE(game, nullptr);
        SackForBonus* sack = flyingSack(game, c.kind);
        ASSERT_TRUE(sack->getIsOnScreen());
        RandomSource::setScriptedSequence({c.draw});
        tap(worldPoint(sack));
        EXPECT_TRUE(sack->getIsCaught());
        EXPECT_FALSE(sack->isVisible()) << "a tapped sack goes at once";
        EXPECT_EQ(game->getPendingWin() + game->getShownWin(), c.reward) << "kind " << c.kind << " draw " << c.draw;
        // One a tick of 0.02 s.
        advanceSeconds(0.2);
        EXPECT_NEAR(game->getShownWin(), std::min(c.reward, 10), 1);
        advanceSeconds(4.0);
        EXPECT_EQ(game->getShownWin(), c.reward);
        EXPECT_EQ(game->getWinLabel()->getString(), std::to_string(c.reward));
        tap(worldPoint(sack));
        advanceSeconds(1.0);
        EXPECT_EQ(game->getShownWin(), c.reward) << "a sack pays once";
        game->removeFromParentAndCleanup(true);
    }
}

TEST_F(SackHuntBonusTest, PlainShotsAndShotgunBlastsComeInTheirOrder) {
    QuietHunt* game = openQuiet();
    ASSERT_NE(game, nullptr);
    const struct {
        const char* what;  // "sky" or "shotgun": a tap on open sky, or on a shotgun sack that just came up
        const char* shot;
        int shells;
    } steps[] = {
        {"sky", "plain", 0},
        // The tap that brings the first shells is a plain shot; the next one a blast.
        {"shotgun", "plain", 5},
        {"sky", "blast", 4},
        {"sky", "blast", 3},
        // With shells in hand a shotgun sack's tap is a blast too, and uses one.
        {"shotgun", "blast", 7},
        {"sky", "blast", 6},
        {"sky", "blast", 5},
        {"sky", "blast", 4},
        {"sky", "blast", 3},
        {"sky", "blast", 2},
        {"sky", "blast", 1},
        {"sky", "blast", 0},
        // The last shell went on a blast: the next shotgun sack's tap is a blast.
        {"shotgun", "blast", 4},
        {"sky", "blast", 3},
        {"sky", "blast", 2},
        {"sky", "blast", 1},
        {"sky", "blast", 0},
        // With none, a plain shot; after it the tap that brings shells is plain again.
        {"sky", "plain", 0},
        {"shotgun", "plain", 5},
        {"sky", "blast", 4},
    };
    int step = 0;
    for (const auto& s : steps) {
        ++step;
        if (std::string(s.what) == "shotgun") {
            SackForBonus* sack = flyingSack(game, SACK_FOR_BONUS_SHUTGUN);
            tap(worldPoint(sack));
            EXPECT_TRUE(sack->getIsCaught()) << "step " << step;
        } else {
            tap(sky);
        }
        EXPECT_EQ(lastShot(), s.shot) << "step " << step;
        EXPECT_EQ(game->getShells(), s.shells) << "step " << step;
        EXPECT_EQ(game->getShellsIcon()->isVisible(), s.shells > 0) << "step " << step;
        EXPECT_EQ(game->getShellsLabel()->getString(), "x" + std::to_string(s.shells)) << "step " << step;
    }
    ASSERT_LT(sinceGo, 30.0) << "the steps fit in the game";
}

TEST_F(SackHuntBonusTest, ABombExplodesTheSacksOnScreenEachPayingOnceAndSparesTheOthers) {
    QuietHunt* game = openQuiet();
    ASSERT_NE(game, nullptr);
    SackForBonus* first = flyingSack(game, SACK_FOR_BONUS_COIN, false);
    runTo(sinceGo + 0.5);
    SackForBonus* bomb = flyingSack(game, SACK_FOR_BONUS_BOMB, false);
    runTo(sinceGo + 2.1);
    SackForBonus* gem = flyingSack(game, SACK_FOR_BONUS_GEM, false);
    runTo(sinceGo + 0.1);
    // First and bomb fly on screen; the gem sack still waits below.
    ASSERT_TRUE(first->getIsOnScreen());
    ASSERT_TRUE(bomb->getIsOnScreen());
    ASSERT_FALSE(gem->getIsOnScreen());

    tap(worldPoint(bomb));
    EXPECT_TRUE(first->getIsCaught());
    EXPECT_TRUE(bomb->getIsCaught());
    EXPECT_FALSE(gem->getIsCaught());
    EXPECT_EQ(effectsPlayed("sack_hunt_bonus_bomb.mp3"), 1u);
    EXPECT_TRUE(first->isVisible()) << "an exploded sack goes after its delay";
    advanceSeconds(0.6);
    EXPECT_FALSE(first->isVisible());
    advanceSeconds(3.0);
    EXPECT_EQ(game->getShownWin(), kCoinReward) << "the bomb pays nothing, the coin sack its reward once";
    EXPECT_FALSE(gem->getIsCaught()) << "a sack not on screen survives";
    EXPECT_EQ(effectsPlayed("sack_hunt_bonus_bomb.mp3"), 1u);
}

TEST_F(SackHuntBonusTest, AShotgunSackGivesItsShellsOnceWhateverReachesIt) {
    const struct {
        const char* name;
        bool tapTheShotgunSack;  // else a blast beside it takes both
        int shells;              // after: 5 in hand, one used, 5 once
    } cases[] = {
        {"a blast takes the shotgun sack and then, later in spawn order, a bomb sack", false, 9},
        {"the shotgun sack's tap is a blast that takes a bomb sack", true, 9},
    };
    for (const auto& c : cases) {
        RandomSource::setScriptedSequence({kDraw});
        const size_t shellSounds = effectsPlayed("sack_hunt_bonus_got_shells.mp3");
        QuietHunt* game = openQuiet();
        ASSERT_NE(game, nullptr);
        // Shells in hand: the first shotgun sack's tap is a plain shot.
        tap(worldPoint(flyingSack(game, SACK_FOR_BONUS_SHUTGUN)));
        ASSERT_EQ(game->getShells(), 5) << c.name;
        SackForBonus* shotgun = flyingSack(game, SACK_FOR_BONUS_SHUTGUN, false);
        SackForBonus* bomb = flyingSack(game, SACK_FOR_BONUS_BOMB);
        ASSERT_EQ(worldPoint(shotgun), worldPoint(bomb)) << "they fly together";
        const qx::Vec2 at = worldPoint(shotgun);
        tap(c.tapTheShotgunSack ? at : at + qx::Vec2(0.f, 100.f));
        EXPECT_EQ(lastShot(), "blast") << c.name;
        EXPECT_TRUE(shotgun->getIsCaught()) << c.name;
        EXPECT_TRUE(bomb->getIsCaught()) << c.name;
        EXPECT_EQ(game->getShells(), c.shells) << c.name;
        advanceSeconds(1.0);
        EXPECT_EQ(game->getShells(), c.shells) << c.name << ": and none when it is removed";
        EXPECT_EQ(effectsPlayed("sack_hunt_bonus_got_shells.mp3") - shellSounds, 2u) << c.name;
        game->removeFromParentAndCleanup(true);
    }
}

TEST_F(SackHuntBonusTest, TheWinHandedBackIsEverythingEarned) {
    QuietHunt* game = openQuiet();
    ASSERT_NE(game, nullptr);
    runTo(30.0);
    SackForBonus* counted = flyingSack(game, SACK_FOR_BONUS_GEM, false);
    runTo(32.0);
    // The bomb first in the menu, so that a tap where both fly takes the bomb.
    SackForBonus* bomb = flyingSack(game, SACK_FOR_BONUS_BOMB, false);
    SackForBonus* caughtLate = flyingSack(game, SACK_FOR_BONUS_GEM, false);
    // Gem sacks pay 149 from here; an explosion comes after 0.5 s.
    RandomSource::setScriptedSequence({99});
    runTo(33.0);
    ASSERT_TRUE(counted->getIsOnScreen());
    tap(worldPoint(counted));
    runTo(34.8);
    ASSERT_TRUE(bomb->getIsOnScreen());
    ASSERT_TRUE(caughtLate->getIsOnScreen());
    tap(worldPoint(bomb));
    ASSERT_TRUE(caughtLate->getIsCaught());
    ASSERT_TRUE(caughtLate->isVisible()) << "its explosion is still to come";
    ASSERT_GT(game->getPendingWin(), 0) << "the first gem sack is still counting";
    runTo(35.2);
    // 149 counted or counting, and 149 of the sack caught but not yet removed.
    EXPECT_EQ(opener.scores, (std::vector<double>{298.0}));
}

TEST_F(SackHuntBonusTest, TheSackMenuIsAskedBeforeTheScreenAndAShotLandsUnderTheFinger) {
    const struct {
        const char* name;
        float offsetX;  // where the game stands in the window
    } cases[] = {{"at the window's origin", 0.f}, {"moved right by the left margin", 88.f}};
    for (const auto& c : cases) {
        qx::Node* holder = qx::Node::create();
        holder->setPosition(qx::Vec2(c.offsetX, 0.f));
        scene->addChild(holder);
        // A button below the game, at the priority of an ordinary menu.
        int pressesBelow = 0;
        qx::MenuItem* below = qx::MenuItem::create([&pressesBelow](qx::Ref*) { ++pressesBelow; });
        below->setContentSize(qx::Director::getInstance()->getWinSize());
        below->setAnchorPoint(qx::Vec2::ZERO);
        qx::Menu* belowMenu = qx::Menu::create(below, nullptr);
        belowMenu->setPosition(qx::Vec2::ZERO);
        holder->addChild(belowMenu);

        QuietHunt* game = QuietHunt::create();
        ASSERT_NE(game, nullptr);
        game->registerResponder(&opener, callfuncO_selector(bonustest::Opener::onBonusEnded));
        holder->addChild(game);
        go(game);
        game->haltWaves();
        for (SackForBonus* sack : game->getSacks()) sack->markRemoved();
        qx::TouchDispatcher* dispatcher = qx::Director::getInstance()->getTouchDispatcher();
        int screenPriority = 0;
        int menuPriority = 0;
        ASSERT_TRUE(dispatcher->getPriority(game, screenPriority));
        ASSERT_TRUE(dispatcher->getPriority(game->getSackMenu(), menuPriority));
        EXPECT_EQ(screenPriority, -259) << c.name;
        EXPECT_EQ(menuPriority, -259) << c.name;

        SackForBonus* sack = flyingSack(game, SACK_FOR_BONUS_COIN);
        const qx::Vec2 before = game->getLastTouch();
        tap(worldPoint(sack));
        EXPECT_TRUE(sack->getIsCaught()) << c.name << ": the menu took the tap";
        EXPECT_EQ(game->getLastTouch(), before) << c.name << ": the screen was not asked";

        tap(sky);
        const qx::Vec2 sight = worldPoint(game->getSight());
        EXPECT_NEAR(sight.x, sky.x, 0.01f) << c.name << ": the sight stands under the finger";
        EXPECT_NEAR(sight.y, sky.y, 0.01f) << c.name;
        EXPECT_EQ(pressesBelow, 0) << c.name << ": nothing below the game is touched";
        holder->removeFromParentAndCleanup(true);
        RandomSource::setScriptedSequence({kDraw});
    }
}

TEST_F(SackHuntBonusTest, AfterTheEndNothingIsEarnedAndAGameRemovedMidPlayCallsNobody) {
    QuietHunt* game = openQuiet();
    ASSERT_NE(game, nullptr);
    runTo(32.5);
    // A sack in the air when the clock ends; the game stays (its opener leaves it there).
    SackForBonus* late = flyingSack(game, SACK_FOR_BONUS_COIN, false);
    opener.game = nullptr;
    runTo(35.1);
    ASSERT_EQ(opener.scores, (std::vector<double>{200.0}));
    ASSERT_TRUE(game->isGameOver());
    ASSERT_TRUE(late->isVisible());
    ASSERT_TRUE(late->getIsOnScreen());
    tap(worldPoint(late));
    EXPECT_FALSE(late->getIsCaught());
    tap(sky);
    advanceSeconds(3.0);
    EXPECT_EQ(game->getShownWin(), 200);
    EXPECT_EQ(opener.scores.size(), 1u);
    game->removeFromParentAndCleanup(true);

    // A game taken away with sacks in the air: its flights, explosions and clock stop with it.
    QuietHunt* other = openQuiet();
    ASSERT_NE(other, nullptr);
    SackForBonus* bomb = flyingSack(other, SACK_FOR_BONUS_BOMB);
    flyingSack(other, SACK_FOR_BONUS_COIN, false);
    tap(worldPoint(bomb));
    opener.game = nullptr;
    other->removeFromParentAndCleanup(true);
    advanceSeconds(40.0);
    EXPECT_EQ(opener.scores.size(), 1u);
}

TEST_F(SackHuntBonusTest, WithoutItsPackageTheGameStillPlaysOnStandInsOfTheArtsSize) {
    package.remove();
    QuietHunt* game = openQuiet();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(logged("SackHuntBonus::featurePicture - "));
    SackForBonus* sack = flyingSack(game, SACK_FOR_BONUS_GEM);
    EXPECT_EQ(sack->getContentSize(), qx::Size(90.f * 1.25f, 100.f * 1.25f));
    EXPECT_EQ(sack->getTrailEffect(), nullptr) << "no emitter without its file";
    tap(worldPoint(sack));
    EXPECT_TRUE(sack->getIsCaught());
    EXPECT_EQ(game->getPendingWin(), kGemReward);
}

}  // namespace

// TNT nuggets on scripted draws and the fixed clock: the needle's zones at their exact bounds, three rounds
// of any mix adding up to 300..720 with 4, 3 or 2 nuggets reaching the bar, the round label and the damage
// images, the count-up of a 170 round, the throw by the drawn offsets, the close 5.5 s after the last round,
// and touches on the power bar (one detonation for two quick touches, none before the play button).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/action/TntNuggetsBonus.h"
#include "bonus/common/BonusFactory.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

namespace fs = std::filesystem;

// Where on the power bar (a share of its width from its left edge) a stop lands in each zone.
constexpr float kOuter = 0.1f;
constexpr float kMiddle = 0.3f;
constexpr float kCentre = 0.5f;

class TntNuggetsBonusTest : public bonustest::BonusGameTest<TntNuggetsBonus> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        // The feature's package, as its download leaves it.
        const fs::path folder = Tools::getAssetsPathByFeature(TntNuggetsBonus::kFeature);
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(qxtest::sourceDir() + "/data/Images/Big/Feature/Bonus_tnt"))
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
        RandomSource::setScriptedSequence({0u});
    }
    void TearDown() override {
        kept.clear();
        BonusGameTest::TearDown();
    }
    TntNuggetsBonus* open() {
        auto* game = dynamic_cast<TntNuggetsBonus*>(BonusFactory::GenerateBonus(10, nullptr));
        if (!game) return nullptr;
        adopt(game);
        // Held past the close, so that a case reads what the game ended with.
        kept.emplace_back(game);
        return game;
    }
    static void placeNeedle(TntNuggetsBonus* game, float share) {
        qx::Sprite* bar = game->getPowerBar();
        const float w = bar->getContentSize().width;
        const float left = bar->getPositionX() - w / 2;
        game->getNeedle()->setPositionX(left + share * w);
    }
    // Stops the needle at that share of the bar with the fire button and plays the round out: until the
    // next round is armed or the game has closed. Answers the nuggets that reached the win bar.
    size_t playRound(TntNuggetsBonus* game, float share) {
        const size_t before = effectsPlayed("tnt_bonus_cash_nugget.mp3");
        placeNeedle(game, share);
        game->getFireButton()->activate();
        EXPECT_FALSE(game->isArmed());
        for (int frame = 0; frame < 30 * 60 && opener.scores.empty() && !game->isArmed(); ++frame) advance();
        return effectsPlayed("tnt_bonus_cash_nugget.mp3") - before;
    }
    void start(TntNuggetsBonus* game) {
        ASSERT_NE(game->getPlayButton(), nullptr);
        game->getPlayButton()->activate();
        ASSERT_TRUE(game->isArmed());
    }
    qx::Texture2D* packageTexture(const std::string& name) const {
        return qx::TextureCache::getInstance()->addImage(Tools::imageNameByFeatureTag(name, TntNuggetsBonus::kFeature));
    }

    std::vector<qx::RefPtr<TntNuggetsBonus>> kept;
};

TEST_F(TntNuggetsBonusTest, TheNeedleZonesWithTheirBoundsInTheOuterZone) {
    TntNuggetsBonus* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isSharedPlayRunning());
    struct Case {
        float share;
        int zone;
    };
    for (const Case& c :
         {Case{0.435f, 2}, Case{0.565f, 2}, Case{0.25f, 1}, Case{0.75f, 1}, Case{0.44f, 3}, Case{0.5f, 3},
          Case{0.56f, 3}, Case{0.26f, 2}, Case{0.74f, 2}, Case{0.05f, 1}, Case{0.95f, 1}}) {
        placeNeedle(game, c.share);
        EXPECT_EQ(game->getNeedlePosition(), c.zone) << c.share;
    }
}

TEST_F(TntNuggetsBonusTest, ThreeRoundsAddUpTheirZonesWithTheirNuggetsAndDamage) {
    struct Case {
        float shares[3];
        int total;
        size_t nuggets[3];
    };
    for (const Case& c :
         {Case{{kCentre, kCentre, kCentre}, 720, {4, 4, 4}}, Case{{kOuter, kOuter, kOuter}, 300, {2, 2, 2}},
          Case{{kCentre, kMiddle, kOuter}, 510, {4, 3, 2}}}) {
        SCOPED_TRACE(c.total);
        opener.scores.clear();
        TntNuggetsBonus* game = open();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getRoundLabel()->getString(), "0/3");
        start(game);
        int expectedTotal = 0;
        for (int round = 1; round <= 3; ++round) {
            EXPECT_EQ(game->getRoundLabel()->getString(), std::to_string(round) + "/3");
            EXPECT_EQ(game->getRound(), round);
            const size_t nuggets = playRound(game, c.shares[round - 1]);
            EXPECT_EQ(nuggets, c.nuggets[round - 1]) << "round " << round;
            expectedTotal += TntNuggetsBonus::roundValueOfZone(nuggets == 4 ? 3 : nuggets == 3 ? 2 : 1);
            EXPECT_EQ(game->getTotalWin(), expectedTotal);
            // Two nuggets arrive before the 2 s count-up ends: it runs on into the next round.
            advanceSeconds(0.25);
            EXPECT_EQ(game->getWinLabel()->getString(), std::to_string(expectedTotal)) << "the count-up ended";
            EXPECT_EQ(game->getDetonatedMountain()->getTexture(),
                      packageTexture("tnt_bonus_detonated_mountain_" + std::to_string(round + 1)));
        }
        // After the third round no fourth starts: the round stays the third until the close.
        EXPECT_FALSE(game->isArmed());
        EXPECT_EQ(game->getRound(), 3);
        EXPECT_EQ(game->getRoundLabel()->getString(), "3/3");
        ASSERT_EQ(opener.scores.size(), 1u);
        EXPECT_DOUBLE_EQ(opener.scores[0], c.total);
    }
}

TEST_F(TntNuggetsBonusTest, TheCloseComesFiveAndAHalfSecondsAfterTheLastRound) {
    TntNuggetsBonus* game = open();
    ASSERT_NE(game, nullptr);
    start(game);
    playRound(game, kOuter);
    playRound(game, kOuter);
    // The third round: the last nugget arrives, 1.0 s later the round start ends the game, 5.5 s after that
    // the win goes back.
    placeNeedle(game, kOuter);
    game->getFireButton()->activate();
    const size_t cash = effectsPlayed("tnt_bonus_cash_nugget.mp3");
    for (int frame = 0; frame < 20 * 60 && effectsPlayed("tnt_bonus_cash_nugget.mp3") < cash + 2; ++frame) advance();
    ASSERT_EQ(effectsPlayed("tnt_bonus_cash_nugget.mp3"), cash + 2);
    advanceSeconds(6.4);
    EXPECT_TRUE(opener.scores.empty());
    EXPECT_FALSE(qx::Director::getInstance()->getTouchDispatcher()->isDelegateRegistered(game))
        << "the power bar takes no touch once the game ends";
    advanceSeconds(0.2);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 300.0);
}

TEST_F(TntNuggetsBonusTest, TheCountUpOfA170RoundAddsFourAndAQuarterAStep) {
    TntNuggetsBonus* game = open();
    ASSERT_NE(game, nullptr);
    start(game);
    playRound(game, kCentre);
    ASSERT_EQ(game->getWinLabel()->getString(), "240");

    placeNeedle(game, kMiddle);
    game->getFireButton()->activate();
    std::vector<std::string> shown;
    for (int frame = 0; frame < 20 * 60 && !game->isArmed(); ++frame) {
        advance();
        const std::string text = game->getWinLabel()->getString();
        if (text != (shown.empty() ? std::string("240") : shown.back())) shown.push_back(text);
    }
    std::vector<std::string> expected;
    for (int step = 1; step <= TntNuggetsBonus::kCountUpSteps; ++step)
        expected.push_back(std::to_string(240 + static_cast<int>(170.f / 40.f * static_cast<float>(step))));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(expected.back(), "410");
}

// A scripted draw of 11 gives the offset d = (11 - 6) x 4 = 20, a wait of 1 x 0.02 s and the second landing
// sound; a draw of 0 gives d = -24 and the first. Each piece lands at (0.22 - 0.015 i) H, bounced 3 d on.
TEST_F(TntNuggetsBonusTest, ThePiecesFallByTheirDrawnOffsets) {
    struct Case {
        uint32_t draw;
        float d;
        const char* sound;
    };
    for (const Case& c : {Case{11u, 20.f, "tnt_bonus_rock_hit_03.mp3"}, Case{0u, -24.f, "tnt_bonus_rock_hit_02.mp3"}}) {
        SCOPED_TRACE(c.draw);
        TntNuggetsBonus* game = open();
        ASSERT_NE(game, nullptr);
        start(game);
        RandomSource::setScriptedSequence({c.draw});
        placeNeedle(game, kOuter);
        game->getFireButton()->activate();
        const size_t sounds = effectsPlayed(c.sound);
        // The throw comes 0.5 + 0.5 + 0.3 + 0.305 + 2.5 s after the stop; the last of four pieces lands
        // 0.75 + 0.02 + 0.4 s later.
        advanceSeconds(4.105 + 1.17 + 0.5);
        const std::vector<qx::Sprite*>& pieces = game->getPieces();
        ASSERT_EQ(pieces.size(), 4u);
        const qx::Size window = qx::Director::getInstance()->getWinSize();
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i]->getPositionX(), window.width * (0.45f + 0.005f * c.d) + 4.f * c.d, 0.01f) << i;
            EXPECT_NEAR(pieces[i]->getPositionY(), (0.22f - 0.015f * static_cast<float>(i)) * window.height, 0.01f)
                << i;
        }
        EXPECT_EQ(effectsPlayed(c.sound), sounds + 4);
        game->removeFromParent();
    }
}

// The game's handler at -260 takes the power bar's touches ahead of the popup's blocker: a touch there while
// armed detonates, a second quick one is claimed and does nothing; a touch elsewhere goes on to the blocker.
TEST_F(TntNuggetsBonusTest, TwoQuickTouchesOnThePowerBarDetonateOnce) {
    qx::TouchDispatcher* dispatcher = qx::Director::getInstance()->getTouchDispatcher();
    TntNuggetsBonus* game = open();
    ASSERT_NE(game, nullptr);
    int priority = 0;
    ASSERT_TRUE(dispatcher->getPriority(game, priority));
    EXPECT_EQ(priority, TntNuggetsBonus::kTouchPriority);
    const qx::Vec2 bar = centreOf(game->getPowerBar());

    const size_t blocked = logCount("ModalLayer::doNothing");
    tap(bar);
    EXPECT_EQ(effectsPlayed("tnt_bonus_bob_effort.mp3"), 0u) << "nothing before the play button";
    EXPECT_EQ(logCount("ModalLayer::doNothing"), blocked) << "the touch is the game's all the same";

    tap(centreOf(game->getPlayButton()));
    ASSERT_TRUE(game->isArmed());
    tap(bar);
    tap(bar);
    EXPECT_FALSE(game->isArmed());
    EXPECT_EQ(effectsPlayed("tnt_bonus_bob_effort.mp3"), 1u);
    EXPECT_EQ(logCount("ModalLayer::doNothing"), blocked);
    EXPECT_FALSE(game->getFireButton()->isEnabled());

    tap(qx::Vec2(bar.x, 0.5f * bar.y));
    EXPECT_EQ(logCount("ModalLayer::doNothing"), blocked + 1) << "a touch off the bar is not the game's";
}

// Every later step is an action or a timer of the game or its nodes: a game removed mid-round does nothing
// more (the sanitizer build would see a step reach it).
TEST_F(TntNuggetsBonusTest, AGameRemovedMidRoundDoesNothingMore) {
    for (double seconds : {0.7, 2.0, 4.5, 6.5}) {
        SCOPED_TRACE(seconds);
        TntNuggetsBonus* game = open();
        ASSERT_NE(game, nullptr);
        start(game);
        placeNeedle(game, kCentre);
        game->getFireButton()->activate();
        advanceSeconds(seconds);
        game->removeFromParentAndCleanup(true);
        kept.clear();
        advanceSeconds(15.0);
        EXPECT_TRUE(opener.scores.empty());
    }
}

}  // namespace

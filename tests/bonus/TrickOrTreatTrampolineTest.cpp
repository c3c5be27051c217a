// The trick-or-treat trampoline on scripted draws and the fixed clock: the item by its draw, the bucket by
// the side the trampoline faced at the landing, three times the payout in the item's own bucket and once in
// the other, clock items that only stop the clock (3 s, 6 s doubled), the twelve-streak doubling once, the
// clock's label and the close 4 s after it ran out, and the turning buttons.

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/arcade/TrickOrTreatTrampoline.h"
#include "bonus/arcade/TrickOrTreatTrampolineIntroLayer.h"
#include "bonus/common/BonusFactory.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// The game with its own drops switched off, for cases that drop their own items.
class QuietTrampoline : public TrickOrTreatTrampoline {
public:
    // Made with nothrow, so a failed allocation gives null. The constructor is protected, which
    // leaves this as the way for a case to make one.
    static QuietTrampoline* create() { return qx::createWith(new (std::nothrow) QuietTrampoline()); }
    bool autoDrop = true;
    void update(float dt) override {
        // With the flag off the base update is skipped, and with it the drops. The countdown does
        // not hang on this update: quiet games still lose their seconds.
        if (autoDrop) TrickOrTreatTrampoline::update(dt);
    }

protected:
    QuietTrampoline() = default;
};

// A fall onto the trampoline and the flight into a bucket.
constexpr double kFlight = 1.5 + 0.8;
// Draws: 5 drops the second candy (right) a second after the last; 15 the spider (left).
constexpr uint32_t kCandyDraw = 5;
constexpr uint32_t kSpiderDraw = 15;

class TrickOrTreatTrampolineTest : public bonustest::BonusGameTest<TrickOrTreatTrampoline> {
protected:
    // The package has to be on disk before a case opens the game, since its pictures come from
    // that folder. The single scripted draw answers every draw, so a game left to itself drops the
    // second candy each time.
    void SetUp() override {
        BonusGameTest::SetUp();
        // The machine's package as the test server serves it.
        const std::filesystem::path folder = Tools::getAssetsPathByStage(TrickOrTreatTrampoline::kStage);
        std::filesystem::create_directories(folder);
        // Without overwrite_existing the copy would throw on a file already there from an earlier
        // case; recursive brings the subfolders along.
        std::filesystem::copy(
            qxtest::sourceDir() + "/data/Images/Big/Stage/Haunted", folder,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        RandomSource::setScriptedSequence({kCandyDraw});
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        BonusGameTest::TearDown();
    }
    // Taps Go and expects the intro layer to be gone at once. A failed ASSERT leaves only this
    // helper, not the case that called it.
    template <typename T>
    void go(T* game) {
        ASSERT_NE(game->getIntroLayer(), nullptr);
        tap(worldPoint(game->getIntroLayer()->getGoButton()));
        ASSERT_EQ(game->getIntroLayer(), nullptr);
    }
    // Answers null when the game did not open, so each caller asserts on the result before using
    // it.
    QuietTrampoline* openQuiet() {
        QuietTrampoline* game = open<QuietTrampoline>();
        if (!game) return nullptr;
        // Switched off before Go starts the play, so that no drop of the game's own gets in ahead
        // of the case's items.
        game->autoDrop = false;
        go(game);
        return game;
    }
    // The trampoline turned by its button, as a player does.
    void face(TrickOrTreatTrampoline* game, bool left) {
        // Tapping the side already faced is allowed and leaves the trampoline as it is, so a case
        // may ask for a side without knowing the present one.
        tap(worldPoint(left ? game->getLeftButton() : game->getRightButton()));
        ASSERT_EQ(game->isFacingLeft(), left);
    }
    // One item dropped and run until it lands.
    void land(TrickOrTreatTrampoline* game, HAUNTED_BONUS_DROPPED_ITEMS kind) {
        // The extra 0.05 s takes the clock past the landing at 2.3 s. Cases that time something
        // from the landing have to count it in.
        game->dropItem(kind);
        advanceSeconds(kFlight + 0.05);
    }
    // Looks through the direct children only and wants the whole text to match, so it must be
    // asked while the label is still on the game.
    bool showsLabel(qx::Node* game, const std::string& text) const {
        for (qx::Node* child : game->getChildren()) {
            auto* label = dynamic_cast<qx::LabelTTF*>(child);
            if (label && label->getString() == text) return true;
        }
        return false;
    }
};

TEST_F(TrickOrTreatTrampolineTest, TheFactoryMakesItForBonusSeventeenWithItsOwnPlayAndTheMachinesPictures) {
    Bonus* game = BonusFactory::GenerateBonus(17, nullptr);
    ASSERT_NE(dynamic_cast<TrickOrTreatTrampoline*>(game), nullptr);
    scene->addChild(game);
    EXPECT_FALSE(game->isSharedPlayRunning());
    // Read after the game has joined the scene, so that pictures asked for on creation and on
    // entering both count. A failure prints the line that names the picture.
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("missing picture"), std::string::npos) << line;
    game->removeFromParent();
}

TEST_F(TrickOrTreatTrampolineTest, TheItemFollowsItsDraw) {
    // The rows sit mostly at the edges of an item's draws: 4 is still the first candy, 5 already
    // the second. The last row is 63, which wraps at 32 to 31 and so gives the trick clock again.
    const struct {
        uint32_t draw;
        HAUNTED_BONUS_DROPPED_ITEMS kind;
    } cases[] = {
        {0, HAUNTED_ITEM_CANDY_1},      {4, HAUNTED_ITEM_CANDY_1},
        {5, HAUNTED_ITEM_CANDY_2},      {14, HAUNTED_ITEM_CANDY_3},
        {15, HAUNTED_ITEM_SPIDER},      {20, HAUNTED_ITEM_BAT},
        {29, HAUNTED_ITEM_TP},          {30, HAUNTED_ITEM_CANDY_CLOCK},
        {31, HAUNTED_ITEM_TRICK_CLOCK}, {32 + 31, HAUNTED_ITEM_TRICK_CLOCK},
    };
    TrickOrTreatTrampoline* game = open();
    ASSERT_NE(game, nullptr);
    for (const auto& c : cases) {
        // No frame passes between the script and the call, so the game cannot use up the draw
        // itself.
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(game->decideWhichItemToDrop(), c.kind) << "draw " << c.draw;
    }
}

TEST_F(TrickOrTreatTrampolineTest, AnItemScoresThreeTimesInItsOwnBucketOnceInTheOtherAndClocksOnlyStopTheClock) {
    // The payout is 5: 15 in the item's own bucket, 5 in the other. A wrong item sets the streak
    // back to 0, while a clock item leaves it at 1 in either bucket. A null text means that no
    // label is checked.
    const struct {
        HAUNTED_BONUS_DROPPED_ITEMS kind;
        bool left;
        int scores;
        int streak;  // after one correct item before it
        const char* shown;
        bool stopsClock;
    } cases[] = {
        {HAUNTED_ITEM_CANDY_1, false, 15, 2, "15", false},
        {HAUNTED_ITEM_CANDY_3, true, 5, 0, "5", false},
        {HAUNTED_ITEM_SPIDER, true, 15, 2, "15", false},
        {HAUNTED_ITEM_BAT, false, 5, 0, "5", false},
        {HAUNTED_ITEM_TP, true, 15, 2, "15", false},
        {HAUNTED_ITEM_CANDY_CLOCK, false, 0, 1, "Extra 3 Seconds!", true},
        {HAUNTED_ITEM_CANDY_CLOCK, true, 0, 1, nullptr, false},
        {HAUNTED_ITEM_TRICK_CLOCK, true, 0, 1, "Extra 3 Seconds!", true},
        {HAUNTED_ITEM_TRICK_CLOCK, false, 0, 1, nullptr, false},
    };
    for (const auto& c : cases) {
        QuietTrampoline* game = openQuiet();
        ASSERT_NE(game, nullptr);
        // The trampoline starts facing right, the candies' side, so this scores 15. The streak of
        // 1 it leaves lets the case tell a reset (0) from a streak left alone (1).
        land(game, HAUNTED_ITEM_CANDY_2);
        ASSERT_EQ(game->getScore(), 15);
        ASSERT_EQ(game->getStreak(), 1);
        face(game, c.left);
        // Counted after the first candy has landed, so that only the second item's sound can raise
        // it.
        const size_t right = effectsPlayed("collect_right.mp3");
        land(game, c.kind);
        const bool correct = effectsPlayed("collect_right.mp3") > right;
        EXPECT_EQ(correct, c.stopsClock || c.scores == 15) << "kind " << c.kind << " left " << c.left;
        EXPECT_EQ(game->getScore(), 15 + c.scores) << "kind " << c.kind << " left " << c.left;
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(15 + c.scores));
        EXPECT_EQ(game->getStreak(), c.streak) << "kind " << c.kind << " left " << c.left;
        // The score label reads 30 or 20 by now, so it cannot pass for the award's own 15 or 5.
        if (c.shown) {
            EXPECT_TRUE(showsLabel(game, c.shown)) << c.shown;
        }
        EXPECT_EQ(game->isClockStopped(), c.stopsClock) << "kind " << c.kind << " left " << c.left;
        // A stop began 0.05 s ago at the landing. After 2.9 s it is 2.95 s old and still holds;
        // after 1.1 s more it is 4.05 s old, so the clock has run again for just over a second and
        // lost one.
        const int seconds = game->getSecondsLeft();
        advanceSeconds(2.9);
        if (c.stopsClock) {
            EXPECT_EQ(game->getSecondsLeft(), seconds) << "the clock stands for 3 s";
            advanceSeconds(1.1);
            EXPECT_FALSE(game->isClockStopped());
            EXPECT_EQ(game->getSecondsLeft(), seconds - 1);
        } else {
            EXPECT_LT(game->getSecondsLeft(), seconds);
        }
        opener.removeGame();
    }
}

TEST_F(TrickOrTreatTrampolineTest, TheSideIsTheOneFacedAtTheLandingAndTheButtonsTurnTheTrampolineOnce) {
    QuietTrampoline* game = openQuiet();
    ASSERT_NE(game, nullptr);
    // Each side has its own sprite, and getTrampoline() answers the one in use. The first is kept
    // to see it hidden after the turn.
    qx::Sprite* rightTrampoline = game->getTrampoline();
    face(game, false);
    EXPECT_EQ(game->getTrampoline(), rightTrampoline) << "already facing right: nothing changes";
    game->dropItem(HAUNTED_ITEM_SPIDER);
    // At 1.55 s the spider has left the trampoline but is not yet in a bucket, which it reaches at
    // 2.3 s. Were the side read at the bucket, the turn below would make it 15 points instead of
    // 5.
    advanceSeconds(1.5 + 0.05);
    // Landed facing right: turning now sends nothing to the left.
    face(game, true);
    EXPECT_NE(game->getTrampoline(), rightTrampoline);
    EXPECT_FALSE(rightTrampoline->isVisible());
    EXPECT_TRUE(game->getTrampoline()->isVisible());
    advanceSeconds(0.8);
    EXPECT_EQ(game->getScore(), 5) << "the spider went to the right";
    EXPECT_EQ(game->getLastAward(), 5);
}

TEST_F(TrickOrTreatTrampolineTest, TwelveInARowDoubleThePayoutsOnceAfterAFiveSecondPause) {
    QuietTrampoline* game = openQuiet();
    ASSERT_NE(game, nullptr);
    // The drops overlap to spare the 30 s clock. The last leaves at 2.0 s and the wait below ends
    // at 4.5 s, so all eleven are in their bucket by then.
    for (int i = 0; i < 11; ++i) {
        game->dropItem(HAUNTED_ITEM_CANDY_1);
        advanceSeconds(0.2);
    }
    advanceSeconds(kFlight);
    // A clock item in the wrong bucket leaves the streak alone.
    face(game, true);
    land(game, HAUNTED_ITEM_CANDY_CLOCK);
    face(game, false);
    EXPECT_EQ(game->getStreak(), 11);
    EXPECT_FALSE(game->isHardMode());
    game->dropItem(HAUNTED_ITEM_CANDY_2);
    advanceSeconds(0.3);
    game->dropItem(HAUNTED_ITEM_CANDY_3);
    // The twelfth item is now 2.35 s old and has scored; the thirteenth is 2.05 s old, 0.25 s
    // short of its bucket when the pause catches it. The twelfth itself still pays the plain 15,
    // hence 12 x 15 = 180.
    advanceSeconds(kFlight - 0.3 + 0.05);
    EXPECT_TRUE(game->isHardMode()) << "the twelfth";
    EXPECT_EQ(game->getScore(), 12 * 15);
    const int seconds = game->getSecondsLeft();
    advanceSeconds(4.9);
    EXPECT_EQ(game->getScore(), 12 * 15) << "the item in the air waits";
    EXPECT_EQ(game->getSecondsLeft(), seconds) << "the game stands still for 5 s";
    EXPECT_EQ(effectsPlayed("hard_mode_transition.mp3"), 1u);
    // The pause ends 5 s after the twelfth landed and the thirteenth needs its last 0.25 s. This
    // brings the time to 5.95 s, enough for both: 180 + 30 = 210.
    advanceSeconds(1.0);
    EXPECT_EQ(game->getScore(), 13 * 15 + 15) << "the thirteenth landed after the pause, doubled";

    const struct {
        HAUNTED_BONUS_DROPPED_ITEMS kind;
        bool left;
        int scores;
        const char* shown;
    } doubled[] = {
        {HAUNTED_ITEM_CANDY_1, false, 30, "30"},
        {HAUNTED_ITEM_CANDY_1, true, 10, "10"},
        {HAUNTED_ITEM_TRICK_CLOCK, true, 0, "Extra 6 Seconds!"},
    };
    // The clock item has to stay last in the table, because the check after the loop measures the
    // stop it started.
    for (const auto& c : doubled) {
        face(game, c.left);
        const int before = game->getScore();
        land(game, c.kind);
        EXPECT_EQ(game->getScore(), before + c.scores) << "kind " << c.kind;
        EXPECT_TRUE(showsLabel(game, c.shown)) << c.shown;
    }
    const int stopped = game->getSecondsLeft();
    // With the 0.05 s after the landing the stop is 5.85 s old here, just inside its 6 s, and 6.25
    // s old after the next wait.
    advanceSeconds(5.8);
    EXPECT_EQ(game->getSecondsLeft(), stopped) << "6 s stops now";
    advanceSeconds(0.4);

    face(game, false);
    // The candy in the wrong bucket above broke the streak, so thirteen new ones pass twelve a
    // second time, and the transition must not play again.
    for (int i = 0; i < 13; ++i) {
        game->dropItem(HAUNTED_ITEM_CANDY_1);
        advanceSeconds(0.1);
    }
    advanceSeconds(kFlight);
    EXPECT_GE(game->getStreak(), 13);
    EXPECT_EQ(effectsPlayed("hard_mode_transition.mp3"), 1u) << "once a game";
}

TEST_F(TrickOrTreatTrampolineTest, AGameWithNothingSortedScoresFiveAnItemAndClosesFourSecondsAfterTheClock) {
    // Nobody turns the trampoline in this case, so it faces right throughout and every spider,
    // which belongs on the left, pays 5.
    RandomSource::setScriptedSequence({kSpiderDraw});
    TrickOrTreatTrampoline* game = open();
    ASSERT_NE(game, nullptr);
    // Holds the game past its close, since its time label is read after the score has gone back.
    qx::RefPtr<TrickOrTreatTrampoline> keep(game);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    advanceSeconds(2.0);
    EXPECT_EQ(game->getSecondsLeft(), TrickOrTreatTrampoline::kGameTime) << "the clock waits for Go";
    EXPECT_TRUE(game->getItems().empty());
    go(game);

    std::vector<std::string> labels;
    int last = game->getSecondsLeft();
    // Looks at every frame and notes the label only when the second changes, so a skipped or
    // repeated second would show in the list. It starts from 30, which is why the list begins at
    // 29.
    while (!game->isGameOver()) {
        advance();
        if (game->getSecondsLeft() == last) continue;
        last = game->getSecondsLeft();
        labels.push_back(game->getTimeLabel()->getString());
    }
    std::vector<std::string> expected;
    for (int s = 29; s >= 0; --s) expected.push_back(s >= 10 ? "00:" + std::to_string(s) : "00:0" + std::to_string(s));
    EXPECT_EQ(labels, expected);
    EXPECT_FALSE(game->getItems().empty()) << "items still in the air land after the end";
    // These 3.9 s outlast the 2.3 s flight, so the last items have landed and the count below is
    // final, yet the close is still 0.1 s away.
    advanceSeconds(TrickOrTreatTrampoline::kCloseDelay - 0.1);
    EXPECT_TRUE(opener.scores.empty());
    EXPECT_TRUE(game->getItems().empty());
    const size_t landed = effectsPlayed("collect_wrong.mp3");
    EXPECT_GE(landed, 29u);
    EXPECT_EQ(effectsPlayed("collect_right.mp3"), 0u);
    advanceSeconds(0.2);
    // The score comes from the landings counted, not from a fixed number: 29 of them would make
    // 145.
    EXPECT_EQ(opener.scores, (std::vector<double>{5.0 * static_cast<double>(landed)}));
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:00");
}

TEST_F(TrickOrTreatTrampolineTest, AClockItemThatLandsAfterTheClockRanOutDoesNotStartItAgain) {
    QuietTrampoline* game = openQuiet();
    ASSERT_NE(game, nullptr);
    qx::RefPtr<QuietTrampoline> keep(game);
    // Dropped at 28 s, the item reaches its own bucket at about 30.3 s, just after the clock ran
    // out at 30 s. Earlier it would have stopped the clock for 3 s.
    advanceSeconds(28.0);
    game->dropItem(HAUNTED_ITEM_CANDY_CLOCK);
    advanceSeconds(kFlight + 0.05);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_FALSE(game->isClockStopped());
    EXPECT_EQ(effectsPlayed("clock_tick.mp3"), 0u) << "no tick after the end";
    // The 4 s beyond the close are longer than a 3 s stop, so a clock set going again would have
    // time to end a second time and show as a second score or log line.
    advanceSeconds(TrickOrTreatTrampoline::kCloseDelay + 4.0);
    EXPECT_EQ(opener.scores, (std::vector<double>{0.0}));
    EXPECT_EQ(logCount("TrickOrTreatTrampoline::onTimeEnds"), 1u);
}

}  // namespace

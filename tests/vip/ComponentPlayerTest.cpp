// The player panel: the shown wallet counts towards the real one frame by frame, the level climbs one a
// frame, the progress reads in whole percent, and each label takes its default scale off a known screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "vip/ComponentPlayer.h"

namespace {

// Puts five empty labels on a running scene, hands them to a ComponentPlayer, changes the wallet
// or the level globals, then advances frames and reads back the label text and the shown values. A
// panel starts from what the wallet and globals hold when it is built, so a test sets its starting
// values before makePanel and its targets after it. Landing is watched through the count of posted
// events. The single balance step and the default scales are static functions and are also checked
// directly, without a panel.
class ComponentPlayerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        // The loop takes each pointer by reference so that the array itself is filled; a copy
        // would leave the labels null for makePanel.
        for (qx::LabelBMFont*& label : labels) {
            label = qx::LabelBMFont::create("", "LobbyFont.fnt");
            ASSERT_NE(label, nullptr);
            scene->addChild(label);
        }
    }
    void TearDown() override {
        // The progress test leaves 54,200 in this global, which outlives the fixture, so it goes
        // back to zero here.
        g_rSumTotalBet = 0.f;
        qxtest::GameTest::TearDown();
    }

    // A panel on the running scene with every label.
    ComponentPlayer* makePanel() {
        ComponentPlayer* panel =
            ComponentPlayer::createWithLabelForBalance(labels[0], labels[1], labels[2], labels[3], labels[4], nullptr);
        // EXPECT and a null return stand in for ASSERT, which GoogleTest allows only in functions
        // returning void. Callers therefore check the result again.
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        // The factory leaves the autorelease to its caller; the scene then holds the panel.
        panel->autorelease();
        scene->addChild(panel);
        return panel;
    }

    qx::Scene* scene = nullptr;
    // balance, gems, black diamonds, level, percent
    qx::LabelBMFont* labels[5] = {};
};

TEST_F(ComponentPlayerTest, TheBalanceRisesByAThirtiethOfTheRemainderAndLandsOnce) {
    // The wallet is filled before the panel is built, so 1,000 is the starting value and not a
    // change to count towards.
    qxtest::putWallet(1000, kGems, kBlackDiamonds);
    ComponentPlayer* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(labels[0]->getString(), "1,000") << "nothing counts before the wallet changes";
    Wallet::putBalance(1000000, "test");
    advance();
    // The remainder is 999,000, a thirtieth of it is 33,300, and 1,000 + 33,300 gives 34,300.
    EXPECT_EQ(labels[0]->getString(), "34,300");
    EXPECT_EQ(postCount(ComponentPlayer::kFinishedBalanceUpdateEvent), 0u);

    // Each frame moves by a thirtieth of the remainder until that thirtieth is below 100, then lands.
    int frames = 1;
    // The limit of 1000 frames ends the loop if the count never lands; the check after the loop
    // then fails instead of the test hanging.
    while (panel->getShownBalance() != 1000000.0 && frames < 1000) {
        // Read before the frame, because the step is worked out from the remainder the frame
        // starts with.
        const double remainder = 1000000.0 - panel->getShownBalance();
        advance();
        ++frames;
        if (remainder / 30.0 >= 100.0) {
            EXPECT_NEAR(1000000.0 - panel->getShownBalance(), remainder * 29.0 / 30.0, 1e-6) << "frame " << frames;
        } else {
            EXPECT_EQ(panel->getShownBalance(), 1000000.0) << "frame " << frames;
        }
    }
    EXPECT_EQ(panel->getShownBalance(), 1000000.0);
    EXPECT_EQ(labels[0]->getString(), "1,000,000");
    EXPECT_EQ(postCount(ComponentPlayer::kFinishedBalanceUpdateEvent), 1u) << "posted on the landing frame only";
    // Further frames at the final value must not post the event again.
    runFrames(3);
    EXPECT_EQ(postCount(ComponentPlayer::kFinishedBalanceUpdateEvent), 1u);
}

// One frame of the count: a fall or a small rise lands at once and posts; a tiny change lands exactly.
TEST_F(ComponentPlayerTest, FallsSmallRisesAndTinyChangesLandInOneFrame) {
    const struct {
        double from;
        double to;
        double firstFrame;
        bool posts;
    } cases[] = {
        {100000, 40, 40, true},           // any fall
        {100000, 102999, 102999, true},   // a thirtieth below 100
        {100000, 103000, 100100, false},  // a thirtieth of exactly 100 keeps counting
        {100000, 100000.005, 100000.005, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        // Starts false for each case, so a true can only come from the call.
        bool landed = false;
        EXPECT_DOUBLE_EQ(ComponentPlayer::nextShownBalance(c.from, c.to, landed), c.firstFrame);
        EXPECT_EQ(landed, c.posts);
    }

    ComponentPlayer* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    // The same rule through a live panel: a fall of 5 lands on the first frame and posts once.
    Wallet::putBalance(kBalance - 5, "test");
    advance();
    EXPECT_EQ(panel->getShownBalance(), kBalance - 5);
    EXPECT_EQ(postCount(ComponentPlayer::kFinishedBalanceUpdateEvent), 1u);
}

// Gems and black diamonds step by a thirtieth of the remainder, at least one a frame.
TEST_F(ComponentPlayerTest, GemsAndBlackDiamondsStepTowardsTheWallet) {
    const struct {
        bool gems;
        int64_t change;
        // The division drops the fraction towards zero: after 60 / 30 = 2 the remainder is 58,
        // which gives 1, and after -3 the remainder is -87, which gives -2. A result of 0, as for
        // 29 / 30, becomes a step of one.
        std::vector<int64_t> firstSteps;
        // Frames until the wallet's count is reached: a rise of 60 takes one step of 2 and 58
        // steps of 1, so 59. Zero means the exact number is not checked.
        int frames;
    } cases[] = {
        {true, 29, {1, 1, 1}, 29},
        {true, 60, {2, 1, 1}, 59},
        {false, -5, {-1, -1, -1}, 5},
        {false, -90, {-3, -2, -2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        qxtest::putWallet(kBalance, 100, 100);
        ComponentPlayer* panel = makePanel();
        ASSERT_NE(panel, nullptr);
        auto shown = [&] { return c.gems ? panel->getShownGems() : panel->getShownBlackDiamonds(); };
        if (c.gems) {
            Wallet::putGems(100 + c.change, "test");
        } else {
            Wallet::putBlackDiamonds(100 + c.change, "test");
        }
        int64_t before = shown();
        for (int64_t step : c.firstSteps) {
            advance();
            EXPECT_EQ(shown() - before, step);
            before = shown();
        }
        if (c.frames) {
            // Stops one frame before the end. For 59 frames with 3 already run this is 55 more,
            // leaving the last step to the advance below.
            runFrames(c.frames - static_cast<int>(c.firstSteps.size()) - 1);
            EXPECT_NE(shown(), 100 + c.change) << "one frame short";
            advance();
        } else {
            runFrames(200);
        }
        EXPECT_EQ(shown(), 100 + c.change);
        // The panels of all cases write to the same labels, so the old one leaves before the next
        // is built.
        panel->removeFromParent();
    }
}

TEST_F(ComponentPlayerTest, TheLevelClimbsOneAFrame) {
    g_nLevel = 9;
    ComponentPlayer* panel = makePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(labels[3]->getString(), "9");
    g_nLevel = 11;
    advance();
    EXPECT_EQ(labels[3]->getString(), "10");
    advance();
    EXPECT_EQ(labels[3]->getString(), "11");
    // A third frame shows that the level stops at 11 and does not climb past it.
    advance();
    EXPECT_EQ(panel->getShownLevel(), 11);
}

// Level 10 needs 200 x (1000 - 729) = 54,200.
TEST_F(ComponentPlayerTest, TheProgressReadsInWholePercent) {
    const struct {
        float experience;
        const char* text;
        bool completed;
    } cases[] = {
        {54200.f, "100%", true},
        {54194.58f, "99%", false},  // 99.99 %
        {31381.8f, "57%", false},   // 57.9 %
        {0.f, "0%", false},
    };
    g_nLevel = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Set before the panel is built, since the text is read without advancing a frame.
        g_rSumTotalBet = c.experience;
        ComponentPlayer* panel = makePanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(labels[4]->getString(), c.text);
        EXPECT_EQ(panel->getIsLevelCompletedState(), c.completed);
        panel->removeFromParent();
    }
    // The label follows the experience on the next frame.
    ComponentPlayer* panel = makePanel();
    // The last case left the experience at 0, so this panel starts at 0% and the change below is a
    // real one.
    ASSERT_NE(panel, nullptr);
    g_rSumTotalBet = 54200.f;
    advance();
    EXPECT_EQ(labels[4]->getString(), "100%");
    EXPECT_TRUE(panel->getIsLevelCompletedState());
}

TEST_F(ComponentPlayerTest, LabelsOffKnownScreensTakeTheirDefaultScale) {
    EXPECT_FLOAT_EQ(ComponentPlayer::defaultBalanceScale(100000), 0.78f);
    EXPECT_FLOAT_EQ(ComponentPlayer::defaultBalanceScale(99999), 0.83f);
    EXPECT_FLOAT_EQ(ComponentPlayer::defaultBalanceScale(1000000000), 0.58f);
    EXPECT_FLOAT_EQ(ComponentPlayer::defaultLevelScale(999), 0.97f);
    EXPECT_FLOAT_EQ(ComponentPlayer::defaultLevelScale(1000), 0.7f);
    EXPECT_FLOAT_EQ(ComponentPlayer::defaultGemsScale(9999), 0.9f);
    // One step of 0.068 for each of the six digits, giving 0.592.
    EXPECT_FLOAT_EQ(ComponentPlayer::defaultGemsScale(123456), 1.f - 0.068f * 6);
    EXPECT_FLOAT_EQ(ComponentPlayer::defaultBlackDiamondsScale(12345), 1.f - 0.067f * 5);

    g_nLevel = 1000;
    qxtest::putWallet(100000, kGems, kBlackDiamonds);
    // No frame is advanced: the scales and the grouped level text must be in place once the panel
    // is built.
    ASSERT_NE(makePanel(), nullptr);
    EXPECT_FLOAT_EQ(labels[0]->getScale(), 0.78f);
    EXPECT_FLOAT_EQ(labels[3]->getScale(), 0.7f);
    EXPECT_EQ(labels[3]->getString(), "1,000");
}

TEST_F(ComponentPlayerTest, WithoutBalanceOrLevelLabelThereIsNoPanel) {
    EXPECT_EQ(ComponentPlayer::createWithLabelForBalance(nullptr, labels[1], labels[2], labels[3], nullptr, nullptr),
              nullptr);
    EXPECT_EQ(ComponentPlayer::createWithLabelForBalance(labels[0], nullptr, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // Only the balance and level: the other currencies are not counted.
    ComponentPlayer* panel =
        ComponentPlayer::createWithLabelForBalance(labels[0], nullptr, nullptr, labels[3], nullptr, nullptr);
    ASSERT_NE(panel, nullptr);
    panel->autorelease();
    scene->addChild(panel);
    Wallet::putGems(kGems + 10, "test");
    runFrames(5);
    // Without a gems label the count stays at 0; it neither takes the wallet's value at the start
    // nor follows the change.
    EXPECT_EQ(panel->getShownGems(), 0);
    EXPECT_FALSE(panel->getIsLevelCompletedState());
    panel->destroy();
    // A second destroy in a row must do no harm.
    panel->destroy();
}

}  // namespace

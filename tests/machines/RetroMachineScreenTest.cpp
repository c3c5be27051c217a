// The retro machine on the screen: its own movement of reels 1 to 3 (the base's reel steps cancelled,
// columns 4 and 5 empty), where a blank stop leaves each strip, the themed bet buttons and the generic
// nodes it hides, the paytable picture, the win sound, and the tuning tool's simulated sessions: their
// statistics texts and what they put back when they end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/GameStats.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

class ScreenRetroMachine : public RetroStyleSlotMachine {
public:
    static ScreenRetroMachine* create() { return qx::createWith(new (std::nothrow) ScreenRetroMachine()); }

    using BaseStage::m_dBet;
    using BaseStage::m_dLineWin;
    using BaseStage::m_eBetCurrencyType;

    qx::Node* betPlus() const { return m_pBetPlusButton; }
    qx::Node* betMinus() const { return m_pBetMinusButton; }
    // The y of the picture that stands in row 0 of a reel, and where row 0 is.
    float rowZeroPictureY(int reel) { return m_pReelSymbols[reel][0]->getM_sprite()->getPositionY(); }
    float rowZeroY() { return getReelRowY(0); }
    float symbolWidth(int reel) { return m_pReelSymbols[reel][0]->getM_sprite()->getContentSize().width; }
    int symbolsOnColumn(int reel) {
        int count = 0;
        for (int i = 0; i < kMaxReelLength; ++i) count += m_pReelSymbols[reel][i] ? 1 : 0;
        return count;
    }
    bool anyBaseReelStep() const {
        for (int reel = 0; reel < kReelCount; ++reel) {
            if (isReelScheduled(reel)) return true;
        }
        return false;
    }
};

class RetroMachineScreenTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        machine = openAs<ScreenRetroMachine>("red_yellow_blue");
        ASSERT_NE(machine, nullptr);
        machine->setNumberOfBetLines(machine->getMaxLines());
        machine->setBetIndex(machine->getMinBetIndex());
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        stagetest::StageFixture::TearDown();
    }
    // One spin from the button; the blanks are set once the base has accepted it and before reel 1 starts.
    bool spinWithBlanks(const std::vector<bool>& blanks) {
        machine->onSpinPressed();
        for (int reel = 0; reel < 3; ++reel) machine->setIsReelShouldStopOnNonSymbol(blanks[reel], reel);
        return runUntil([&] { return !machine->getSpinFlag() && machine->isSpinEndNotified(); });
    }
    ScreenRetroMachine* machine = nullptr;
};

}  // namespace

TEST_F(RetroMachineScreenTest, EntersWithThemedBetButtonsAndTheUnusedNodesHidden) {
    auto* menu = dynamic_cast<qx::Menu*>(machine->getChildByTag(RetroStyleSlotMachine::kBetMenuTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getZOrder(), 9);
    EXPECT_EQ(menu->getChildrenCount(), 2u);
    EXPECT_EQ(machine->betPlus()->getParent(), menu);
    EXPECT_EQ(machine->betMinus()->getParent(), menu);
    // A second call replaces the pair in the same menu.
    machine->addBetButtons();
    EXPECT_EQ(menu->getChildrenCount(), 2u);
    EXPECT_EQ(machine->betPlus()->getParent(), menu);

    EXPECT_EQ(machine->getIrrelevantNodes().size(), 8u);
    for (bool idle : {true, false, true}) {
        machine->setBtnStates(idle);
        for (qx::Node* node : machine->getIrrelevantNodes()) {
            if (node) {
                EXPECT_FALSE(node->isVisible()) << "idle " << idle;
            }
        }
        EXPECT_EQ(machine->betPlus()->isVisible(), idle);
        EXPECT_EQ(machine->betMinus()->isVisible(), idle);
    }
    for (int reel = 3; reel < 5; ++reel) EXPECT_EQ(machine->symbolsOnColumn(reel), 0) << reel;
}

// Each strip moves by the plain distance, 0.55 symbol widths more into a blank stop and as much less out of
// one; only reels 1 to 3 move and the base's five reel steps never run.
TEST_F(RetroMachineScreenTest, TheSuperReelsStopBetweenSymbolsOnABlank) {
    RandomSource::setScriptedSequence({99});
    const std::vector<std::vector<bool>> spins = {
        {true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    std::vector<bool> before = {false, false, false};
    for (const auto& blanks : spins) {
        const size_t reel1 = postCount("BASESTAGE_REEL_1_SYMBOL_ANIMATION_ENDED");
        const size_t reel3 = postCount("BASESTAGE_REEL_3_SYMBOL_ANIMATION_ENDED");
        ASSERT_TRUE(spinWithBlanks(blanks));
        EXPECT_FALSE(machine->anyBaseReelStep());
        EXPECT_EQ(postCount("BASESTAGE_REEL_1_SYMBOL_ANIMATION_ENDED"), reel1 + 1);
        EXPECT_EQ(postCount("BASESTAGE_REEL_3_SYMBOL_ANIMATION_ENDED"), reel3 + 1);
        EXPECT_EQ(postCount("BASESTAGE_REEL_4_SYMBOL_ANIMATION_ENDED"), 0u);
        EXPECT_EQ(postCount("BASESTAGE_REEL_5_SYMBOL_ANIMATION_ENDED"), 0u);
        for (int reel = 0; reel < 3; ++reel) {
            EXPECT_EQ(machine->isLastSpinReelStopedOnNonSymbolPosition(reel), blanks[reel]);
            const float expected = machine->rowZeroY() - (blanks[reel] ? 0.55f * machine->symbolWidth(reel) : 0.f);
            EXPECT_NEAR(machine->rowZeroPictureY(reel), expected, 0.5f)
                << "reel " << reel + 1 << " from " << before[reel] << " to " << blanks[reel];
        }
        for (int reel = 3; reel < 5; ++reel) EXPECT_EQ(machine->symbolsOnColumn(reel), 0);
        before = blanks;
    }
    // Played outside a session, the spins count but the session's results and blank stops do not.
    const RetroSessionCounters& c = machine->getSessionCounters();
    EXPECT_EQ(c.spins, 4);
    EXPECT_DOUBLE_EQ(c.totalBet, 4 * machine->getTotalBet());
    EXPECT_EQ(c.winningSpins, 0);
    EXPECT_EQ(c.totalWon, 0.0);
    for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(c.blankStops[reel], 0);
}

// The paytable opens the frame after its pictures are decoded on the workers, decoding none itself.
TEST_F(RetroMachineScreenTest, ThePaytableOpensOverTheMachineAndCloses) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->removeUnusedTextures();
    const uint64_t decoded = textures->decodesInPlace();
    machine->onInfo();
    EXPECT_EQ(machine->getChildByTag(RetroStyleSlotMachine::kPaytableTag), nullptr) << "the frame after";
    EXPECT_FALSE(machine->areButtonsEnabled());
    advance();
    EXPECT_EQ(textures->decodesInPlace(), decoded) << textures->lastDecodedInPlace();
    qx::Node* paytable = machine->getChildByTag(RetroStyleSlotMachine::kPaytableTag);
    ASSERT_NE(paytable, nullptr);
    EXPECT_EQ(paytable->getZOrder(), 21);
    // A second press while it is up opens nothing more.
    machine->onInfo();
    int paytables = 0;
    for (qx::Node* child : machine->getChildren()) paytables += child->getTag() == RetroStyleSlotMachine::kPaytableTag;
    EXPECT_EQ(paytables, 1);
    ASSERT_EQ(paytable->getChildrenCount(), 1u);
    auto* menu = dynamic_cast<qx::Menu*>(paytable->getChildren()[0]);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* close = dynamic_cast<qx::MenuItem*>(menu->getChildren()[0]);
    ASSERT_NE(close, nullptr);
    close->activate();
    EXPECT_EQ(machine->getChildByTag(RetroStyleSlotMachine::kPaytableTag), nullptr);
    EXPECT_TRUE(machine->areButtonsEnabled());
}

TEST_F(RetroMachineScreenTest, TheWinSoundFollowsTheLineWinInLineBets) {
    const double lineBet = machine->getLineBetInCurrentCurrency();
    ASSERT_GT(lineBet, 0.0);
    struct Case {
        double ratio;
        const char* sound;
    };
    const Case cases[] = {{0.0, "Sound/AllSound/win1.mp3"},  {10.0, "Sound/AllSound/win1.mp3"},
                          {10.5, "Sound/AllSound/win2.mp3"}, {50.0, "Sound/AllSound/win2.mp3"},
                          {51.0, "Sound/AllSound/win3.mp3"}, {300.0, "Sound/AllSound/win3.mp3"}};
    for (const Case& c : cases) {
        machine->m_dLineWin = c.ratio * lineBet;
        EXPECT_EQ(machine->winSoundName(), c.sound) << c.ratio;
    }
}

// A ratio whose count is 0 shows 0: the first texts come before any spin, and a reel may never stop on a
// blank in a session.
TEST(RetroSimulationTextsTest, RatiosOfNothingShowZero) {
    const double pays[10] = {300, 30, 10, 1, 200, 100, 50, 20, 10, 5};
    RetroSessionCounters none;
    const std::vector<std::string> empty = retroSimulationTexts(none, 100.0, pays);
    ASSERT_EQ(empty.size(), 13u);
    EXPECT_EQ(empty[0], "PAYOUT:   0.0%");
    EXPECT_EQ(empty[3], "Spins, 0");
    EXPECT_EQ(empty[5], "WINNING, 0.0% ABOVE TOTAL, 0.0% LINE, 0.0%");
    EXPECT_EQ(empty[6], "Total Flying, 0");
    EXPECT_EQ(empty[10], "Reels stop on non symbols every x spins: 1st reel : 0 2nd reel : 0 3rd reel : 0");
    EXPECT_EQ(empty[11].find("nan"), std::string::npos);
    EXPECT_NE(empty[11].find("Iconic 123: 0.0% Iconic 456: 0.0%"), std::string::npos);
    EXPECT_NE(empty[12].find("Symbol 6: 0.0%"), std::string::npos);

    RetroSessionCounters some;
    some.spins = 100;
    some.totalBet = 50000.0;
    some.totalWon = 45000.0;
    some.winningSpins = 20;
    some.spinsAboveTotalBet = 5;
    some.lineWins = 25;
    some.patternWins[0] = 1;  // 300 x 100
    some.symbolWins[5] = 24;  // 5 x 100 each
    some.blankStops[0] = 17;
    some.blankStops[2] = 26;
    const std::vector<std::string> texts = retroSimulationTexts(some, 100.0, pays);
    EXPECT_EQ(texts[0], "PAYOUT:   90.0%");
    EXPECT_EQ(texts[1], "Total, 45000.0");
    EXPECT_EQ(texts[2], "Total, 50000.0");
    EXPECT_EQ(texts[5], "WINNING, 20.0% ABOVE TOTAL, 5.0% LINE, 25.0%");
    EXPECT_EQ(texts[10], "Reels stop on non symbols every x spins: 1st reel : 5 2nd reel : 0 3rd reel : 3");
    EXPECT_NE(texts[11].find("Iconic 123: 4.0%"), std::string::npos);
    EXPECT_NE(texts[11].find("Symbol 6: 96.0%"), std::string::npos);
    EXPECT_NE(texts[12].find("Iconic 123: 66.7%"), std::string::npos);
    EXPECT_NE(texts[12].find("Symbol 6: 26.7%"), std::string::npos);
}

#ifdef QX_DEBUG_TOOLS

// Five spins are played; the texts are written before each further spin, so the spins line shows 4. The
// wallet, level, experience and spin counters are those from before the session.
TEST_F(RetroMachineScreenTest, ASessionOfFiveSpinsShowsFourAndPutsEverythingBack) {
    // The first spin of the session reaches the next level.
    g_rSumTotalBet = machine->getLevelPointTh();
    const double balance = g_rMyBalance;
    const int level = g_nLevel;
    const float experience = g_rSumTotalBet;
    const int64_t spinsEver = GameStats::getTotalSpinsEver();
    const int sessionSpins = machine->getSessionSpins();
    machine->simulateNubmerOfSpins(5);
    EXPECT_TRUE(machine->isSimulating());
    EXPECT_FALSE(machine->betPlus()->isVisible());
    int highestLevel = level;
    ASSERT_TRUE(runUntil(
        [&] {
            highestLevel = std::max(highestLevel, g_nLevel);
            return !machine->isSimulating();
        },
        60 * 60));
    EXPECT_GT(highestLevel, level);
    EXPECT_EQ(machine->getLevelComplete(), nullptr) << "no level-up popup during a session";
    EXPECT_EQ(machine->getSessionCounters().spins, 5);
    EXPECT_EQ(machine->getSimulationSpinsLeft(), 0);
    ASSERT_NE(machine->getSimulationLabel(3), nullptr);
    EXPECT_EQ(machine->getSimulationLabel(3)->getString(), "Spins, 4");
    EXPECT_EQ(machine->getSimulationLabel(6)->getString(), "Total Flying, 0");
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    qxtest::expectWalletStored();
    EXPECT_EQ(g_nLevel, level);
    EXPECT_FLOAT_EQ(g_rSumTotalBet, experience);
    EXPECT_EQ(GameStats::getTotalSpinsEver(), spinsEver);
    EXPECT_EQ(machine->getSessionSpins(), sessionSpins);
    EXPECT_TRUE(machine->betPlus()->isVisible());

    // A second session reuses the labels.
    const size_t children = machine->getChildrenCount();
    machine->simulateNubmerOfSpins(1);
    ASSERT_TRUE(runUntil([&] { return !machine->isSimulating(); }, 60 * 60));
    EXPECT_EQ(machine->getSessionCounters().spins, 1);
    EXPECT_EQ(machine->getChildrenCount(), children);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
}

// The full session raises a small balance to 100,000,000 coins for its spins only; a session the wallet
// cannot pay for ends at once, with nothing changed.
TEST_F(RetroMachineScreenTest, TheTopUpLastsOnlyAsLongAsTheSession) {
    qxtest::putWallet(5000.0, kGems, kBlackDiamonds);
    machine->startSimulationSpins();
    EXPECT_TRUE(machine->isSimulating());
    EXPECT_EQ(machine->getSimulationSpinsLeft(), RetroStyleSlotMachine::kFullSimulationSpins - 1);
    EXPECT_GE(g_rMyBalance, RetroStyleSlotMachine::kSimulationBalance - machine->getTotalBet());
    runFrames(30);
    EXPECT_GT(machine->getSessionCounters().spins, 1);
    machine->onSessionSimulationEnd();
    EXPECT_FALSE(machine->isSimulating());
    ASSERT_TRUE(runUntil([&] { return machine->isSpinEndNotified(); }));
    EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0);
    qxtest::expectWalletStored();

    qxtest::putWallet(0.0, kGems, kBlackDiamonds);
    machine->simulateNubmerOfSpins(3);
    EXPECT_FALSE(machine->isSimulating());
    EXPECT_EQ(machine->getSessionCounters().spins, 0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0);
}

#endif

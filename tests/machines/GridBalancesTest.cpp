// The grid machines' wallet labels and buttons: the shown balance and counts following the wallet frame by
// frame, the bet labels' colour, the stake taken and the wins paid through the wallet's step, the touch
// switches, the buy buttons' glow, the big-number stake and the match-any jackpot.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "labels/BMFontConfiguration.h"
#include "machines/GridMachineFixture.h"
#include "machines/grid/GridMachineBets.h"
#include "machines/grid/GridMachineRewards.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "tools/Tools.h"

namespace {

using gridtest::BetDiagonalMachine;
using gridtest::BetMatchMachine;

class GridBalancesTest : public gridtest::GridMachineTest {
protected:
    static bool red(const qx::LabelBMFont* label) { return label->getColor() == qx::Color3B(255, 0, 0); }

    // The machine open, once the decode workers are done and the texture cache has let go of every picture no
    // node holds: what the machine keeps decoded ahead is loaded still.
    BetMatchMachine* openPastTheCachesBound() {
        qx::TextureCache* textures = qx::TextureCache::getInstance();
        textures->setByteLimit(1);
        BetMatchMachine* match = openMatch();
        textures->waitForAsyncLoads();
        runFrames(qx::TextureCache::kTrimIntervalFrames + 1);
        textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
        return match;
    }
    static bool loaded(const std::string& name) {
        return qx::TextureCache::getInstance()->textureForKey(qx::FileUtils::getInstance()->fullPathForFilename(name));
    }
};

TEST_F(GridBalancesTest, TheShownBalanceClosesAThirtiethOfTheGapAFrameAndSnaps) {
    struct Case {
        double displayed;
        double balance;
        bool floatSnap;
        double next;
    };
    const Case cases[] = {
        {100, 130, false, 101},      {100, 70, false, 99},       {100, 100.2, false, 100.2},
        {100, 100.6, false, 100.02}, {100, 100.6, true, 100.02}, {100, 100.29, true, 100.29},
        {100, 100, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.displayed) + " to " + std::to_string(c.balance));
        EXPECT_NEAR(GridMachineBets::nextDisplayedBalance(c.displayed, c.balance, c.floatSnap), c.next, 1e-9);
    }
    // The counts move by a thirtieth, at least one.
    struct Count {
        int64_t shown;
        int64_t real;
        int64_t next;
    };
    const Count counts[] = {{0, 5, 1}, {300, 0, 290}, {0, 300, 10}, {5, 0, 4}, {7, 7, 7}, {0, 29, 1}, {-3, 0, -2}};
    for (const Count& c : counts) {
        SCOPED_TRACE(std::to_string(c.shown) + " to " + std::to_string(c.real));
        EXPECT_EQ(GridMachineBets::nextShownCount(c.shown, c.real), c.next);
    }
}

TEST_F(GridBalancesTest, LabelsFollowTheWalletFrameByFrame) {
    BetMatchMachine* match = openMatch();
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(diagonal, nullptr);
    advance();
    qxtest::putWallet(100030.0, 55, 100);
    runFrames(1);
    EXPECT_DOUBLE_EQ(match->getDisplayedBalance(), 100001.0);
    EXPECT_DOUBLE_EQ(diagonal->getDisplayedBalance(), 100001.0);
    EXPECT_EQ(match->getShownGems(), 51);
    EXPECT_EQ(diagonal->getShownGems(), 51);
    runFrames(4);
    EXPECT_EQ(match->getShownGems(), 55) << "five frames of one";
    EXPECT_EQ(diagonal->gemsLabel()->getString(), "55");
    runFrames(600);
    EXPECT_DOUBLE_EQ(match->getDisplayedBalance(), 100030.0) << "snapped once the step is small";
    EXPECT_DOUBLE_EQ(diagonal->getDisplayedBalance(), 100030.0);
    EXPECT_EQ(match->balanceLabel()->getString(), "100,030");
    EXPECT_EQ(diagonal->balanceLabel()->getString(), "100,030");
}

TEST_F(GridBalancesTest, BetLabelsTurnRedWhileTheWalletCannotPay) {
    struct Case {
        int currency;
        double balance;
        int64_t gems;
        int64_t diamonds;
        bool betRed;
        bool totalRed;
    };
    // Bet index 3: 10 coins a line (360 or 350 a spin), 10 gems, 10 black diamonds.
    const Case cases[] = {
        {0, 100, 50, 50, true, true},   {0, 100000, 50, 50, false, false}, {1, 100, 5, 50, true, false},
        {1, 100, 50, 50, false, false}, {2, 100, 50, 5, true, true},       {2, 0, 50, 50, false, false},
    };
    g_nLevel = 10;
    BetMatchMachine* match = openMatch();
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(diagonal, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("currency " + std::to_string(c.currency) + ", " + std::to_string(c.balance));
        qxtest::putWallet(c.balance, c.gems, c.diamonds);
        match->setCurrency(c.currency);
        diagonal->setCurrency(c.currency);
        match->setBetIndex(3);
        diagonal->setBetIndex(3);
        match->updateBetLabel();
        diagonal->updateBetLabel();
        match->updateBalanceDisplay();
        diagonal->updateBalanceDisplay();
        EXPECT_EQ(red(match->betLabel()), c.betRed);
        EXPECT_EQ(red(diagonal->betLabel()), c.betRed);
        EXPECT_EQ(red(match->totalBetLabel()), c.totalRed);
        EXPECT_EQ(red(diagonal->totalBetLabel()), c.totalRed);
    }
}

TEST_F(GridBalancesTest, TheWalletChangesThroughItsStepAndTheStakeNeverGoesBelowZero) {
    BetMatchMachine* match = openMatch();
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(diagonal, nullptr);
    qxtest::putWallet(1000.0, 10, 10);
    match->removeFromBalance(1500.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0);
    EXPECT_DOUBLE_EQ(match->getDisplayedBalance(), 0.0) << "no counting for a stake";
    EXPECT_EQ(match->balanceLabel()->getString(), "0");
    diagonal->addToBalanceAndSave(250.5);
    diagonal->removeFromBalance(50.5);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 200.0);
    EXPECT_EQ(diagonal->balanceLabel()->getString(), "200");
    match->addToGemsAndSave(2.7);
    EXPECT_EQ(g_rMyGems, 12) << "the whole part of the sum";
    diagonal->addToGemsAndSave(-20.0);
    EXPECT_EQ(g_rMyGems, 0);
    match->addToGemsAndSave(std::nan(""));
    EXPECT_EQ(g_rMyGems, 0);
    EXPECT_TRUE(logged("is no amount"));
    match->addToBlackDiamondsAndSave(5);
    diagonal->addToBlackDiamondsAndSave(-3);
    EXPECT_EQ(g_rMyBlackDiamonds, 12);
    diagonal->removeFromBalance(std::nan(""));
    EXPECT_DOUBLE_EQ(g_rMyBalance, 200.0) << "a stake that is no number takes nothing";
    qxtest::expectWalletStored();
}

TEST_F(GridBalancesTest, TheRoundWinLabelIsScaledByTheWin) {
    struct Case {
        double win;
        float scale;
    };
    const Case cases[] = {{999, 1.3f}, {1000, 1.2f}, {99999, 1.1f}, {100000, 0.9f}, {9999999, 0.9f}, {10000000, 0.8f}};
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win);
        diagonal->resetRoundWinAmount();
        diagonal->addWinAmountToRoundwin(c.win);
        diagonal->refreshWinLabel();
        EXPECT_FLOAT_EQ(diagonal->winLabel()->getScale(), c.scale);
        EXPECT_EQ(diagonal->winLabel()->getString(),
                  ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(c.win));
    }
    diagonal->resetRoundWinAmount();
    EXPECT_EQ(diagonal->winLabel()->getString(), "0");
}

TEST_F(GridBalancesTest, TouchSwitchesTheButtonsAndTheBuyButtonsGlowOnce) {
    BetMatchMachine* match = openMatch();
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(diagonal, nullptr);
    match->enableTouch();
    match->enableTouch();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int tag =
            i == 2 ? MatchAnyMachine::kBlackDiamondBuyButtonHighlightTag : MatchAnyMachine::kBuyButtonHighlightTag;
        int glows = 0;
        for (qx::Node* child : match->store(i)->getNormalImage()->getChildren()) glows += child->getTag() == tag;
        EXPECT_EQ(glows, 1);
    }
    EXPECT_TRUE(match->spinButton()->isEnabled());
    EXPECT_FALSE(match->coinHotArea()->isEnabled()) << "the coin hot area stays off";
    EXPECT_TRUE(match->isTouchEnabled());
    match->disableTouch();
    EXPECT_FALSE(match->spinButton()->isEnabled());
    EXPECT_FALSE(match->betPlus()->isEnabled());
    EXPECT_FALSE(match->isTouchOn());
    EXPECT_EQ(match->store(0)->getNormalImage()->getChildByTag(MatchAnyMachine::kBuyButtonHighlightTag), nullptr);
    EXPECT_EQ(match->store(2)->getNormalImage()->getChildByTag(MatchAnyMachine::kBlackDiamondBuyButtonHighlightTag),
              nullptr);
    EXPECT_EQ(postCount("BASESTAGE_SET_BTN_STATES"), 3u);

    diagonal->disableTouch();
    EXPECT_FALSE(diagonal->spinButton()->isEnabled());
    EXPECT_FALSE(diagonal->isTouchEnabledForPlay());
    diagonal->enableTouch();
    EXPECT_TRUE(diagonal->spinButton()->isEnabled());
    EXPECT_TRUE(diagonal->isTouchEnabled());
    EXPECT_EQ(postCount("BASESTAGE_SET_BTN_STATES"), 3u) << "the diagonal machine tells no one";
}

// The items a board may deal are decoded when the machine shows and kept, past the cache's bound, while it is
// open: a bonus item seldom on the board is not decoded again in the deal that brings it.
TEST_F(GridBalancesTest, TheItemsABoardMayDealStayDecodedWhileTheMachineIsOpen) {
    g_sCurrentTheme = "dragon_match";
    std::vector<std::string> items;
    for (int item = 0; item < MatchGridCell::kKindCount; ++item) {
        items.push_back(Tools::imageNameByStageWithStage(MatchGridCell::getSpriteNameForItem(item), g_sCurrentTheme));
        // The machine's art as a download leaves it.
        std::filesystem::create_directories(std::filesystem::path(items.back()).parent_path());
        std::filesystem::copy_file(qxtest::sourceDir() + "/data/Images/Big/Others/FlyingSack/moneybag-leftwing.png",
                                   items.back(), std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_NE(openPastTheCachesBound(), nullptr);
    for (const std::string& item : items) EXPECT_TRUE(loaded(item)) << item;
}

// The chained wins' banners, the font of the amounts over the board and the free spins' count come in the frames
// of a spin's explosions and its end, a moment at a time, and the jackpot header's other look in a bet's change:
// they are decoded when the machine shows and kept, past the cache's bound, while it is open, so none is decoded
// again in the frame that brings it back.
TEST_F(GridBalancesTest, TheBannersTheAmountsFontAndTheFreeSpinsCountStayDecodedWhileTheMachineIsOpen) {
    g_sCurrentTheme = "dragon_match";
    qxtest::installThemePackage(g_sCurrentTheme);
    std::vector<std::string> kept;
    for (int level = 1; level <= MatchAnyMachine::kChainedLevelCount; ++level) {
        kept.push_back(MatchAnyMachine::chainedBannerPicture(level));
    }
    qx::BMFontConfiguration* font =
        qx::BMFontConfiguration::create(Tools::fontNameByStageWithStageWithNoCache("font_ui", g_sCurrentTheme));
    ASSERT_NE(font, nullptr);
    for (const std::string& page : font->getPageFiles()) kept.push_back(page);
    kept.push_back(Tools::imageNameForUniAssetSizeName("bg_remainingFreeSpinx1"));
    for (bool eligible : {true, false}) kept.push_back(MatchAnyMachine::jackpotHeaderPicture(eligible));
    for (const std::string& name : kept) ASSERT_TRUE(qx::FileUtils::getInstance()->isFileExist(name)) << name;
    ASSERT_NE(openPastTheCachesBound(), nullptr);
    for (const std::string& name : kept) EXPECT_TRUE(loaded(name)) << name;
}

// The win celebrations, the free-spins popup and the free spins' count a spin's end may open are decoded as a grid
// machine loads and held while it is open, through the cache's bound and the game's purge alike, so none is
// decoded in the frame that opens it; the machine's end lets them go.
TEST_F(GridBalancesTest, TheCelebrationsStayDecodedThroughTheBoundAndThePurgeWhileTheMachineIsOpen) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (bool diagonal : {false, true}) {
        SCOPED_TRACE(diagonal ? "diagonal" : "match");
        textures->setByteLimit(1);
        qx::Node* machine = diagonal ? static_cast<qx::Node*>(openDiagonal()) : openMatch();
        ASSERT_NE(machine, nullptr);
        std::vector<std::string> kept;
        for (const std::string& name : GridMachineRewards::celebrationPictures()) {
            if (qx::FileUtils::getInstance()->isFileExist(name)) kept.push_back(name);
        }
        ASSERT_GE(kept.size(), 5u) << "the three win screens, the free-spins popup and the count";
        textures->waitForAsyncLoads();
        runFrames(qx::TextureCache::kTrimIntervalFrames + 1);
        textures->removeUnusedTextures();
        for (const std::string& name : kept) EXPECT_TRUE(loaded(name)) << name;
        machine->removeFromParentAndCleanup(true);
        runFrames(1);
        textures->removeUnusedTextures();
        for (const std::string& name : kept) EXPECT_FALSE(loaded(name)) << "let go with the machine: " << name;
        textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
    }
}

// The buy buttons' shine comes back at every spin's end: its frames are made once and held while the machine is
// open, so the pictures are not looked up and decoded again in that frame after being let go while it was off.
TEST_F(GridBalancesTest, TheBuyButtonsShineComesBackWithoutDecodingItsFramesAgain) {
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    match->enableTouch();
    match->disableTouch();
    advance();
    textures->removeUnusedTextures();
    const uint64_t decodes = textures->decodesInPlace();
    match->enableTouch();
    EXPECT_EQ(textures->decodesInPlace(), decodes);
    qx::Node* shine = match->store(0)->getNormalImage()->getChildByTag(MatchAnyMachine::kBuyButtonHighlightTag);
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->getNumberOfRunningActions(), 1u);
}
TEST_F(GridBalancesTest, LargeStakesShowInThousandsMillionsAndBillionsBesideTheirSign) {
    struct Case {
        double totalBet;
        const char* text;
        const char* sign;
        float scale;
    };
    const Case cases[] = {
        {150000, "150", "thousand", 1.25f},
        {2500000000.0, "2.5", "billion", 1.25f},
        {1500000, "1.5", "million", 1.25f},
        {99999, "99,999", nullptr, 0.f},
    };
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalBet);
        match->setBets(c.totalBet / 36.0, c.totalBet);
        match->displayTotalBetWithBigNumberSymbol();
        EXPECT_EQ(match->totalBetLabel()->getString(), c.text);
        auto* sign = dynamic_cast<qx::Sprite*>(
            match->totalBetLabel()->getParent()->getChildByTag(MatchAnyMachine::kBigNumberSymbolTag));
        ASSERT_EQ(sign != nullptr, c.sign != nullptr);
        if (!sign) continue;
        EXPECT_NE(sign->getTexture()->getName().find(c.sign), std::string::npos);
        EXPECT_FLOAT_EQ(match->totalBetLabel()->getScale(), c.scale);
        EXPECT_GT(sign->getPositionX(), match->totalBetLabel()->getPositionX()) << "beside the figure";
    }
    // Every frame draws it again: one sign at a time.
    match->setBets(5000, 180000);
    runFrames(3);
    int signs = 0;
    for (qx::Node* child : match->totalBetLabel()->getParent()->getChildren()) {
        signs += child->getTag() == MatchAnyMachine::kBigNumberSymbolTag;
    }
    EXPECT_EQ(signs, 1);
}

TEST_F(GridBalancesTest, TheJackpotGrowsInDoubleAndRestartsWhenWon) {
    // The factor: 1 at the smallest bet, 50,000 at a hundred times the largest.
    EXPECT_DOUBLE_EQ(GridMachineBets::jackpotFactor(1.0), 1.0);
    EXPECT_DOUBLE_EQ(GridMachineBets::jackpotFactor(36.0), 1.0);
    EXPECT_DOUBLE_EQ(GridMachineBets::jackpotFactor(500000000000.0), 50000.0);
    EXPECT_NEAR(GridMachineBets::jackpotFactor(250000000000.0), 25000.25, 1e-6);

    // Past 2^24 a float would stop growing by 1 a tick.
    g_rJackpot = 16777216.0;
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    match->setBets(1, 36);
    match->getJackpotFactor();
    advanceSeconds(1.0);
    EXPECT_DOUBLE_EQ(g_rJackpot, 16777218.0) << "two ticks of 0.5 s";
    EXPECT_EQ(match->jackpotLabel()->getString(), "16,777,218");
    EXPECT_FLOAT_EQ(match->jackpotLabel()->getScale(), 1.1f);
    match->onJackpotWon();
    EXPECT_DOUBLE_EQ(g_rJackpot, 10000000.0);
    EXPECT_TRUE(logged("actual jackpot win : 16777218"));
    advanceSeconds(0.5);
    EXPECT_EQ(match->jackpotLabel()->getString(), "10,000,001") << "from the reset value again, one tick a half second";
}

}  // namespace

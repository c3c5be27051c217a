// The phoenix pick bonus: refused base prizes; the colour draw (0..3 purple, 4..6 blue, 7 golden) and a win in at
// most ten taps; the fourth of a colour paying its multiplier times the base prize, uncapped (1,000 golden posts
// 20,000), once, 2.5 s + the count-up + 0.8 s later, with the promotion display back on; taps spaced by 0.1 s,
// the winning tap closing the covers; and a collect during the count-up showing the whole win without ending.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "base/NotificationCenter.h"
#include "bonus/common/PhoenixSynergyBonus.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "side_experiences/PackageHostFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

class Listener : public qx::Ref {
public:
    void onEnded(qx::Ref* info) {
        auto* values = dynamic_cast<qx::Dictionary*>(info);
        ASSERT_NE(values, nullptr);
        prizes.push_back(ParseUtils::parseDouble(values, "prize"));
        multipliers.push_back(ParseUtils::parseInt(values, "multiplier"));
    }
    std::vector<double> prizes;
    std::vector<int> multipliers;
};

// The colour draws of a board of so many blue, golden and purple phoenixes, with no swaps in the shuffle: the
// cells then hold the blue ones first, then the golden, then the purple.
std::vector<uint32_t> board(int blue, int golden, int purple) {
    std::vector<uint32_t> draws;
    draws.insert(draws.end(), blue, 4u);
    draws.insert(draws.end(), golden, 7u);
    draws.insert(draws.end(), purple, 0u);
    draws.insert(draws.end(), PhoenixSynergyBonus::kCells, 0u);
    return draws;
}

class PhoenixSynergyBonusTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        sidetest::installPackage(PhoenixSynergyBonus::kStageTag);
        // The win popup is the open machine's: the bar opens the bonus only on its own machine.
        g_sCurrentTheme = PhoenixSynergyBonus::kStageTag;
        scene = runScene();
        qx::NotificationCenter::getInstance()->addObserver(&listener, callfuncO_selector(Listener::onEnded),
                                                           PhoenixSynergyBonus::kEndedEvent);
    }
    void TearDown() override {
        qx::NotificationCenter::getInstance()->removeAllObservers(&listener);
        RandomSource::clearScriptedSequence();
        qxtest::GameTest::TearDown();
    }
    PhoenixSynergyBonus* open(double basePrize, const std::vector<uint32_t>& draws) {
        RandomSource::setScriptedSequence(draws);
        PhoenixSynergyBonus* bonus = PhoenixSynergyBonus::createWithBasePrize(basePrize);
        if (!bonus) return nullptr;
        scene->addChild(bonus, 21);
        kept = bonus;
        return bonus;
    }
    // A tap on the cover, through the touch dispatcher, then the spacing taps need.
    void tapCover(PhoenixSynergyBonus* bonus, int cell) {
        qx::MenuItem* cover = bonus->getCover(cell);
        ASSERT_NE(cover, nullptr);
        tap(cover->getParent()->convertToWorldSpace(cover->getPosition()));
        advanceSeconds(PhoenixSynergyBonus::kTapSpacing);
    }

    qx::Scene* scene = nullptr;
    Listener listener;
    qx::RefPtr<PhoenixSynergyBonus> kept;
};

TEST_F(PhoenixSynergyBonusTest, ABasePrizeThatIsNoAmountIsRefused) {
    for (double refused :
         {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), PhoenixSynergyBonus::kMaxBasePrize * 2}) {
        EXPECT_EQ(PhoenixSynergyBonus::createWithBasePrize(refused), nullptr) << refused;
    }
    EXPECT_NE(PhoenixSynergyBonus::createWithBasePrize(0.0), nullptr);
}

TEST_F(PhoenixSynergyBonusTest, TheFourthOfAColourPaysItsMultiplierTimesTheBasePrizeUncappedOnce) {
    struct Case {
        double basePrize;
        std::vector<int> taps;
        int multiplier;
        double prize;
        const char* shown;
    };
    // Cells 0-3 blue, 4-7 golden, 8-11 purple.
    const Case cases[] = {
        {1000, {0, 1, 2, 8, 9, 10, 4, 5, 6, 7}, 20, 20000, "20,000"},
        {1000, {0, 1, 2, 3}, 10, 10000, "10,000"},
        {1000, {8, 4, 9, 10, 11}, 5, 5000, "5,000"},
        {0, {8, 9, 10, 11}, 5, 0, "0"},
    };
    for (const Case& c : cases) {
        listener.prizes.clear();
        listener.multipliers.clear();
        PhoenixSynergyBonus* bonus = open(c.basePrize, board(4, 4, 4));
        ASSERT_NE(bonus, nullptr);
        EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
        advance();
        ASSERT_NE(bonus->getGoButton(), nullptr);
        bonus->getGoButton()->activate();
        for (int cell : c.taps) tapCover(bonus, cell);
        advanceSeconds(PhoenixSynergyBonus::kWinPopupDelay - 0.15);
        EXPECT_FALSE(bonus->isWinPopupOpen()) << c.multiplier;
        for (int frame = 0; frame < 6 && !bonus->isWinPopupOpen(); ++frame) advance();
        ASSERT_TRUE(bonus->isWinPopupOpen()) << c.multiplier;
        ASSERT_NE(bonus->getWinLabel(), nullptr);
        EXPECT_EQ(bonus->getWinLabel()->getString(), "0") << "the count-up's first step";
        advanceSeconds(PhoenixSynergyBonus::kCountUpSteps * PhoenixSynergyBonus::kCountUpStepTime + 0.1);
        EXPECT_TRUE(bonus->isCountUpDone());
        EXPECT_EQ(bonus->getWinLabel()->getString(), c.shown);

        bonus->getCollectButton()->activate();
        bonus->getCollectButton()->activate();
        advanceSeconds(PhoenixSynergyBonus::kFadeOutTime - 0.1);
        EXPECT_TRUE(listener.prizes.empty()) << "posted once the fade is over";
        advanceSeconds(0.2);
        ASSERT_EQ(listener.prizes.size(), 1u) << c.multiplier;
        EXPECT_DOUBLE_EQ(listener.prizes[0], c.prize);
        EXPECT_EQ(listener.multipliers[0], c.multiplier);
        EXPECT_EQ(bonus->getParent(), nullptr) << "it removes itself";
        EXPECT_TRUE(PromotionsManager::getPromotionsManager()->isDisplayEnabled())
            << "the promotion display comes back though the bonus never goes through onClose";
        advanceSeconds(2.0);
        EXPECT_EQ(listener.prizes.size(), 1u);
    }
}

TEST_F(PhoenixSynergyBonusTest, ColoursAreDrawnByEighthsAndEveryBoardIsWonInAtMostTenTaps) {
    // 0..3 purple, 4..6 blue, 7 golden; no swaps.
    std::vector<uint32_t> draws = {0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 0, 4};
    draws.insert(draws.end(), PhoenixSynergyBonus::kCells, 0u);
    PhoenixSynergyBonus* drawn = open(10, draws);
    ASSERT_NE(drawn, nullptr);
    const std::array<int, PhoenixSynergyBonus::kCells> expected = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2};
    EXPECT_EQ(drawn->getPhoenixTypes(), expected);
    drawn->removeFromParent();

    for (uint32_t seed = 1; seed <= 25; ++seed) {
        RandomSource::clearScriptedSequence();
        RandomSource::seed(seed);
        PhoenixSynergyBonus* bonus = PhoenixSynergyBonus::createWithBasePrize(100);
        ASSERT_NE(bonus, nullptr);
        scene->addChild(bonus);
        bonus->onGoPressed();
        int taps = 0;
        int first = -1;
        std::array<int, PhoenixSynergyBonus::kTypes> seen{};
        while (bonus->getPhoenixMenu()->isEnabled() && taps < PhoenixSynergyBonus::kCells) {
            const int type = bonus->getPhoenixTypes()[taps];
            if (++seen[type] == PhoenixSynergyBonus::kToWin && first < 0) first = type;
            tapCover(bonus, taps++);
        }
        EXPECT_LE(taps, 10) << seed;
        ASSERT_GE(first, 0) << seed;
        EXPECT_EQ(bonus->getFoundOfType(first), PhoenixSynergyBonus::kToWin) << seed;
        advanceSeconds(PhoenixSynergyBonus::kWinPopupDelay + 0.05);
        EXPECT_EQ(bonus->getMultiplier(), PhoenixSynergyBonus::multiplierOfType(first)) << seed;
        bonus->removeFromParent();
    }
}

TEST_F(PhoenixSynergyBonusTest, TapsAreSpacedAndTheWinningTapClosesTheCoversWhileItsBulletStillFills) {
    PhoenixSynergyBonus* bonus = open(50, board(4, 4, 4));
    ASSERT_NE(bonus, nullptr);
    advance();
    tapCover(bonus, 0);
    EXPECT_EQ(bonus->getFoundOfType(0), 0) << "the covers wait for Go";
    bonus->getGoButton()->activate();

    tap(bonus->getCover(0)->getPosition());
    tap(bonus->getCover(1)->getPosition());
    EXPECT_EQ(bonus->getFoundOfType(0), 1) << "a second tap within 0.1 s is not taken";
    EXPECT_TRUE(bonus->getCover(1)->isEnabled()) << "and its cover can be tapped later";
    advanceSeconds(PhoenixSynergyBonus::kTapSpacing);
    for (int cell : {1, 2, 3}) tapCover(bonus, cell);
    EXPECT_EQ(bonus->getFoundOfType(0), 4);
    EXPECT_FALSE(bonus->getPhoenixMenu()->isEnabled()) << "closed at the winning tap";
    tapCover(bonus, 8);
    EXPECT_EQ(bonus->getFoundOfType(2), 0);

    // The fourth bullet of blue, 1.95 s after its tap.
    qx::Node* bullet = bonus->getIcon(0)->getChildByTag(PhoenixSynergyBonus::kBulletTagBase + 4);
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(bullet->isVisible());
    advanceSeconds(2.0);
    EXPECT_TRUE(bullet->isVisible());
    EXPECT_FLOAT_EQ(bullet->getScale(), 1.f);
}

TEST_F(PhoenixSynergyBonusTest, ACollectDuringTheCountUpShowsTheWholeWinAndTheNextOneEnds) {
    PhoenixSynergyBonus* bonus = open(1234567, board(4, 4, 4));
    ASSERT_NE(bonus, nullptr);
    bonus->onCollect();
    EXPECT_FALSE(bonus->isCollected()) << "no collect before the popup";
    bonus->onGoPressed();
    for (int cell : {4, 5, 6, 7}) tapCover(bonus, cell);
    advanceSeconds(PhoenixSynergyBonus::kWinPopupDelay + 1.0);
    ASSERT_TRUE(bonus->isWinPopupOpen());
    EXPECT_NE(bonus->getWinLabel()->getString(), "24,691,340");
    bonus->getCollectButton()->activate();
    EXPECT_EQ(bonus->getWinLabel()->getString(), "24,691,340");
    EXPECT_TRUE(bonus->isCountUpDone());
    advanceSeconds(5.0);
    EXPECT_TRUE(listener.prizes.empty()) << "the bonus stays open";
    EXPECT_EQ(bonus->getWinLabel()->getString(), "24,691,340") << "the stopped count-up shows nothing less";
    bonus->getCollectButton()->activate();
    advanceSeconds(PhoenixSynergyBonus::kFadeOutTime + 0.1);
    ASSERT_EQ(listener.prizes.size(), 1u);
    EXPECT_DOUBLE_EQ(listener.prizes[0], 24691340.0);
}

// The host's scripted player ("dismiss PhoenixSynergyBonus") taps the first button it finds, every half second:
// Go, then the covers in order, then the collect twice. That plays the bonus to its end.
TEST_F(PhoenixSynergyBonusTest, TappingTheFirstButtonShownPlaysTheBonusToItsEnd) {
    PhoenixSynergyBonus* bonus = open(300, board(4, 4, 4));
    ASSERT_NE(bonus, nullptr);
    advance();
    EXPECT_EQ(host::SceneQuery::findButton(bonus), bonus->getGoButton());
    for (int taps = 0; taps < 40 && listener.prizes.empty(); ++taps) {
        if (qx::MenuItem* button = host::SceneQuery::findButton(bonus)) tap(host::SceneQuery::worldCentre(button));
        advanceSeconds(0.5);
    }
    ASSERT_EQ(listener.prizes.size(), 1u);
    EXPECT_DOUBLE_EQ(listener.prizes[0], 3000.0) << "the four blue phoenixes come first";
}

// The phoenix bar filled on the machine before its package is on the device: the bonus shows its pictures'
// stand-ins, so the player finds Go, the covers and the collect where the pictures would be, and plays it to its
// end.
TEST_F(PhoenixSynergyBonusTest, TheBonusPlaysToItsEndWithoutTheMachinesPictures) {
    std::filesystem::remove_all(Tools::getAssetsPathByStage(PhoenixSynergyBonus::kStageTag));
    qx::FileUtils::getInstance()->purgeCachedEntries();
    PhoenixSynergyBonus* bonus = open(300, board(4, 4, 4));
    ASSERT_NE(bonus, nullptr);
    advance();
    ASSERT_NE(bonus->getCover(0), nullptr);
    EXPECT_GT(bonus->getCover(0)->getContentSize().width, 0.f) << "a cover a finger finds";
    for (int taps = 0; taps < 40 && listener.prizes.empty(); ++taps) {
        if (qx::MenuItem* button = host::SceneQuery::findButton(bonus)) tap(host::SceneQuery::worldCentre(button));
        advanceSeconds(0.5);
    }
    ASSERT_EQ(listener.prizes.size(), 1u);
    EXPECT_DOUBLE_EQ(listener.prizes[0], 3000.0) << "the four blue phoenixes come first";
}

}  // namespace

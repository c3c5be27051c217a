// The bomb experience on the match machine's grid: turns opened after the explosions, dragging and tapping
// bombs onto the grid, the areas they mark, the gem price, Detonate (paid once, explodes, opens the next turn),
// Skip (the multiplier on the spin's win, the machine called back once), the prize factor reply and the
// first-visit tutorial.

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/grid/MatchGridCell.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "side_experiences/BombExperienceLayer.h"
#include "side_experiences/PackageHostFixture.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

class BombMachine : public MatchAnyMachine {
public:
    static BombMachine* create() { return qx::createWith(new (std::nothrow) BombMachine()); }
    bool isBetWithGems() override { return withGems; }
    void checkIfPreEndOfSpinEventShouldFire() override {
        ++endChecks;
        if (wholeSpin) MatchAnyMachine::checkIfPreEndOfSpinEventShouldFire();
    }
    // Only the bomb's own payments count here: the board pays nothing for what the bombs explode and holds
    // still after the items fall.
    double getCellValue(const MatchGridCell&) const override { return 0.0; }
    void explodeMatchingCells() override { onNoMoreExplosionsThisSpin(); }
    // The genie would search the board again and open another turn.
    bool shouldDisplayGenie() override { return false; }
    bool withGems = true;
    // The end of the spin runs on after the side experiences, to the buttons coming back.
    bool wholeSpin = false;
    int endChecks = 0;
};

class BombExperienceLayerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_sCurrentTheme = "casino_match";
        sidetest::installPackage("casino_match");
    }

    // seen: the tutorial was seen on an earlier visit.
    void open(bool seen = true) {
        AppSettings::setDidSeeBombExperienceFirstExperienceOnStage("casino_match", seen);
        // The machine's own first-visit popups (its info, the gem prompt and the first gem spin's alert) are not
        // what these cases are about: they were seen before.
        AppSettings::setDidEnterSpecialMatchAnyStage(true, "casino_match");
        AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage("casino_match", true);
        AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
        qx::Scene* scene = runScene();
        machine = BombMachine::create();
        ASSERT_NE(machine, nullptr);
        scene->addChild(machine);
        // The screen deals a first board: these tests place their bombs on one of a single kind.
        machine->setGridItems(std::vector<int>(36, MATCH_ITEM_1));
        machine->setBets(10.0, 10.0);
        // The machine opens on a random board without runs: these cases play on a known one of regular items.
        std::vector<int> items;
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) items.push_back((row * 2 + column) % 6);
        }
        machine->setGridItems(items);
        ASSERT_FALSE(machine->getSideExperiences().empty());
        bomb = dynamic_cast<BombExperienceLayer*>(machine->getSideExperiences()[0]);
        ASSERT_NE(bomb, nullptr);
    }
    // The spin's explosions are over: the turn opens and, after the icon's pop, takes touches.
    void explosionsOver() {
        machine->onPostExplosions();
        advanceSeconds(0.4);
    }
    // The cell's place on the grid (its sprite may be shaking about it).
    qx::Vec2 world(MatchGridCell* cell) {
        return machine->getGridNode()->convertToWorldSpace(
            machine->getItemPositionAtGridwithIndex(cell->getCoordinate()));
    }
    qx::Vec2 iconPoint() {
        qx::Sprite* icon = bomb->getInventoryIcon();
        return icon->getParent()->convertToWorldSpace(icon->getPosition());
    }
    void drag(const qx::Vec2& from, const qx::Vec2& to) {
        touchBegan(from);
        touchMoved(to);
        touchEnded(to);
        advanceSeconds(0.4);
    }
    void dropOn(int row, int column) { drag(iconPoint(), world(machine->getCell(row, column))); }
    // The slowest explosion step: an item's explosion frames, a fall of the whole column, the next search.
    static constexpr double kExplosionSeconds = MatchAnyMachine::kExplosionAnimationTime +
                                                MatchAnyMachine::kGridSize * MatchAnyMachine::kCascadeFallTimePerRow +
                                                MatchAnyMachine::kSearchDelay + 0.4;
    void detonateAndExplode() {
        bomb->onDetonate();
        advanceSeconds(kExplosionSeconds);
    }
    static std::vector<std::pair<int, int>> cellsOf(const std::vector<MatchGridCell*>& cells) {
        std::vector<std::pair<int, int>> out;
        for (MatchGridCell* cell : cells) out.emplace_back(cell->getRow(), cell->getColumn());
        return out;
    }
    static bool marked(MatchGridCell* cell) {
        return cell->getSprite()->getChildByTag(BombExperienceLayer::kMarkTag) != nullptr;
    }

    BombMachine* machine = nullptr;
    BombExperienceLayer* bomb = nullptr;
};

TEST_F(BombExperienceLayerTest, ATurnOpensOnlyWhenNothingBiggerIsUnderWay) {
    struct Case {
        const char* name;
        bool autoSpin;
        int scatterSpins;
        int item;
        int collected;
        bool opens;
    };
    const Case cases[] = {
        {"plain", false, 0, MATCH_ITEM_BONUS, 2, true},
        {"auto spin", true, 0, MATCH_ITEM_BONUS, 0, false},
        {"scatter spins", false, 3, MATCH_ITEM_BONUS, 0, false},
        {"third bonus", false, 0, MATCH_ITEM_BONUS, 3, false},
        {"third scatter", false, 0, MATCH_ITEM_SCATTER, 3, false},
        {"third jackpot", false, 0, MATCH_ITEM_JACKPOT, 3, true},
        {"fourth jackpot", false, 0, MATCH_ITEM_JACKPOT, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        machine->setAutoSpin(c.autoSpin);
        machine->setScatterSpinsLeft(c.scatterSpins);
        machine->setCollectedSpecialItems(c.item, c.collected);
        EXPECT_EQ(bomb->shouldFireNow(ENTRY_POINT_MATCH_POST_EXPLOSIONS), c.opens);
        EXPECT_FALSE(bomb->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
        explosionsOver();
        EXPECT_EQ(bomb->isTouchEnabled(), c.opens);
        EXPECT_EQ(bomb->getSkipButton()->isVisible(), c.opens);
        // Without a turn the cascade bar is asked and the spin ends.
        EXPECT_EQ(machine->endChecks, c.opens ? 0 : 1);
    }
}

TEST_F(BombExperienceLayerTest, ABombMarksItsCellAndTheNeighboursThatExistAndAreNotSpecial) {
    open();
    std::vector<int> items(36, MATCH_ITEM_1);
    items[1 * 6 + 3] = MATCH_ITEM_SCATTER;  // beside (2, 3)
    items[2 * 6 + 2] = MATCH_ITEM_BONUS;    // the nearest cell to its own centre, but special
    machine->setGridItems(items);
    explosionsOver();

    dropOn(0, 0);
    ASSERT_EQ(bomb->getPlacedBombs().size(), 1u);
    EXPECT_EQ(bomb->getBombsLeft(), 3);
    const auto corner = bomb->getBombAreas().begin()->second;
    EXPECT_EQ(cellsOf(corner), (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {1, 1}, {0, 0}}));
    for (MatchGridCell* cell : corner) EXPECT_TRUE(marked(cell));
    EXPECT_EQ(bomb->getShakingCells().size(), 4u);
    // The bomb settles on its cell.
    advanceSeconds(0.2);
    EXPECT_NEAR(bomb->getPlacedBombs()[0]->getPositionX(), world(machine->getCell(0, 0)).x, 0.5f);

    // Dropped on the bonus cell: it goes to the nearest other cell; the scatter beside is left out.
    dropOn(2, 2);
    ASSERT_EQ(bomb->getPlacedBombs().size(), 2u);
    std::vector<std::pair<int, int>> second;
    for (const auto& area : bomb->getBombAreas()) {
        if (area.second.size() != 4u) second = cellsOf(area.second);
    }
    ASSERT_FALSE(second.empty());
    for (const auto& cell : second) {
        EXPECT_FALSE(cell == std::make_pair(2, 2));
        EXPECT_FALSE(cell == std::make_pair(1, 3));
    }
    EXPECT_FALSE(marked(machine->getCell(2, 2)));
}

TEST_F(BombExperienceLayerTest, TheCuesAndButtonsFollowThePlacedBombsAndGoWithTheTurn) {
    open();
    explosionsOver();
    ASSERT_NE(bomb->getBoardPulse(), nullptr);
    ASSERT_NE(bomb->getInventoryPulse(), nullptr);
    ASSERT_NE(bomb->getDetonatePulse(), nullptr);
    advance();
    EXPECT_TRUE(bomb->getBoardPulse()->isVisible());
    EXPECT_TRUE(bomb->getInventoryPulse()->isVisible());
    EXPECT_FALSE(bomb->getDetonatePulse()->isVisible());
    EXPECT_TRUE(bomb->getSkipButton()->isVisible());
    EXPECT_FALSE(bomb->getDetonateButton()->isVisible());
    dropOn(2, 2);
    advance();
    EXPECT_FALSE(bomb->getBoardPulse()->isVisible());
    EXPECT_FALSE(bomb->getInventoryPulse()->isVisible());
    EXPECT_TRUE(bomb->getDetonatePulse()->isVisible());
    EXPECT_FALSE(bomb->getSkipButton()->isVisible());
    EXPECT_TRUE(bomb->getDetonateButton()->isVisible());
    detonateAndExplode();
    // The next turn has its own cues; after Skip there are none.
    ASSERT_NE(bomb->getBoardPulse(), nullptr);
    bomb->onSkip();
    EXPECT_EQ(bomb->getBoardPulse(), nullptr);
    EXPECT_EQ(bomb->getInventoryPulse(), nullptr);
    EXPECT_EQ(bomb->getDetonatePulse(), nullptr);
    EXPECT_FALSE(bomb->isTouchEnabled());
}

TEST_F(BombExperienceLayerTest, PickingUpOneOfTwoOverlappingBombsKeepsTheSharedMarks) {
    open();
    explosionsOver();
    dropOn(2, 2);
    dropOn(2, 3);
    ASSERT_EQ(bomb->getPlacedBombs().size(), 2u);
    EXPECT_EQ(bomb->getAllMarkedItemsWithBombs().size(), 12u);
    // Pick the second up and drop it off the board: it flies back to the inventory.
    qx::Sprite* second = bomb->getPlacedBombs()[1];
    drag(second->getParent()->convertToWorldSpace(second->getPosition()), qx::Vec2(40.f, 600.f));
    EXPECT_EQ(bomb->getPlacedBombs().size(), 1u);
    EXPECT_EQ(bomb->getBombsLeft(), 3);
    EXPECT_EQ(bomb->getShakingCells().size(), 9u);
    EXPECT_TRUE(marked(machine->getCell(2, 3)));   // shared
    EXPECT_FALSE(marked(machine->getCell(2, 4)));  // the second's only
}

TEST_F(BombExperienceLayerTest, PricesFollowTheBetThePrizeFactorAndTheBombsDetonated) {
    struct Case {
        const char* name;
        bool withGems;
        double bet;
        const char* factorReply;
        std::vector<int> pricesAsPlaced;  // after the 1st, 2nd, ... bomb
    };
    const Case cases[] = {
        {"bet 10", true, 10.0, nullptr, {5, 14, 27}},
        {"bet 1", true, 1.0, nullptr, {1, 3, 6}},
        {"bet 10, factor 2.0", true, 10.0, "{\"bomb_price_factor\": 2.0}", {5, 15, 30}},
        {"coins", false, 10.0, nullptr, {1, 2, 3}},
        // A tiny factor makes the rise past any price: it saturates rather than wrapping to 5, 10, 15 gems.
        {"bet 10, factor 1e-30", true, 10.0, "{\"bomb_price_factor\": 1e-30}", {5, 2147483647, 2147483647}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        machine->withGems = c.withGems;
        machine->setBets(c.bet, c.bet);
        if (c.factorReply) {
            bomb->responsePollServerForBombPrizeFactor(HttpResponse::create(200, c.factorReply, "casino_match"));
        }
        explosionsOver();
        advance();
        EXPECT_EQ(bomb->getPrice(), 0);
        for (size_t i = 0; i < c.pricesAsPlaced.size(); ++i) {
            dropOn(static_cast<int>(i) * 2, 1);
            EXPECT_EQ(bomb->getPrice(), c.pricesAsPlaced[i]) << "bomb " << i + 1;
        }
    }
}

TEST_F(BombExperienceLayerTest, DetonatePaysOnceExplodesAndTheNextTurnCostsMore) {
    // The package's fuse sound, so that the loop plays.
    std::ofstream(Tools::getAssetsPathByStage("casino_match") + "bomb_fuze_burning.mp3") << "loop";
    open();
    qxtest::putWallet(kBalance, 50, kBlackDiamonds);
    machine->setBets(1.0, 1.0);
    explosionsOver();
    // With nothing placed nothing would explode and the machine would wait for ever: the turn stays open.
    bomb->onDetonate();
    EXPECT_TRUE(bomb->isTouchEnabled());
    EXPECT_FALSE(machine->isExploding());
    dropOn(0, 1);
    dropOn(2, 1);
    dropOn(4, 1);
    advance();
    ASSERT_EQ(bomb->getPrice(), 6);
    const int fuse = bomb->getFuseSound();
    EXPECT_GE(fuse, 0);
    bomb->onDetonate();
    // The fuse stops with the turn, though no frame of an open turn follows to stop it.
    EXPECT_EQ(bomb->getFuseSound(), -1);
    bool stopped = false;
    for (const qx::AudioEvent& event : audioRecord()) {
        if (event.kind == qx::AudioEventKind::STOP_EFFECT && event.id == static_cast<unsigned int>(fuse))
            stopped = true;
    }
    EXPECT_TRUE(stopped);
    bomb->onDetonate();  // a second press while the first runs
    EXPECT_EQ(g_rMyGems, 44);
    EXPECT_DOUBLE_EQ(machine->getTotalBetReport(), 60000.0);
    EXPECT_EQ(bomb->getMultiplier(), 4);
    EXPECT_EQ(bomb->getBombsDetonated(), 3);
    EXPECT_TRUE(bomb->getPlacedBombs().empty());
    EXPECT_EQ(machine->getCellsToExplode().size(), 18u);
    advanceSeconds(kExplosionSeconds);
    // The explosions over, the machine asks again: a new turn, whose first bomb costs 4.
    EXPECT_EQ(g_rMyGems, 44);
    EXPECT_EQ(bomb->getBombsLeft(), 4);
    EXPECT_EQ(machine->endChecks, 0);
    dropOn(3, 3);
    advance();
    EXPECT_EQ(bomb->getPrice(), 4);
    EXPECT_EQ(bomb->getMultiplierLabel()->getString(), "X5");
    qxtest::expectWalletStored();
}

TEST_F(BombExperienceLayerTest, DetonateWithoutTheGemsOpensTheGemStoreAndChangesNothing) {
    open();
    qxtest::putWallet(kBalance, 3, kBlackDiamonds);
    explosionsOver();
    dropOn(1, 1);
    advance();
    ASSERT_EQ(bomb->getPrice(), 5);
    bomb->onDetonate();
    EXPECT_EQ(g_rMyGems, 3);
    EXPECT_EQ(bomb->getPlacedBombs().size(), 1u);
    EXPECT_TRUE(machine->getCellsToExplode().empty());
    ASSERT_NE(bomb->getChildByTag(BombExperienceLayer::kStoreTag), nullptr);
    EXPECT_FALSE(bomb->isTouchEnabled());
    // The store closes: back in the turn, and Detonate may be pressed again.
    bomb->removeStore(false);
    EXPECT_EQ(bomb->getChildByTag(BombExperienceLayer::kStoreTag), nullptr);
    EXPECT_EQ(bomb->getStoreShadow(), nullptr);
    EXPECT_TRUE(bomb->isTouchEnabled());
    qxtest::putWallet(kBalance, 5, kBlackDiamonds);
    bomb->onDetonate();
    EXPECT_EQ(g_rMyGems, 0);
}

TEST_F(BombExperienceLayerTest, TheMultiplierStopsAt100) {
    open();
    machine->withGems = false;
    qxtest::putWallet(kBalance, 1000, kBlackDiamonds);
    explosionsOver();
    for (int turn = 0; turn < 25; ++turn) {
        for (int i = 0; i < 4; ++i) dropOn(i, turn % 6);
        advance();
        EXPECT_LE(bomb->getMultiplierLabel()->getString().size(), 4u);
        detonateAndExplode();
    }
    EXPECT_EQ(bomb->getMultiplier(), 100);
    EXPECT_EQ(bomb->getMultiplierLabel()->getString(), "X100");
    EXPECT_EQ(g_rMyGems, 900);
    dropOn(0, 0);
    advance();
    EXPECT_EQ(bomb->getMultiplierLabel()->getString(), "X100");
}

TEST_F(BombExperienceLayerTest, SkipMultipliesTheSpinsWinOnceAndCallsTheMachineBack) {
    struct Case {
        const char* name;
        int bombsDetonated;
        double winAfter;
    };
    const Case cases[] = {{"multiplier 1", 0, 1000.0}, {"multiplier 3", 2, 3000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        explosionsOver();
        for (int i = 0; i < c.bombsDetonated; ++i) dropOn(i * 2, 2);
        if (c.bombsDetonated > 0) detonateAndExplode();
        machine->addWinAmountToRoundwin(1000.0);
        bomb->onSkip();
        bomb->onSkip();
        if (c.bombsDetonated == 0) {
            // At once, with the win as it was.
            EXPECT_EQ(machine->endChecks, 1);
        } else {
            EXPECT_EQ(machine->endChecks, 0);
            // The label flies for 1.05 s, then the win is multiplied, and a second later the machine goes on.
            advanceSeconds(0.9);
            EXPECT_DOUBLE_EQ(machine->getCurrentWinAmount(), 1000.0);
            advanceSeconds(0.2);
            EXPECT_DOUBLE_EQ(machine->getCurrentWinAmount(), c.winAfter);
            EXPECT_EQ(machine->endChecks, 0);
            advanceSeconds(1.0);
        }
        EXPECT_EQ(machine->endChecks, 1);
        EXPECT_DOUBLE_EQ(machine->getCurrentWinAmount(), c.winAfter);
        EXPECT_EQ(bomb->getMultiplier(), 1);
        EXPECT_EQ(bomb->getBombsDetonated(), 0);
        EXPECT_FALSE(bomb->getMultiplierLabel()->isVisible());
    }
}

TEST_F(BombExperienceLayerTest, ATapOnTheInventoryDropsABombOnADrawnSpot) {
    open();
    explosionsOver();
    // x: +(49 + 1)% of a quarter board; y: -(0 + 1)%: just right of the board's centre.
    RandomSource::setScriptedSequence({7, 9, 49, 2, 0, 1});
    tap(iconPoint());
    advanceSeconds(0.2);
    ASSERT_EQ(bomb->getPlacedBombs().size(), 1u);
    EXPECT_EQ(bomb->getPlacedBombs()[0]->getTag(), 17);
    // The board's centre is the corner of the four middle cells: 36 points right and 1 down is (3, 3).
    EXPECT_EQ(cellsOf({bomb->getBombAreas().begin()->second.back()}), (std::vector<std::pair<int, int>>{{3, 3}}));
    RandomSource::clearScriptedSequence();
}

TEST_F(BombExperienceLayerTest, ThePrizeFactorIsTakenOnlyAsAPositiveFloatingPointNumber) {
    struct Case {
        int status;
        const char* body;
        float factor;
    };
    const Case cases[] = {
        {200, "{\"bomb_price_factor\": 2.5}", 2.5f},
        {200, "{\"bomb_price_factor\": 5e0}", 5.f},
        {200, "{\"bomb_price_factor\": 3}", 3.f},
        {200, "{\"bomb_price_factor\": 0.0}", 3.f},
        {200, "{\"bomb_price_factor\": -2.0}", 3.f},
        {200, "{\"bomb_price_factor\": \"2.5\"}", 3.f},
        {200, "{\"other\": 2.5}", 3.f},
        {200, "[2.5]", 3.f},
        {200, "{\"bomb_price_factor\": 2.", 3.f},
        {500, "{\"bomb_price_factor\": 2.5}", 3.f},
        {200, "{\"bomb_price_factor\": 1e60}", 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        open();
        bomb->responsePollServerForBombPrizeFactor(HttpResponse::create(c.status, c.body, "casino_match"));
        EXPECT_FLOAT_EQ(bomb->getPrizeFactor(), c.factor);
    }
    // A bad reply after a good one keeps the good one.
    bomb->responsePollServerForBombPrizeFactor(HttpResponse::create(200, "{\"bomb_price_factor\": 4.0}", "x"));
    bomb->responsePollServerForBombPrizeFactor(HttpResponse::create(200, "{\"bomb_price_factor\": 4}", "x"));
    EXPECT_FLOAT_EQ(bomb->getPrizeFactor(), 4.f);
}

TEST_F(BombExperienceLayerTest, AHeldBombGoesBackWhenTheAppReturns) {
    open();
    explosionsOver();
    touchBegan(iconPoint());
    touchMoved(world(machine->getCell(3, 3)));
    EXPECT_EQ(bomb->getBombsLeft(), 3);
    ASSERT_TRUE(bomb->isDragging());
    bomb->onAppBecameActive();
    advanceSeconds(0.4);
    EXPECT_FALSE(bomb->isDragging());
    EXPECT_EQ(bomb->getBombsLeft(), 4);
    EXPECT_TRUE(bomb->getPlacedBombs().empty());
}

// ---- the tutorial --------------------------------------------------------------------------------------------

TEST_F(BombExperienceLayerTest, TheTutorialWalksFiveStepsFreeOfChargeAndIsSeenOnce) {
    open(false);
    qxtest::putWallet(kBalance, 50, kBlackDiamonds);
    explosionsOver();
    const auto card = [this](int step) {
        return bomb->getChildByTag(BombExperienceLayer::kTutorialScreenTags[step - 1]);
    };
    EXPECT_EQ(bomb->getTutorialStep(), 1);
    EXPECT_NE(card(1), nullptr);

    dropOn(1, 1);
    EXPECT_EQ(bomb->getTutorialStep(), 2);
    EXPECT_EQ(card(1), nullptr);
    EXPECT_NE(card(2), nullptr);
    EXPECT_FALSE(bomb->isInventoryUsable());
    EXPECT_FALSE(bomb->isDetonateUsable());
    // Step 2: the placed bomb dropped off the board comes back, and the inventory can be used again.
    qx::Sprite* placed = bomb->getPlacedBombs()[0];
    drag(placed->getParent()->convertToWorldSpace(placed->getPosition()), qx::Vec2(40.f, 600.f));
    EXPECT_EQ(bomb->getTutorialStep(), 2);
    EXPECT_EQ(bomb->getBombsLeft(), 4);
    EXPECT_TRUE(bomb->isInventoryUsable());
    dropOn(1, 1);
    EXPECT_EQ(bomb->getTutorialStep(), 3);
    EXPECT_FALSE(bomb->arePlacedBombsMovable());
    // A tap never drops a bomb at random during the tutorial.
    tap(iconPoint());
    advanceSeconds(0.4);
    EXPECT_EQ(bomb->getPlacedBombs().size(), 1u);
    dropOn(0, 4);
    EXPECT_EQ(bomb->getTutorialStep(), 4);
    EXPECT_NE(card(4), nullptr);
    EXPECT_FALSE(bomb->isInventoryUsable());
    EXPECT_TRUE(bomb->isDetonateUsable());
    // Skip does nothing while bombs are placed (its button does not show then).
    bomb->onSkip();
    EXPECT_EQ(machine->endChecks, 0);
    advance();
    EXPECT_GT(bomb->getPrice(), 0);

    detonateAndExplode();
    EXPECT_EQ(g_rMyGems, 50);
    EXPECT_EQ(card(4), nullptr);
    EXPECT_EQ(bomb->getTutorialStep(), 5);
    EXPECT_NE(card(5), nullptr);
    EXPECT_EQ(bomb->getHandPointer(), nullptr);
    EXPECT_TRUE(AppSettings::getDidSeeBombExperienceFirstExperienceOnStage("casino_match"));
    EXPECT_TRUE(bomb->isSkipUsable());
    // The next touch on the inventory ends it.
    touchBegan(iconPoint());
    EXPECT_FALSE(bomb->isTutorialRunning());
    EXPECT_EQ(card(5), nullptr);
}

TEST_F(BombExperienceLayerTest, SkipEndsTheTutorialAtItsFirstCardAndTheMachineComesBack) {
    // The player taps Skip instead of dragging a bomb: the tap ends the tutorial and the turn, the spin ends and
    // the spin and menu buttons take taps again.
    open(false);
    machine->wholeSpin = true;
    machine->simulateSpin();
    for (int i = 0; i < 100 && !bomb->isTutorialRunning(); ++i) advanceSeconds(0.1);
    // The buttons' pop-in.
    advanceSeconds(0.4);
    ASSERT_TRUE(bomb->isTutorialRunning());
    ASSERT_EQ(bomb->getTutorialStep(), 1);
    ASSERT_FALSE(machine->getSpinButton()->isEnabled());
    qx::MenuItemSprite* skip = bomb->getSkipButton();
    ASSERT_TRUE(skip->isVisible() && skip->isEnabled());
    tap(skip->getParent()->convertToWorldSpace(skip->getPosition()));
    advanceSeconds(0.2);
    EXPECT_EQ(machine->endChecks, 1);
    EXPECT_FALSE(bomb->isTutorialRunning());
    for (int tag : BombExperienceLayer::kTutorialScreenTags) EXPECT_EQ(bomb->getChildByTag(tag), nullptr);
    EXPECT_EQ(bomb->getHandPointer(), nullptr);
    advanceSeconds(2.0);
    EXPECT_FALSE(machine->isSpinInProgress());
    EXPECT_TRUE(machine->getSpinButton()->isEnabled());
    EXPECT_TRUE(machine->getMenuButton()->isEnabled());
    // Not seen to its end: the next turn shows it again.
    EXPECT_FALSE(AppSettings::getDidSeeBombExperienceFirstExperienceOnStage("casino_match"));
}

TEST_F(BombExperienceLayerTest, LeavingMidTutorialStartsItAgain) {
    open(false);
    explosionsOver();
    dropOn(1, 1);
    ASSERT_EQ(bomb->getTutorialStep(), 2);
    // The placed bomb moved to another cell: step 3.
    qx::Sprite* placed = bomb->getPlacedBombs()[0];
    drag(placed->getParent()->convertToWorldSpace(placed->getPosition()), world(machine->getCell(3, 3)));
    ASSERT_EQ(bomb->getTutorialStep(), 3);
    EXPECT_EQ(cellsOf({bomb->getBombAreas().begin()->second.back()}), (std::vector<std::pair<int, int>>{{3, 3}}));
    machine->removeFromParentAndCleanup(true);
    EXPECT_FALSE(AppSettings::getDidSeeBombExperienceFirstExperienceOnStage("casino_match"));

    qx::Scene* scene = runScene();
    machine = BombMachine::create();
    ASSERT_NE(machine, nullptr);
    scene->addChild(machine);
    bomb = dynamic_cast<BombExperienceLayer*>(machine->getSideExperiences()[0]);
    ASSERT_NE(bomb, nullptr);
    explosionsOver();
    EXPECT_EQ(bomb->getTutorialStep(), 1);
    EXPECT_NE(bomb->getChildByTag(BombExperienceLayer::kTutorialScreenTags[0]), nullptr);
}

}  // namespace

namespace {

// The layer's pictures are decoded on the workers as it joins its machine and kept while it is there: the
// tutorial's cards, the cues and the bombs with their marks come in the frames of the turn's taps and drags
// without decoding one on the game thread.
TEST_F(BombExperienceLayerTest, ItsPicturesAreDecodedAsItJoinsTheMachineAndKept) {
    open(false);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();
    advance();
    for (const std::string& picture : BombExperienceLayer::pictures())
        EXPECT_NE(textures->loadedImage(picture), nullptr) << picture;
    const uint64_t before = textures->decodesInPlace();
    explosionsOver();
    dropOn(2, 2);
    dropOn(3, 3);
    advanceSeconds(1.0);
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
}

// As it leaves with its machine, the layer lets go of them, though it may live on a while (its prize factor's
// request holds it until the reply): the game's purge then drops every one it does not show.
TEST_F(BombExperienceLayerTest, ItLetsGoOfItsPicturesAsItLeavesTheMachine) {
    open(false);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();
    advance();
    qx::RefPtr<BombExperienceLayer> livesOn(bomb);
    const std::vector<std::string> shownList = qxtest::undeclaredPictures(bomb, {});
    const std::set<std::string> shown(shownList.begin(), shownList.end());
    machine->removeFromParentAndCleanup(true);  // the player leaves: the machine lets its experiences go
    machine = nullptr;
    advance();
    textures->removeUnusedTextures();
    size_t unshown = 0;
    for (const std::string& picture : BombExperienceLayer::pictures()) {
        if (shown.count(qx::FileUtils::getInstance()->fullPathForFilename(picture))) continue;
        ++unshown;
        EXPECT_EQ(textures->loadedImage(picture), nullptr) << picture;
    }
    EXPECT_GT(unshown, 0u);
}

}  // namespace

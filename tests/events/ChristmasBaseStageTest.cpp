// The Christmas machine: the chest's 29 opens the machine's own bonus choice; 99 and 100 open and end the
// flying Santa and Falling Gifts the machine's way, every other kind the base machine's way; the choice's
// lock follows the social-network login; the Christmas genie's count, timetable and hand-back; instance()
// with and without a machine.

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "bonus/FeaturePackage.h"
#include "bonus/action/FlyingSantaBonusLayer.h"
#include "bonus/common/BonusSelectLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "data/Array.h"
#include "data/SymbolType.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "events/christmas/ChristmasBonusBoxesSelectLayer.h"
#include "events/christmas/FallingGifts.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageFixture.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";

// The machine with its grid and odds in a test's reach; the stop of the spin that the genie resumes is
// only counted.
class ProbeChristmasStage : public ChristmasBaseStage {
public:
    static ProbeChristmasStage* create() { return qx::createWith(new (std::nothrow) ProbeChristmasStage()); }
    using BaseStage::m_pSurpriseSymbols;
    int stopSpinRuns = 0;
    void processStopSpin() override { ++stopSpinRuns; }
    void setParam(FeatureParam which, int value) { getSymbolRatesService()->setFeatureParam(which, value); }
    // Normal symbols 0 to 9 on the visible rows, and the special ones where asked.
    void setGrid(const int (&types)[15]) {
        for (int cell = 0; cell < 15; ++cell) {
            // Cells run row by row, five to a row: cell 13 is row 2, column 3. A cell without a
            // sprite is skipped, here and when counting.
            SymbolSprite* symbol = getSymbolAtRow(cell / 5, cell % 5);
            if (symbol) symbol->setSymbolInfo(getSymbolInfoAt(types[cell]));
        }
    }
    // Counts wilds that setGrid() placed as well as those the genie made, so a test whose grid
    // already holds one must subtract the count from the start.
    int wildCells() {
        int wilds = 0;
        for (int cell = 0; cell < 15; ++cell) {
            SymbolSprite* symbol = getSymbolAtRow(cell / 5, cell % 5);
            if (symbol && symbol->getSymbolInfo() && symbol->getSymbolInfo()->getNType() == WILD_SYMBOL) ++wilds;
        }
        return wilds;
    }

protected:
    ProbeChristmasStage() = default;
};

class ChristmasBaseStageTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The theme and its package are in place before the machine is opened.
        g_sCurrentTheme = "christmas";
        bonustest::installMachinePackage("christmas");
        // Logged out from the start, so a choice opened by a test is locked until that test
        // changes the answer and posts the login's notification.
        loggedIn(false);
        machine = openAs<ProbeChristmasStage>("christmas");
        ASSERT_NE(machine, nullptr);
    }
    static void loggedIn(bool yes) {
        // "()Z" is the JNI signature for no arguments and a boolean result. The lambda copies yes
        // because it is called long after this function has returned.
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                       [yes](const std::vector<qx::JniValue>&) { return qx::JniValue(yes); });
    }
    static void online(bool yes) {
        qx::JniHelper::registerStandIn(kToolsClass, "isConnectedToInternet", "()Z",
                                       [yes](const std::vector<qx::JniValue>&) { return qx::JniValue(yes); });
    }
    // The chest screen's themed pick, handed over after its delay.
    ChristmasBonusBoxesSelectLayer* openChoice() {
        machine->dispBonusBoxedLayer();
        auto* chest = dynamic_cast<BonusSelectLayer*>(machine->getBonusChooser());
        // Null when the chest screen is missing, is of another kind or has no themed chest; the
        // tests assert on the result before using it.
        if (!chest || !chest->hasThemedChest()) return nullptr;
        chest->onThemedBonusSelected();
        // The extra 0.1 s carries the clock safely past the delay instead of stopping right on it.
        advanceSeconds(BonusSelectLayer::kHandOffDelay + 0.1);
        return machine->getBonusBoxesSelectLayer();
    }

    ProbeChristmasStage* machine = nullptr;
};

TEST_F(ChristmasBaseStageTest, TheChestsOwnBonusOpensTheChoiceOverTheMachine) {
    ChristmasBonusBoxesSelectLayer* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(logged("user won Bonus"));
    EXPECT_EQ(choice->getParent(), machine);
    EXPECT_EQ(choice->getZOrder(), ChristmasBaseStage::kBonusLayerZOrder);
    // While the choice is up the machine must take no touches and count the bonus as displayed, no
    // longer as pending.
    EXPECT_FALSE(machine->isTouchEnabled());
    EXPECT_TRUE(machine->isBonusDisplayed());
    EXPECT_FALSE(machine->isBonusPending());
    if (SpinOptionsLayer* options = machine->getSpinOptionsLayer()) {
        EXPECT_FALSE(options->isVisible());
    }
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(choice->getScale(), 1.f) << "grows from 0.7 in 0.15 s";
    EXPECT_EQ(choice->getChoice(), 0);
    // Opening the choice decides nothing yet: the layer's pick is 0 and the machine has none
    // either. The two are separate values, and the machine gets its own when the game starts.
    EXPECT_EQ(machine->getChristmasBonusChoice(), ChristmasBaseStage::kNoChoice);

    // The flying Santa: chosen at once, handed over 1.7 s later; the choice and the chest leave.
    qx::RefPtr<ChristmasBonusBoxesSelectLayer> keep(choice);
    // Pressed twice on purpose: the second press must neither change the pick nor put off the
    // hand-over.
    choice->onSantaSelect();
    choice->onSantaSelect();
    EXPECT_EQ(choice->getChoice(), ChristmasBaseStage::kFlyingSantaChoice);
    // 1.6 s and then 0.2 s more put one check on either side of the 1.7 s hand-over.
    advanceSeconds(1.6);
    EXPECT_EQ(machine->getFlyingSantaLayer(), nullptr) << "not before 1.7 s";
    advanceSeconds(0.2);
    ASSERT_NE(machine->getFlyingSantaLayer(), nullptr);
    EXPECT_EQ(machine->getBonusBoxesSelectLayer(), nullptr);
    EXPECT_EQ(machine->getBonusChooser(), nullptr);
    // The machine has let go of the choice by now; the reference in keep is what makes it valid to
    // ask for its parent.
    EXPECT_EQ(choice->getParent(), nullptr);
    EXPECT_EQ(machine->getBonusKind(), ChristmasBaseStage::kFlyingSantaChoice);
}

TEST_F(ChristmasBaseStageTest, EachKindStartsAndEndsItsOwnWay) {
    struct Case {
        int kind;
        bool christmasGame;
    };
    // Kinds 1 and 6 stand for the base machine's bonuses. They run on the same machine after the
    // two Christmas games, so a choice left over from those would show up here.
    for (const Case& c : {Case{ChristmasBaseStage::kFlyingSantaChoice, true},
                          Case{ChristmasBaseStage::kFallingGiftsChoice, true}, Case{1, false}, Case{6, false}}) {
        SCOPED_TRACE(c.kind);
        // Called directly with the kind, as if the choice had just been made, so no chest or
        // choice screen is needed.
        machine->removeBonusBoxedLayer(c.kind);
        EXPECT_EQ(machine->getBonusKind(), c.kind);
        qx::Node* game = nullptr;
        if (c.kind == ChristmasBaseStage::kFlyingSantaChoice) game = machine->getFlyingSantaLayer();
        if (c.kind == ChristmasBaseStage::kFallingGiftsChoice) game = machine->getFallingGiftsLayer();
        // The Christmas games have getters of their own; a base game is looked up by its kind.
        if (!c.christmasGame) game = machine->getBonusGame(c.kind);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getParent(), machine);
        EXPECT_EQ(game->getZOrder(), ChristmasBaseStage::kBonusLayerZOrder);
        // The Christmas choice is set for the two Christmas games alone. For a base kind it stays
        // at kNoChoice while getBonusKind() still gives the kind.
        EXPECT_EQ(machine->getChristmasBonusChoice(), c.christmasGame ? c.kind : ChristmasBaseStage::kNoChoice);

        // Holds the game through its removal, so that its parent can be asked for afterwards.
        qx::RefPtr<qx::Node> keep(game);
        machine->removeBonusLayer(7.0);
        EXPECT_EQ(game->getParent(), nullptr) << "the game comes off";
        EXPECT_EQ(machine->getChristmasBonusChoice(), ChristmasBaseStage::kNoChoice);
        auto* popup = dynamic_cast<BonusWinLayer*>(machine->getBonusWinLayer());
        ASSERT_NE(popup, nullptr);
        // The win popup still carries the kind although the Christmas choice has just been reset.
        EXPECT_EQ(popup->getBonusType(), c.kind);
        EXPECT_TRUE(logged("user won on bonus: 7.0 coins"));
        // The popup is taken off and a frame run, so the next kind does not start with the last
        // one's popup on the machine.
        machine->removeBonusWinLayer();
        advance();
    }
}

TEST_F(ChristmasBaseStageTest, FallingGiftsUnlocksWithTheLogin) {
    ChristmasBonusBoxesSelectLayer* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->isConnected());
    ASSERT_NE(choice->getLock(), nullptr);
    EXPECT_TRUE(choice->getLock()->isVisible());
    EXPECT_TRUE(choice->getLoginButton()->isVisible());
    EXPECT_TRUE(choice->getUnlockHint()->isVisible());

    // Locked: a message, nothing chosen.
    const size_t messages = qx::JniHelper::countCalls(kToolsClass, "displayMessage");
    choice->onFallingGiftsSelect();
    EXPECT_EQ(qx::JniHelper::countCalls(kToolsClass, "displayMessage"), messages + 1);
    EXPECT_FALSE(choice->isChosen());
    // Longer than the 1.7 s of a hand-over, so a press that had been accepted while locked would
    // have brought up the game by now.
    advanceSeconds(2.0);
    EXPECT_EQ(machine->getFallingGiftsLayer(), nullptr);

    // Offline, the login button only tells so; online it starts the login with its source.
    online(false);
    choice->onFacebookConnect();
    EXPECT_EQ(qx::JniHelper::countCalls(kToolsClass, "displayMessage"), messages + 2);
    // Being offline must stop the login before its source is noted; the online press below notes
    // it.
    EXPECT_NE(FacebookManager::getInstance()->getLoginSource(), ChristmasBonusBoxesSelectLayer::kLoginSource);
    online(true);
    choice->onFacebookConnect();
    EXPECT_EQ(FacebookManager::getInstance()->getLoginSource(), ChristmasBonusBoxesSelectLayer::kLoginSource);

    // The login's notification lifts the lock; the same press now starts the game.
    loggedIn(true);
    qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGIN");
    EXPECT_TRUE(choice->isConnected());
    EXPECT_FALSE(choice->getLock()->isVisible());
    EXPECT_FALSE(choice->getLoginButton()->isVisible());
    EXPECT_FALSE(choice->getUnlockHint()->isVisible());
    choice->onFallingGiftsSelect();
    // Comes while the first pick is still waiting for its delay, the time in which a second one
    // could replace it.
    choice->onSantaSelect();
    EXPECT_EQ(choice->getChoice(), ChristmasBaseStage::kFallingGiftsChoice) << "a second pick is ignored";
    advanceSeconds(ChristmasBonusBoxesSelectLayer::kHandOverDelay + 0.1);
    EXPECT_NE(machine->getFallingGiftsLayer(), nullptr);
    EXPECT_EQ(machine->getFlyingSantaLayer(), nullptr);
    EXPECT_EQ(machine->getBonusKind(), ChristmasBaseStage::kFallingGiftsChoice);
}

TEST_F(ChristmasBaseStageTest, InstanceIsTheMachineThatExists) {
    EXPECT_EQ(ChristmasBaseStage::instance(), machine);
    close();
    // The fixture's pointer is cleared with the machine closed, so nothing can use it by mistake.
    machine = nullptr;
    advance();
    EXPECT_EQ(ChristmasBaseStage::instance(), nullptr);
    EXPECT_TRUE(logged("ChristmasBaseStage::instance - no Christmas machine open"));
}

// ---- the genie ----

const int kPlainGrid[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};

// The number of wilds is the minimum plus the draw: with 2 and 5, draws 0, 1 and 2 give 2, 3 and
// 4, and the maximum itself is not reached. When the maximum is not above the minimum, as with 3
// and 3 or 4 and 1, the draw of 7 has no effect.
TEST_F(ChristmasBaseStageTest, GenieTurnsMinToBelowMaxSymbols) {
    struct Case {
        int minWilds, maxWilds;
        uint32_t draw;
        int wilds;
    };
    const Case cases[] = {
        {2, 5, 0, 2}, {2, 5, 1, 3}, {2, 5, 2, 4},  // never 5
        {3, 3, 7, 3}, {4, 1, 7, 4},                // no range: the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minWilds) + "-" + std::to_string(c.maxWilds));
        // Laid out anew for each case because the last genie left its wilds behind. The plain grid
        // holds no special symbols, so every wild counted at the end is the genie's.
        machine->setGrid(kPlainGrid);
        machine->setParam(FP_GENIE_MIN_WILDS, c.minWilds);
        machine->setParam(FP_GENIE_MAX_WILDS, c.maxWilds);
        machine->stopSpinRuns = 0;
        // Must be set before dispGenie(), which settles the number of wilds from it.
        RandomSource::setScriptedSequence({c.draw});
        machine->dispGenie();
        // For two wilds this is 5 * 4 + 6.9 = 26.9 s, just short of the 27 s at which the spin
        // resumes; for four it is 36.9 s against 37.
        advanceSeconds(5.0 * (c.wilds + 2) + 6.9);
        EXPECT_EQ(machine->stopSpinRuns, 0);
        advanceSeconds(0.2);
        EXPECT_EQ(machine->stopSpinRuns, 1) << "restored 5 (n + 2) + 7 s after the start";
        EXPECT_EQ(machine->wildCells(), c.wilds);
        // Takes the script away, so a draw after this does not depend on it.
        RandomSource::clearScriptedSequence();
    }
}

TEST_F(ChristmasBaseStageTest, GenieTimetableWithTwoWilds) {
    // The four special symbols sit in cells 2, 5, 13 and 14, which leaves 15 - 4 = 11 for the
    // genie to choose from.
    const int grid[15] = {0, 1, SCATTER_SYMBOL, 3, 4, BONUS_SYMBOL, 6, 7, 8, 9, 0, 1, 2, JACKPOT_SYMBOL, WILD_SYMBOL};
    machine->setGrid(grid);
    machine->setParam(FP_GENIE_MIN_WILDS, 2);
    machine->setParam(FP_GENIE_MAX_WILDS, 5);
    g_nSpinCount = 12;
    RandomSource::setScriptedSequence({0});
    machine->dispGenie();
    // The genie notes the spin count at which it came, already at its start.
    EXPECT_EQ(g_nSpinsCountOnGenie, 12);
    EXPECT_EQ(postCount("BASESTAGE_GENIE_EVENT_START"), 0u);
    ASSERT_NE(machine->m_pSurpriseSymbols, nullptr);
    EXPECT_EQ(machine->m_pSurpriseSymbols->count(), 11u) << "scatter, bonus, jackpot and wild stay";
    qx::Node* genie = machine->getGenieSprite();
    ASSERT_NE(genie, nullptr);
    EXPECT_EQ(genie->getZOrder(), ChristmasBaseStage::kGenieZOrder);
    auto* snow = dynamic_cast<qx::ParticleSystem*>(machine->getGenieSnow());
    ASSERT_NE(snow, nullptr);
    EXPECT_FALSE(snow->isActive()) << "until the genie arrives";
    qx::RefPtr<qx::ParticleSystem> keepSnow(snow);
    // This grid begins with one wild, so the steps compare the growth and not the total.
    const int before = machine->wildCells();

    struct Step {
        double at;
        int newWilds;
        bool restored;
    };
    // The first symbol turns at 10 s and the second at 15 s, 5 s apart, and the restore comes at
    // 27 s. Most of these moments are checked 0.1 s before and after.
    const Step steps[] = {{9.9, 0, false},  {10.1, 1, false}, {14.9, 1, false}, {15.1, 2, false},
                          {22.9, 2, false}, {26.9, 2, false}, {27.1, 2, true}};
    double now = 0.0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // The steps hold times from the start, so the clock moves on by the difference: from 9.9
        // to 10.1 it is 0.2 s.
        advanceSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(machine->wildCells() - before, s.newWilds);
        EXPECT_EQ(machine->stopSpinRuns, s.restored ? 1 : 0);
        if (s.at > 8.0) {
            // At 27.1 s the genie has already gone; keepSnow keeps its snow alive for this
            // question.
            EXPECT_EQ(snow->isActive(), s.at < 23.0) << "snowing from 3 s to 23 s";
        }
    }
    EXPECT_EQ(machine->getGenieSprite(), nullptr);
    EXPECT_FALSE(machine->isGenieDisplayed());
    EXPECT_EQ(postCount("BASESTAGE_GENIE_EVENT_END"), 1u);
}

TEST_F(ChristmasBaseStageTest, TheBurstOverATurnedSymbolIsWhite) {
    machine->setGrid(kPlainGrid);
    SymbolSprite* symbol = machine->getSymbolAtRow(1, 2);
    ASSERT_NE(symbol, nullptr);
    ASSERT_NE(symbol->getM_sprite(), nullptr);
    const size_t children = machine->getChildrenCount();
    machine->addFireOverSymbol(machine, symbol);
    // Makes sure that something was added before the last child is taken for the burst.
    ASSERT_EQ(machine->getChildrenCount(), children + 1);
    auto* fire = dynamic_cast<qx::ParticleSystem*>(machine->getChildren().back());
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getZOrder(), ChristmasBaseStage::kFireZOrder);
    EXPECT_TRUE(fire->getStartColor() == qx::Color4F(255.f, 255.f, 255.f, 255.f));
    EXPECT_TRUE(fire->getEndColor() == qx::Color4F(255.f, 255.f, 255.f, 255.f));
    const qx::Vec2 at = symbol->getM_sprite()->getPosition();
    // Measured from the symbol's sprite: 10 to the right, and half the sprite's height down but 20
    // up again. A sprite 100 high at (200, 300) puts the burst at (210, 270).
    EXPECT_FLOAT_EQ(fire->getPositionX(), at.x + 10.f);
    EXPECT_FLOAT_EQ(fire->getPositionY(), at.y - symbol->getM_sprite()->getContentSize().height * 0.5f + 20.f);
}

}  // namespace

// The match-any machine's odds overlay for testers (builds with the debug tools only): its switches and what
// its getters answer, the non-win drop rate's one-percent steps and bounds, hiding the menu, and the buttons a
// black-diamond machine does without.

#ifdef QX_DEBUG_TOOLS

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "labels/LabelTTF.h"
#include "machines/GridMachineFixture.h"
#include "machines/grid/MatchAnyDebugMenu.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"

namespace {

using gridtest::BetMatchMachine;

const std::vector<int> kDefaults = {150, 130, 110, 90, 70, 40, 7, 9, 4};

// A menu made by its plain init, without odds.
class PlainMenu : public MatchAnyDebugMenu {
public:
    static PlainMenu* create() { return qx::createWith(new (std::nothrow) PlainMenu()); }
};

class MatchAnyDebugMenuTest : public gridtest::GridMachineTest {
protected:
    MatchAnyDebugMenu* make(const std::vector<int>& odds = kDefaults, double rate = 52.0, int wilds = 10) {
        MatchAnyDebugMenu* menu = MatchAnyDebugMenu::create(odds, rate, wilds);
        EXPECT_NE(menu, nullptr);
        if (menu) scene->addChild(menu);
        return menu;
    }
    // A press as the menu passes it on: the item's activation calls its handler with the item.
    static void press(MatchAnyDebugMenu* menu, int tag) {
        qx::MenuItem* button = menu->getButton(tag);
        ASSERT_NE(button, nullptr) << tag;
        button->activate();
    }
};

// Each kind's switch raises only its own weight (500 for the six items, 100 for bonus, scatter and jackpot),
// shows its button selected while on, and a second press puts the default back. The other switches answer
// through their getters; "More Wilds" makes the wild drop rate 1.
TEST_F(MatchAnyDebugMenuTest, EachSwitchChangesItsOwnAnswerUntilPressedAgain) {
    MatchAnyDebugMenu* menu = make();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getDebugDropOdds(), kDefaults);
    struct Kind {
        int tag;
        size_t kind;
        int weight;
    };
    const Kind kinds[] = {
        {MatchAnyDebugMenu::kMoreItem1ButtonTag, 0, 500},     {MatchAnyDebugMenu::kMoreItem1ButtonTag + 1, 1, 500},
        {MatchAnyDebugMenu::kMoreItem1ButtonTag + 2, 2, 500}, {MatchAnyDebugMenu::kMoreItem1ButtonTag + 3, 3, 500},
        {MatchAnyDebugMenu::kMoreItem1ButtonTag + 4, 4, 500}, {MatchAnyDebugMenu::kMoreItem1ButtonTag + 5, 5, 500},
        {MatchAnyDebugMenu::kBonusButtonTag, 6, 100},         {MatchAnyDebugMenu::kScatterButtonTag, 7, 100},
        {MatchAnyDebugMenu::kJackpotButtonTag, 8, 100}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.tag);
        press(menu, k.tag);
        std::vector<int> raised = kDefaults;
        raised[k.kind] = k.weight;
        EXPECT_EQ(menu->getDebugDropOdds(), raised);
        EXPECT_TRUE(menu->getButton(k.tag)->isSelected());
        press(menu, k.tag);
        EXPECT_EQ(menu->getDebugDropOdds(), kDefaults);
        EXPECT_FALSE(menu->getButton(k.tag)->isSelected());
    }

    struct Flag {
        int tag;
        bool (MatchAnyDebugMenu::*getter)() const;
    };
    const Flag flags[] = {{MatchAnyDebugMenu::kGenieButtonTag, &MatchAnyDebugMenu::shouldDisplayGenie},
                          {MatchAnyDebugMenu::kSackButtonTag, &MatchAnyDebugMenu::shouldDisplayFlyingSack},
                          {MatchAnyDebugMenu::kDiamondButtonTag, &MatchAnyDebugMenu::shouldDisplayFlyingDiamond}};
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.tag);
        EXPECT_FALSE((menu->*f.getter)());
        press(menu, f.tag);
        EXPECT_TRUE((menu->*f.getter)());
        press(menu, f.tag);
        EXPECT_FALSE((menu->*f.getter)());
    }
    EXPECT_EQ(menu->getDebugWildDropRate(), 10);
    press(menu, MatchAnyDebugMenu::kMoreWildsButtonTag);
    EXPECT_EQ(menu->getDebugWildDropRate(), 1);
    press(menu, MatchAnyDebugMenu::kMoreWildsButtonTag);
    EXPECT_EQ(menu->getDebugWildDropRate(), 10);
    press(menu, MatchAnyDebugMenu::kTestingServerButtonTag);
    EXPECT_EQ(menu->getDebugDropOdds(), kDefaults) << "the testing-server switch changes nothing";
}

// "More" and "Less" move the rate by one percent within 0..100 and the label shows it; the getter truncates.
TEST_F(MatchAnyDebugMenuTest, TheNonWinDropRateStepsByOnePercentWithinItsBounds) {
    struct Case {
        double start;
        int tag;
        int presses;
        int rate;
        const char* shown;
    };
    const Case cases[] = {
        {52.0, MatchAnyDebugMenu::kMoreButtonTag, 1, 53, "53%"},
        {52.0, MatchAnyDebugMenu::kLessButtonTag, 2, 50, "50%"},
        {100.0, MatchAnyDebugMenu::kMoreButtonTag, 1, 100, "100%"},
        {99.5, MatchAnyDebugMenu::kMoreButtonTag, 2, 100, "100%"},
        {0.0, MatchAnyDebugMenu::kLessButtonTag, 1, 0, "0%"},
        {0.5, MatchAnyDebugMenu::kLessButtonTag, 1, 0, "0%"},
        {99.5, MatchAnyDebugMenu::kLessButtonTag, 1, 98, "98%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        MatchAnyDebugMenu* menu = make(kDefaults, c.start);
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < c.presses; ++i) press(menu, c.tag);
        EXPECT_EQ(menu->getDebugNonWinDropRate(), c.rate);
        ASSERT_NE(menu->getValueLabel(), nullptr);
        EXPECT_EQ(menu->getValueLabel()->getString(), c.shown);
        menu->removeFromParentAndCleanup(true);
    }
}

// A menu without odds answers nine zero weights and rates of -1 until something changes them; "Less" from -1
// goes to 0. A list of the wrong length is logged and taken as none.
TEST_F(MatchAnyDebugMenuTest, AMenuWithoutOddsAnswersZerosAndMinusOne) {
    PlainMenu* plain = PlainMenu::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getDebugDropOdds(), std::vector<int>(9, 0));
    EXPECT_EQ(plain->getDebugNonWinDropRate(), -1);
    EXPECT_EQ(plain->getDebugWildDropRate(), -1);
    EXPECT_EQ(plain->getValueLabel()->getString(), "-1%");
    plain->onLessNonWinDrops();
    EXPECT_EQ(plain->getDebugNonWinDropRate(), 0);

    MatchAnyDebugMenu* shortList = make({1, 2, 3});
    ASSERT_NE(shortList, nullptr);
    EXPECT_EQ(shortList->getDebugDropOdds(), std::vector<int>(9, 0));
    EXPECT_TRUE(logged("MatchAnyDebugMenu - 3 default weights for 9 kinds"));

    // A tester's host builds it from the open machine's odds.
    BetMatchMachine* machine = openMatch();
    ASSERT_NE(machine, nullptr);
    MatchAnyDebugMenu* fromMachine = MatchAnyDebugMenu::createWithMachineDefaults(*machine);
    ASSERT_NE(fromMachine, nullptr);
    const auto& weights = MatchAnyMachine::dropWeights();
    EXPECT_EQ(fromMachine->getDebugDropOdds(), std::vector<int>(weights.begin(), weights.end()));
    EXPECT_EQ(fromMachine->getDebugNonWinDropRate(), 52);
    EXPECT_EQ(fromMachine->getDebugWildDropRate(), 10);
}

// "Hide Menu" hides the switches, the caption and the value, but not itself; pressed again it shows them.
TEST_F(MatchAnyDebugMenuTest, HideMenuHidesEverythingButItself) {
    MatchAnyDebugMenu* menu = make();
    ASSERT_NE(menu, nullptr);
    qx::MenuItem* hide = menu->getButton(MatchAnyDebugMenu::kHideMenuButtonTag);
    ASSERT_NE(hide, nullptr);
    press(menu, MatchAnyDebugMenu::kHideMenuButtonTag);
    EXPECT_TRUE(menu->isMenuHidden());
    EXPECT_FALSE(menu->getMainMenu()->isVisible());
    EXPECT_FALSE(menu->getCaptionLabel()->isVisible());
    EXPECT_FALSE(menu->getValueLabel()->isVisible());
    EXPECT_TRUE(hide->isVisibleInTree());
    EXPECT_TRUE(hide->isSelected());
    press(menu, MatchAnyDebugMenu::kHideMenuButtonTag);
    EXPECT_FALSE(menu->isMenuHidden());
    EXPECT_TRUE(menu->getMainMenu()->isVisible());
    EXPECT_TRUE(menu->getCaptionLabel()->isVisible());
    EXPECT_TRUE(menu->getValueLabel()->isVisible());
    EXPECT_FALSE(hide->isSelected());
}

// On a black-diamond machine the sack, diamond and jackpot buttons can be neither seen nor pressed; elsewhere
// they can.
TEST_F(MatchAnyDebugMenuTest, ABlackDiamondMachineHasNoSackDiamondOrJackpotButtons) {
    for (const char* theme : {"gears_of_fortune", "dragon_match"}) {
        SCOPED_TRACE(theme);
        g_sCurrentTheme = theme;
        const bool blackDiamonds = AppSettings::getCurrencyBetForTheme(theme) == 2;
        MatchAnyDebugMenu* menu = make();
        ASSERT_NE(menu, nullptr);
        for (int tag : {MatchAnyDebugMenu::kSackButtonTag, MatchAnyDebugMenu::kDiamondButtonTag,
                        MatchAnyDebugMenu::kJackpotButtonTag}) {
            qx::MenuItem* button = menu->getButton(tag);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isVisible(), !blackDiamonds) << tag;
            EXPECT_EQ(button->isEnabled(), !blackDiamonds) << tag;
        }
        EXPECT_TRUE(menu->getButton(MatchAnyDebugMenu::kGenieButtonTag)->isVisible());
        menu->removeFromParentAndCleanup(true);
    }
}

}  // namespace

#endif  // QX_DEBUG_TOOLS

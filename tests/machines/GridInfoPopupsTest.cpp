// The grid machines' rules: the match-any machine's info (on its first entry, then from the info button) leading
// on to the paytable, the paytable at once on the other theme, and the diagonal machine's paytable; each
// blocks the machine's buttons the way its machine does and gives them back on its close.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "machines/GridMachineFixture.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemToggle.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"
#include "support/ScreenPictures.h"

namespace {

using gridtest::BetDiagonalMachine;
using gridtest::BetMatchMachine;

using gridtest::findTagged;
using gridtest::worldOf;

size_t childrenTagged(qx::Node* parent, int tag) {
    size_t count = 0;
    for (qx::Node* child : parent->getChildren()) count += child->getTag() == tag ? 1 : 0;
    return count;
}

// A match machine whose spin is under way when the test says so.
class SpinningMatch : public BetMatchMachine {
public:
    static SpinningMatch* create() { return qx::createWith(new (std::nothrow) SpinningMatch()); }
    void setSpinning(bool spinning) { m_bSpinInProgress = spinning; }
};

class GridInfoPopupsTest : public gridtest::GridMachineTest {
protected:
    // Taps the button of the tag on the popup, as a player would, once its entrance is over.
    void tapButton(qx::Node* popup, int tag) {
        advanceSeconds(0.2);
        qx::Node* button = findTagged(popup, tag);
        ASSERT_NE(button, nullptr) << "button " << tag;
        tap(worldOf(button));
        advance();
    }
};

// On its first entry "casino_match" and "christmas_2015_match" show their info by themselves, before the entry
// is stored: its first button is play, which only closes it. From the next entry on the info button's info
// offers the paytable, which replaces it and keeps the buttons off until it closes. A second press of the info
// button leaves one info.
TEST_F(GridInfoPopupsTest, TheFirstEntryShowsTheInfoWhichLaterLeadsToThePaytable) {
    for (const char* theme : {"casino_match", "christmas_2015_match"}) {
        SCOPED_TRACE(theme);
        // The gem machine's entry prompt is not what this is about.
        AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage(theme, true);
        ASSERT_FALSE(AppSettings::getDidEnterSpecialMatchAnyStage(theme));
        BetMatchMachine* machine = openMatch(theme);
        ASSERT_NE(machine, nullptr);
        qx::Node* info = machine->getChildByTag(MatchAnyMachine::kMachineInfoTag);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getZOrder(), MatchAnyMachine::kInfoPopupZOrder);
        EXPECT_TRUE(AppSettings::getDidEnterSpecialMatchAnyStage(theme));
        EXPECT_TRUE(machine->isTouchOn()) << "the info itself swallows the touches below it";
        tapButton(info, MatchAnyMachine::kInfoFirstButtonTag);
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kMachineInfoTag), nullptr);
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kPayTableTag), nullptr) << "play, not the paytable";
        EXPECT_TRUE(machine->isTouchOn());
        machine->removeFromParentAndCleanup(true);

        machine = openMatch(theme);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kMachineInfoTag), nullptr) << "a later entry shows none";
        tap(worldOf(machine->getInfoButton()));
        machine->onInfo();
        EXPECT_EQ(childrenTagged(machine, MatchAnyMachine::kMachineInfoTag), 1u);
        info = machine->getChildByTag(MatchAnyMachine::kMachineInfoTag);
        tapButton(info, MatchAnyMachine::kInfoFirstButtonTag);
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kMachineInfoTag), nullptr);
        qx::Node* table = machine->getChildByTag(MatchAnyMachine::kPayTableTag);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->getZOrder(), MatchAnyMachine::kInfoPopupZOrder);
        EXPECT_FALSE(machine->isTouchOn());
        EXPECT_FALSE(machine->spinButton()->isEnabled());
        tapButton(table, MatchAnyMachine::kPayTableCloseButtonTag);
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kPayTableTag), nullptr);
        EXPECT_TRUE(machine->isTouchOn());
        EXPECT_TRUE(machine->spinButton()->isEnabled());
        machine->removeFromParentAndCleanup(true);
    }
}

// On "dragon_match" the info button opens the paytable at once; a close that comes while a spin runs, with
// the paytable gone, leaves the spin's buttons off.
TEST_F(GridInfoPopupsTest, OnDragonMatchTheInfoButtonOpensThePaytableAtOnce) {
    SpinningMatch* machine = open<SpinningMatch>("dragon_match");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kMachineInfoTag), nullptr) << "no info on entry";
    advanceSeconds(0.2);
    tap(worldOf(machine->getInfoButton()));
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kMachineInfoTag), nullptr);
    qx::Node* table = machine->getChildByTag(MatchAnyMachine::kPayTableTag);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(machine->isTouchOn());
    // The spin button lies under the paytable: a tap on it reaches nothing.
    const int spins = g_nSpinCount;
    tap(worldOf(machine->getSpinButton()));
    EXPECT_EQ(g_nSpinCount, spins);
    tapButton(table, MatchAnyMachine::kPayTableCloseButtonTag);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kPayTableTag), nullptr);
    EXPECT_TRUE(machine->isTouchOn());

    machine->disableTouch();
    machine->setSpinning(true);
    machine->onPayTableClosed();
    machine->onInfoClosed();
    EXPECT_FALSE(machine->isTouchOn());
    EXPECT_FALSE(machine->spinButton()->isEnabled());
    machine->setSpinning(false);
}

// The diagonal paytable: the machine's own member at z 9 over the machine, with the nine play buttons off and
// the black-diamond store and the hot areas left on; its close button, tapped, takes it away and gives them
// back. A second press of the info button leaves one paytable; a close with none shown gives the buttons back,
// unless a spin runs.
TEST_F(GridInfoPopupsTest, TheDiagonalPaytableLocksThePlayButtonsUntilItCloses) {
    qxtest::installThemePackage("gears_of_fortune");
    BetDiagonalMachine* machine = openDiagonal();
    ASSERT_NE(machine, nullptr);
    const std::vector<qx::MenuItem*> locked = {machine->getMenuButton(),     machine->getSpinButton(),
                                               machine->getBetMinusButton(), machine->getBetPlusButton(),
                                               machine->getInfoButton(),     machine->getCoinStoreButton(),
                                               machine->getGemStoreButton(), machine->getDoubleOrNothingButton(),
                                               machine->getAutoSpinToggle()};
    const std::vector<qx::MenuItem*> open = {machine->getBlackDiamondStoreButton(), machine->getCoinHotArea(),
                                             machine->getGemHotArea(), machine->getBlackDiamondHotArea()};
    // Given back, each play button is as it was (the bet buttons follow the bet).
    std::vector<bool> before;
    for (qx::MenuItem* item : locked) before.push_back(item->isEnabled());
    const auto expectLocked = [&](bool on) {
        EXPECT_EQ(machine->isTouchEnabledForPlay(), !on);
        for (size_t i = 0; i < locked.size(); ++i) {
            EXPECT_EQ(locked[i]->isEnabled(), on ? false : static_cast<bool>(before[i])) << locked[i]->getTag();
        }
        for (qx::MenuItem* item : open) EXPECT_TRUE(item->isEnabled()) << item->getTag();
    };
    advanceSeconds(0.2);
    // The paytable opens the frame after its pictures are decoded on the workers: none in its frame.
    dropPicturesNoNodeHolds();
    const uint64_t decodes = qx::TextureCache::getInstance()->decodesInPlace();
    tap(worldOf(machine->getInfoButton()));
    advance();
    EXPECT_EQ(qx::TextureCache::getInstance()->decodesInPlace(), decodes)
        << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
    qx::RefPtr<qx::Node> table = machine->getPaytableLayer();
    ASSERT_NE(table.get(), nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(table.get(), DiagonalReelSquareMachine::paytablePictures()),
              std::vector<std::string>());
    EXPECT_EQ(table->getParent(), machine);
    EXPECT_EQ(table->getZOrder(), DiagonalReelSquareMachine::kPaytableZOrder);
    expectLocked(true);
    machine->onInfo();
    advance();
    EXPECT_EQ(table->getParent(), nullptr) << "the first paytable went";
    table = machine->getPaytableLayer();
    ASSERT_NE(table.get(), nullptr);
    // The close button answers a tap over the popup's own touch blocker.
    tapButton(table.get(), DiagonalReelSquareMachine::kPaytableCloseButtonTag);
    EXPECT_EQ(machine->getPaytableLayer(), nullptr);
    EXPECT_EQ(table->getParent(), nullptr);
    expectLocked(false);

    machine->disableTouch();
    machine->onPaytableClosed();
    expectLocked(false);
    machine->onSpin();
    ASSERT_TRUE(machine->isSpinInProgress());
    machine->onPaytableClosed();
    EXPECT_FALSE(machine->getSpinButton()->isEnabled()) << "a late close leaves the running spin's buttons off";
    advanceSeconds(20.0);
}

}  // namespace

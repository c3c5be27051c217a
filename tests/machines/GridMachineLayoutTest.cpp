// The grid machines' screens on the desktop host's 1664 x 640 window: where the bars, buttons and labels
// stand, the variants of the bet currency, buttons a finger (or the host's scripted player) can press, the
// hint over the message strip, the theme's music, the promotions on entry, the back key and leaving for the
// lobby with nothing left behind.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineScreen.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemToggle.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

using qx::Node;
using qx::Size;
using qx::Vec2;

// Gives the point to tap for a button: its position lies in the parent's space, and a node with no
// parent is taken as it stands.
Vec2 worldOf(const Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A node's box in world space.
qx::Rect worldBox(const Node* node) {
    // The bounding box comes in the parent's space. Only its origin is converted and the size is
    // carried over, so the result holds for parents that are neither scaled nor rotated, as with
    // the machine menu's buttons here.
    const qx::Rect box = node->getBoundingBox();
    const Vec2 origin = node->getParent() ? node->getParent()->convertToWorldSpace(box.origin) : box.origin;
    return qx::Rect(origin.x, origin.y, box.size.width, box.size.height);
}

// Base of the layout tests: it fixes the window size that the expected positions are computed
// from, and opens either machine on a running scene. The machines are the production classes, so
// the tests read them through their public getters alone.
class GridMachineLayoutTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The frame is set before the scene runs and before a machine exists, because the machines
        // lay themselves out from the window's size.
        setFrame(1664.f, 640.f);
        scene = runScene();
    }

    // Sets the theme first, since bet currency, hint and music all follow from it. A failed
    // creation is recorded and null returned, which is why callers assert on the result before
    // using it.
    MatchAnyMachine* openMatch(const std::string& theme) {
        g_sCurrentTheme = theme;
        MatchAnyMachine* machine = MatchAnyMachine::create();
        EXPECT_NE(machine, nullptr);
        if (machine) scene->addChild(machine);
        return machine;
    }

    // The stored black-diamond bet is put at 3 before creation, so a spin has a known stake: a
    // wallet of 100 black diamonds goes to 97.
    DiagonalReelSquareMachine* openDiagonal() {
        g_sCurrentTheme = "gears_of_fortune";
        AppSettings::setBlackDiamondBet(3);
        DiagonalReelSquareMachine* machine = DiagonalReelSquareMachine::create();
        EXPECT_NE(machine, nullptr);
        if (machine) scene->addChild(machine);
        return machine;
    }

    qx::Scene* scene = nullptr;
};

// One expected placement. The position is in the space of the named parent, not of the window, so
// a node moved to another parent fails even if it looks the same on screen.
struct Placed {
    const char* name;
    Node* node;
    Node* parent;
    Vec2 position;
};

// Compares parent and position of each row, to within 0.01 of a point. The null check is an
// ASSERT, which leaves only this function: the rows after a missing node go unchecked, while the
// calling test carries on.
void expectPlaced(const std::vector<Placed>& rows) {
    for (const Placed& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.node, nullptr);
        EXPECT_EQ(row.node->getParent(), row.parent);
        EXPECT_NEAR(row.node->getPositionX(), row.position.x, 0.01f);
        EXPECT_NEAR(row.node->getPositionY(), row.position.y, 0.01f);
    }
}

TEST_F(GridMachineLayoutTest, TheMatchMachinesNodesStandWhereTheScreenPutsThem) {
    MatchAnyMachine* m = openMatch("dragon_match");
    ASSERT_NE(m, nullptr);
    const float W = 1664.f;
    const float H = 640.f;
    // The expected positions below are written with the literals 1664 and 640, so a machine that
    // saw another window size has to stop the test here.
    ASSERT_EQ(m->getWindowSize().width, W);
    const Size top = m->getTopBar()->getContentSize();
    const Size bottom = m->getBottomBar()->getContentSize();
    const float Th = top.height;
    const float Bh = bottom.height;
    // The layout is measured in button widths: the coin store button's width is the unit along the
    // top bar, the bet-plus button's width the unit for the labels of the bottom bar. Reading them
    // from the nodes keeps the expectations valid for other picture sizes.
    const float c = m->getCoinStoreButton()->getContentSize().width;
    const float p = m->getBetPlusButton()->getContentSize().width;
    const float ph = m->getBetPlusButton()->getContentSize().height;
    const auto w = [](Node* node) { return node->getContentSize().width; };
    qx::Menu* menu = m->getMachineMenu();
    const Size header = m->getJackpotHeader()->getContentSize();
    const Size jackpotButton = m->getJackpotHeaderButton()->getContentSize();
    // Menu items are given in window coordinates, while labels on a bar are measured from the
    // bar's lower left corner. The jackpot header and its button show both: the button's height is
    // H - 1.35 Th, and the header at -0.35 Th hangs from a bar whose lower edge is at H - Th,
    // which is the same height.
    expectPlaced({
        {"top bar", m->getTopBar(), m, Vec2(W / 2.f, H - Th / 2.f)},
        {"bottom bar", m->getBottomBar(), m, Vec2(W / 2.f, Bh / 2.f)},
        {"message strip", m->getMessageStrip(), m,
         Vec2(W / 2.f, Bh - 0.9f * m->getMessageStrip()->getContentSize().height)},
        {"lines message", m->getLinesMessageLabel(), m, Vec2(0.f, 0.f)},
        {"table", m->getTableBackground(), m, Vec2(W / 2.f, H / 2.f)},
        {"spin", m->getSpinButton(), menu, Vec2(W / 2.f + 2.27f * w(m->getSpinButton()), 0.45f * Bh)},
        {"auto spin", m->getAutoSpinToggle(), menu, Vec2(W / 2.f + 1.45f * w(m->getSpinButton()), 0.45f * Bh)},
        {"menu", m->getMenuButton(), menu, Vec2(W / 2.f + 4.f * w(m->getMenuButton()), H - 0.45f * Th)},
        {"info", m->getInfoButton(), menu, Vec2(W / 2.f - 9.5f * w(m->getInfoButton()), 0.45f * Bh)},
        {"bet minus", m->getBetMinusButton(), menu, Vec2(W / 2.f - 5.05f * w(m->getBetMinusButton()), 0.3f * Bh)},
        {"max bet", m->getMaxBetButton(), menu, Vec2(W / 2.f - 2.7f * w(m->getMaxBetButton()), 0.45f * Bh)},
        {"bet plus", m->getBetPlusButton(), menu, Vec2(W / 2.f - 2.8f * p, 0.3f * Bh)},
        {"coin store", m->getCoinStoreButton(), menu, Vec2(W / 2.f - 4.93f * c, H - 0.423f * Th)},
        {"gem store", m->getGemStoreButton(), menu, Vec2(W / 2.f - 1.53f * c, H - 0.423f * Th)},
        {"black-diamond store", m->getBlackDiamondStoreButton(), menu, Vec2(W / 2.f + 2.65f * c, H - 0.425f * Th)},
        {"jackpot header button", m->getJackpotHeaderButton(), menu, Vec2(W / 2.f - 8.f * c, H - 1.35f * Th)},
        {"double or nothing", m->getDoubleOrNothingButton(), menu,
         Vec2(W / 2.f + 0.05f * w(m->getDoubleOrNothingButton()), 0.925f * Bh)},
        {"bet plus lock", m->getBetPlusLock(), m->getBetPlusButton(), Vec2(0.86f * p, 0.13f * ph)},
        {"jackpot arrow", m->getJackpotHeaderArrow(), m->getJackpotHeaderButton(),
         Vec2(0.5f * jackpotButton.width, 0.4f * jackpotButton.height)},
        {"black-diamond button", m->getBlackDiamondButtonSprite(), m->getTopBar(),
         Vec2(top.width / 2.f - 0.25f * c, 0.55f * Th)},
        {"black-diamond label", m->getBlackDiamondLabel(), m->getTopBar(),
         Vec2(top.width / 2.f + 1.22f * c, 0.55f * Th)},
        {"balance", m->getBalanceLabel(), m->getTopBar(), Vec2(top.width / 2.f - 6.95f * c, 0.55f * Th)},
        {"gems", m->getGemsLabel(), m->getTopBar(), Vec2(top.width / 2.f - 2.85f * c, 0.55f * Th)},
        {"level progress", m->getLevelProgressLabel(), m->getTopBar(), Vec2(top.width / 2.f + 6.5f * c, 0.55f * Th)},
        {"level", m->getLevelLabel(), m->getTopBar(), Vec2(top.width / 2.f + 4.75f * c, 0.55f * Th)},
        {"jackpot header", m->getJackpotHeader(), m->getTopBar(), Vec2(0.55f * top.width, -0.35f * Th)},
        {"jackpot label", m->getJackpotLabel(), m->getJackpotHeader(),
         Vec2(0.7f * header.width, 0.68f * header.height)},
        {"level bar", m->getLevelProgressBar(), m->getTopBar(), Vec2(top.width / 2.f + 5.4f * c, 0.82f * Th)},
        {"bet", m->getBetLabel(), m->getBottomBar(), Vec2(top.width / 2.f - 3.65f * p, 0.32f * Bh)},
        {"win", m->getWinLabel(), m->getBottomBar(), Vec2(top.width / 2.f + 0.2f * p, 0.3f * Bh)},
        // Placed again by the stake's own display, which every frame puts a stake below 100,000 here.
        {"total bet", m->getTotalBetLabel(), m->getBottomBar(), Vec2(bottom.width / 2.f - 3.87f * p, 0.29f * Bh)},
    });
    // What draws over what: the table over the grid, the board under it; bars and menu above both.
    EXPECT_EQ(m->getTableBackground()->getZOrder(), 2);
    // Only the order matters for the grid, so it is compared with the table's z and not with a
    // fixed number.
    EXPECT_LT(m->getGridNode()->getZOrder(), m->getTableBackground()->getZOrder());
    EXPECT_EQ(m->getTopBar()->getZOrder(), 8);
    EXPECT_EQ(menu->getZOrder(), 8);
    EXPECT_EQ(menu->getTouchPriority(), -259);
    // A negative z draws the header behind its parent, the top bar, so it seems to hang out from
    // under it.
    EXPECT_EQ(m->getJackpotHeader()->getZOrder(), -1);
    EXPECT_EQ(m->getLevelProgressLabel()->getZOrder(), 1);
    EXPECT_EQ(m->getChildByTag(GridMachineScreen::kMessageStripTag), m->getMessageStrip());
    // The coin hot area lies over the balance label, three store buttons wide.
    EXPECT_EQ(worldOf(m->getCoinHotArea()), worldOf(m->getBalanceLabel()));
    // The width is counted in coin store buttons, so the area that can be pressed grows with the
    // pictures.
    EXPECT_FLOAT_EQ(m->getCoinHotArea()->getContentSize().width, 3.f * c);
    // The side experiences' coins fly to the real labels.
    EXPECT_EQ(m->getBalanceLabelGlobalPosition(), worldOf(m->getBalanceLabel()));
    // Compared in world space, since the button is a child of the menu and effects flying to it
    // start from other parents.
    EXPECT_EQ(m->getBtnSpinGlobalPosition(), worldOf(m->getSpinButton()));
    // The level progress particle waits, stopped, at the bar's filled end.
    ASSERT_NE(m->getLevelProgressParticle(), nullptr);
    EXPECT_FALSE(m->getLevelProgressParticle()->isActive());
    // The double-or-nothing button flattens out in 0.1 s.
    advanceSeconds(0.2);
    // Checked after 0.2 s, twice the length of the flattening, so that a frame more or less makes
    // no difference.
    EXPECT_FALSE(m->getDoubleOrNothingButton()->isVisible());
    EXPECT_FALSE(m->getLinesMessageLabel()->isVisible()) << "shown only while the hint runs";
    // The machine's pictures are not on this device: the table's stand-in is clear, the board in sight.
    EXPECT_EQ(m->getTableBackground()->getOpacity(), 0);
    // Hidden and disabled are separate states of a menu item, so each is checked on its own.
    EXPECT_FALSE(m->getDoubleOrNothingButton()->isEnabled());
}

// Per theme: the bet currency's hint, bet label, icon and the jackpot header button's place.
TEST_F(GridMachineLayoutTest, TheMatchMachineFollowsTheThemesBetCurrency) {
    struct Case {
        const char* theme;
        const char* hint;
        bool betShown;
        int iconZ;  // -1: no currency icon
        // Distance of the button left of the window's centre, counted in coin store widths: 8
        // means x = 832 - 8c, and 6.25 brings it closer to the centre.
        float jackpotButtonStores;
    };
    const Case cases[] = {
        {"dragon_match", "MATCH 3 OR MORE SYMBOLS TO TRIGGER A WIN", false, -1, 8.f},
        {"christmas_2015_match", "MATCH 3 OR MORE SYMBOLS TO TRIGGER A WIN", false, -1, 6.25f},
        {"casino_match", "HIGHER GEM BET = HIGHER COIN WINS!", true, 0, 8.f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.theme);
        MatchAnyMachine* m = openMatch(row.theme);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getLinesMessageLabel()->getString(), row.hint);
        EXPECT_EQ(m->getBetLabel()->isVisible(), row.betShown);
        Node* icon = m->getBottomBar()->getChildByTag(GridMachineScreen::kCurrencyIconTag);
        // Without an icon the total bet keeps z 0. With one it goes to -1, so icon and label are
        // checked together in each branch.
        if (row.iconZ < 0) {
            EXPECT_EQ(icon, nullptr);
            EXPECT_EQ(m->getTotalBetLabel()->getZOrder(), 0);
        } else {
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getZOrder(), row.iconZ);
            EXPECT_EQ(m->getTotalBetLabel()->getZOrder(), -1) << "the gem bet's total bet draws behind the bar";
        }
        const float c = m->getCoinStoreButton()->getContentSize().width;
        // 832 is half of the 1664 window, the centre from which the button's distance is taken.
        EXPECT_NEAR(m->getJackpotHeaderButton()->getPositionX(), 832.f - row.jackpotButtonStores * c, 0.01f);
        EXPECT_TRUE(m->getJackpotHeaderButton()->isVisible()) << "left to the jackpot's eligibility";
        // Each theme gets a machine of its own; the old one leaves the scene first, so the next
        // case starts with the new one alone.
        m->removeFromParentAndCleanup(true);
    }
}

// Counts the jackpot header's hide on a timeout.
class HeaderProbeMachine : public MatchAnyMachine {
public:
    static HeaderProbeMachine* create() { return qx::createWith(new (std::nothrow) HeaderProbeMachine()); }
    // Only counts the call and does not run the base version, so the header itself stays put and
    // the test sees purely whether the timer fired.
    void hideJackpotBarAfterSpinOrTimout() override { ++hides; }
    int hides = 0;
};

// A gem machine puts its jackpot header away 7 s after the screen is built; a coin machine leaves it to the
// jackpot's eligibility.
TEST_F(GridMachineLayoutTest, OnlyAGemMachineHidesTheJackpotHeaderAfterSevenSeconds) {
    // The first pair spells out its type, from which the list's element type is deduced; that lets
    // the second be written as plain braces.
    for (const auto& [theme, hides] : {std::pair<const char*, int>{"casino_match", 1}, {"dragon_match", 0}}) {
        SCOPED_TRACE(theme);
        g_sCurrentTheme = theme;
        HeaderProbeMachine* machine = HeaderProbeMachine::create();
        ASSERT_NE(machine, nullptr);
        scene->addChild(machine);
        // The two steps close in on the deadline: nothing may have happened at 6.9 s, and at 7.1 s
        // the call must have come exactly once for gems and not at all for coins.
        advanceSeconds(6.9);
        EXPECT_EQ(machine->hides, 0);
        advanceSeconds(0.2);
        EXPECT_EQ(machine->hides, hides);
        machine->removeFromParentAndCleanup(true);
    }
}

// Without high-resolution pictures the machine takes half its resolution scale.
TEST_F(GridMachineLayoutTest, TheLabelsFollowTheResolutionScale) {
    struct Case {
        bool highRes;
        float scale;
    };
    // The flag is changed before the machine is opened, because the scale is read from a machine
    // built under it: 1 with the high-resolution pictures, 0.5 without.
    for (const Case row : {Case{true, 1.f}, Case{false, 0.5f}}) {
        SCOPED_TRACE(row.highRes);
        app()->launch().highResolutionAssets = row.highRes;
        MatchAnyMachine* machine = openMatch("casino_match");
        ASSERT_NE(machine, nullptr);
        EXPECT_FLOAT_EQ(machine->getResolutionScale(), row.scale);
        // The labels are fitted to their room once their text is shown: their scale is the fit's.
        machine->removeFromParentAndCleanup(true);
    }
    // The loop ends with the flag off, so it is turned on again for whatever uses the application
    // next.
    app()->launch().highResolutionAssets = true;
}

// Repeats the placement check for the diagonal machine, whose factors differ in places from the
// match machine's, for example 9 instead of 9.5 button widths for the info button. The
// double-or-nothing button is placed by fractions of the window here: 0.45 x 1664 = 748.8 across
// and 0.15 x 640 = 96 up.
TEST_F(GridMachineLayoutTest, TheDiagonalMachinesBlackDiamondScreen) {
    DiagonalReelSquareMachine* m = openDiagonal();
    ASSERT_NE(m, nullptr);
    const float W = 1664.f;
    const float H = 640.f;
    const Size top = m->getTopBar()->getContentSize();
    const Size bottom = m->getBottomBar()->getContentSize();
    const float Th = top.height;
    const float Bh = bottom.height;
    const float c = m->getCoinStoreButton()->getContentSize().width;
    const float p = m->getBetPlusButton()->getContentSize().width;
    const auto w = [](Node* node) { return node->getContentSize().width; };
    qx::Menu* menu = m->getMachineMenu();
    expectPlaced({
        {"top bar", m->getTopBar(), m, Vec2(W / 2.f, H - Th / 2.f)},
        {"bottom bar", m->getBottomBar(), m, Vec2(W / 2.f, Bh / 2.f)},
        {"spin", m->getSpinButton(), menu, Vec2(W / 2.f + 2.27f * w(m->getSpinButton()), 0.45f * Bh)},
        {"auto spin", m->getAutoSpinToggle(), menu, Vec2(W / 2.f + 1.45f * w(m->getSpinButton()), 0.45f * Bh)},
        {"menu", m->getMenuButton(), menu, Vec2(W / 2.f + 4.f * w(m->getMenuButton()), H - 0.45f * Th)},
        {"info", m->getInfoButton(), menu, Vec2(W / 2.f - 9.f * w(m->getInfoButton()), 0.45f * Bh)},
        {"bet minus", m->getBetMinusButton(), menu, Vec2(W / 2.f - 4.75f * w(m->getBetMinusButton()), 0.3f * Bh)},
        {"bet plus, moved for black diamonds", m->getBetPlusButton(), menu, Vec2(W / 2.f - 2.01f * p, 0.3f * Bh)},
        {"coin store", m->getCoinStoreButton(), menu, Vec2(W / 2.f - 5.f * c, H - 0.425f * Th)},
        {"gem store", m->getGemStoreButton(), menu, Vec2(W / 2.f - 1.57f * c, H - 0.425f * Th)},
        {"black-diamond store", m->getBlackDiamondStoreButton(), menu, Vec2(W / 2.f + 2.65f * c, H - 0.425f * Th)},
        {"double or nothing", m->getDoubleOrNothingButton(), menu, Vec2(0.45f * W, 0.15f * H)},
        {"balance", m->getBalanceLabel(), m->getTopBar(), Vec2(top.width / 2.f - 7.f * c, 0.55f * Th)},
        {"level bar", m->getLevelProgressBar(), m->getTopBar(), Vec2(top.width / 2.f + 5.401f * c, 0.815f * Th)},
        {"total bet", m->getTotalBetLabel(), m->getBottomBar(), Vec2(bottom.width / 2.f - 3.4f * p, 0.29f * Bh)},
        {"win", m->getWinLabel(), m->getBottomBar(), Vec2(bottom.width / 2.f + 0.5f * p, 0.3f * Bh)},
    });
    // The hint belongs to the black-diamond bet that openDiagonal() stores before it creates the
    // machine.
    EXPECT_EQ(m->getLinesMessageLabel()->getString(), "ALL BETS ARE MULTIPLIED X35");
    EXPECT_FALSE(m->getBetLabel()->isVisible());
    Node* icon = m->getBottomBar()->getChildByTag(GridMachineScreen::kCurrencyIconTag);
    ASSERT_NE(icon, nullptr);
    // Here the currency icon draws above the bar's other children, unlike the gem icon of the
    // match machine, which stays at z 0.
    EXPECT_EQ(icon->getZOrder(), 10);
    EXPECT_FALSE(m->getDoubleOrNothingButton()->isVisible());
    EXPECT_EQ(menu->getTouchPriority(), -259);
    EXPECT_EQ(menu->getZOrder(), 4);
    // The win show's darkening: over the strips (z 1), under the board's frame (z 3), hidden until used.
    ASSERT_NE(m->getDarkeningOverlay(), nullptr);
    EXPECT_EQ(m->getDarkeningOverlay()->getZOrder(), 2);
    EXPECT_FALSE(m->getDarkeningOverlay()->isVisible());
    // Hidden and fully clear at once: making the overlay visible does not darken the board until
    // its opacity is raised as well.
    EXPECT_EQ(m->getDarkeningOverlay()->getOpacity(), 0);
    EXPECT_EQ(m->getReelNode(0)->getZOrder(), 1);
    EXPECT_EQ(m->getLevelProgressLabel()->getScale(), 1.2f);
}

// The level's fill: a complete level shows full and is due before the first spin; a threshold not above 0
// reads as 200, never a division by 0.
TEST_F(GridMachineLayoutTest, TheLevelProgressStartsFromTheExperience) {
    // One amount of experience and what both machines must show for it; the fraction runs from 0
    // to 1, and the progress bar shows the same value times 100.
    struct Case {
        float experience;
        double fraction;
        bool due;
        const char* percent;
    };
    // Level 10 needs 200 x (1000 - 729) = 54,200.
    const Case cases[] = {{0.f, 0.0, false, "0%"}, {27100.f, 0.5, false, "50%"}, {60000.f, 1.0, true, "100%"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.experience);
        // Experience is set before the machines open, because the checks follow at once with no
        // frame in between. Half way, 27,100 / 54,200 gives 0.5 and "50%"; 60,000 lies past the
        // threshold, so the fraction stops at 1 and the level-up is due.
        g_rSumTotalBet = row.experience;
        MatchAnyMachine* match = openMatch("dragon_match");
        DiagonalReelSquareMachine* diagonal = openDiagonal();
        ASSERT_NE(match, nullptr);
        ASSERT_NE(diagonal, nullptr);
        EXPECT_NEAR(match->getLevelProgressFraction(), row.fraction, 1e-6);
        EXPECT_EQ(match->isLevelUpDue(), row.due);
        EXPECT_EQ(match->isLevelUpBonusPending(), row.due);
        EXPECT_NEAR(match->getLevelProgressBar()->getPercentage(), row.fraction * 100.0, 1e-3);
        EXPECT_NEAR(diagonal->getLevelProgressFraction(), row.fraction, 1e-6);
        EXPECT_EQ(diagonal->isLevelUpDue(), row.due);
        EXPECT_EQ(diagonal->getLevelProgressLabel()->getString(), row.percent);
        // Both machines go before the next row, whose experience has to be read by newly built
        // ones.
        match->removeFromParentAndCleanup(true);
        diagonal->removeFromParentAndCleanup(true);
    }
    // With the threshold read as 200, an experience of 100 gives 100 / 200 = 0.5.
    EXPECT_DOUBLE_EQ(GridMachineScreen::levelFraction(100.0, 0.0, nullptr), 0.5);
    // A negative threshold is read as 200 too: 500 / 200 = 2.5, which is held at 1 and written as
    // "100%".
    EXPECT_EQ(GridMachineScreen::levelPercentText(500.0, -1.0), "100%");
}

// Every button a player presses lies inside the 1664 x 640 window, apart from every other, and is found by
// its tag in the machine menu.
void expectPressableButtons(Node* machine, int menuTag, const std::vector<int>& tags) {
    // Looking up by tag goes one level deep, so the menu has to be a direct child of the machine
    // and the buttons direct children of the menu.
    Node* menu = machine->getChildByTag(menuTag);
    ASSERT_NE(menu, nullptr);
    const qx::Rect window(0.f, 0.f, 1664.f, 640.f);
    // The two lists are filled together, so boxes[i] is always the box of the button tagged
    // shown[i].
    std::vector<qx::Rect> boxes;
    std::vector<int> shown;
    for (int tag : tags) {
        SCOPED_TRACE(tag);
        Node* button = menu->getChildByTag(tag);
        // The cast of a null pointer is null as well, so this one check catches both a missing tag
        // and a tagged node that cannot be pressed.
        ASSERT_NE(dynamic_cast<qx::MenuItem*>(button), nullptr);
        // Shown later (double or nothing, after a win): placed, but not to be pressed now.
        if (!button->isVisible() || button->getScale() == 0.f) continue;
        const qx::Rect box = worldBox(button);
        // An empty box would pass the window checks below and yet leave nothing to press.
        EXPECT_GT(box.size.width, 0.f);
        // Half a point of rounding at the window's edges.
        EXPECT_GE(box.getMinX(), window.getMinX() - 0.5f);
        EXPECT_LE(box.getMaxX(), window.getMaxX() + 0.5f);
        EXPECT_GE(box.getMinY(), window.getMinY() - 0.5f);
        EXPECT_LE(box.getMaxY(), window.getMaxY() + 0.5f);
        boxes.push_back(box);
        shown.push_back(tag);
    }
    // A tap on a button's centre lands on no other button.
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Vec2 centre(boxes[i].getMidX(), boxes[i].getMidY());
        // Each pair is looked at in both directions, since a small button's centre can lie inside
        // a large one whose own centre is free. Boxes may touch or overlap at their edges; only
        // the centres must be clear.
        for (size_t j = 0; j < boxes.size(); ++j) {
            if (i == j) continue;
            EXPECT_FALSE(boxes[j].containsPoint(centre)) << shown[i] << " under " << shown[j];
        }
    }
}

// The two machines are checked one after the other, each with the tags of its own class. The
// diagonal list has no max-bet and no jackpot header button, so it names ten tags against the
// match machine's twelve.
TEST_F(GridMachineLayoutTest, EveryButtonIsInsideTheWindowApartAndTagged) {
    {
        SCOPED_TRACE("match");
        MatchAnyMachine* match = openMatch("dragon_match");
        ASSERT_NE(match, nullptr);
        expectPressableButtons(
            match, MatchAnyMachine::kMachineMenuTag,
            {MatchAnyMachine::kSpinButtonTag, MatchAnyMachine::kMenuButtonTag, MatchAnyMachine::kBetPlusButtonTag,
             MatchAnyMachine::kBetMinusButtonTag, MatchAnyMachine::kMaxBetButtonTag, MatchAnyMachine::kInfoButtonTag,
             MatchAnyMachine::kCoinStoreButtonTag, MatchAnyMachine::kGemStoreButtonTag,
             MatchAnyMachine::kBlackDiamondStoreButtonTag, MatchAnyMachine::kDoubleOrNothingButtonTag,
             MatchAnyMachine::kAutoSpinToggleTag, MatchAnyMachine::kJackpotHeaderButtonTag});
        // The match machine leaves before the diagonal one opens, so the two menus are never on
        // the scene together.
        match->removeFromParentAndCleanup(true);
    }
    SCOPED_TRACE("diagonal");
    DiagonalReelSquareMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    expectPressableButtons(
        diagonal, DiagonalReelSquareMachine::kMachineMenuTag,
        {DiagonalReelSquareMachine::kSpinButtonTag, DiagonalReelSquareMachine::kMenuButtonTag,
         DiagonalReelSquareMachine::kBetPlusButtonTag, DiagonalReelSquareMachine::kBetMinusButtonTag,
         DiagonalReelSquareMachine::kInfoButtonTag, DiagonalReelSquareMachine::kCoinStoreButtonTag,
         DiagonalReelSquareMachine::kGemStoreButtonTag, DiagonalReelSquareMachine::kBlackDiamondStoreButtonTag,
         DiagonalReelSquareMachine::kDoubleOrNothingButtonTag, DiagonalReelSquareMachine::kAutoSpinToggleTag});
}

// The spin button is pressed as a player presses it: the spin starts and takes its stake.
TEST_F(GridMachineLayoutTest, TappingTheSpinButtonSpinsEachMachine) {
    // Gives a known wallet: the coin check below starts from 1,000,000 and the black-diamond check
    // from 100.
    qxtest::putWallet(1000000.0, 50, 100);
    MatchAnyMachine* match = openMatch("dragon_match");
    ASSERT_NE(match, nullptr);
    // The second value is the total bet, the amount a spin takes: 1,000,000 - 36 leaves 999,964.
    match->setBets(1.0, 36.0);
    // The spin counter is global and may already hold a value, so the test looks at its growth and
    // not at the number itself.
    const int spins = g_nSpinCount;
    // Chosen below 2^24 = 16,777,216, where a float still holds every whole number, so the stored
    // value can be compared without losing the last digit.
    g_rJackpot = 12345679.0;
    tap(worldOf(match->getSpinButton()));
    EXPECT_EQ(g_nSpinCount, spins + 1);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 1000000.0 - 36.0);
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 12345679.f) << "the spin's start stores the jackpot";
    // Long enough for the spin to run out on simulated time; the test does not wait in real time.
    advanceSeconds(20.0);
    EXPECT_FALSE(match->isSpinInProgress()) << "the visual spin comes to its end on the engine's clock";
    match->removeFromParentAndCleanup(true);

    DiagonalReelSquareMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    tap(worldOf(diagonal->getSpinButton()));
    EXPECT_TRUE(diagonal->isSpinInProgress());
    // The stake of 3 from openDiagonal() has left the wallet by the time the tap returns, while
    // the spin is still running.
    EXPECT_EQ(g_rMyBlackDiamonds, 100 - 3);
}

// The hint rises once however often the bet changes while it runs, stays 4.4 s for coin bets and 4.8 s for
// gem and black-diamond bets, and then sinks and hides its text; a change after it runs it again.
TEST_F(GridMachineLayoutTest, TheHintRunsOnceAtATimeForItsCurrencysTime) {
    // The machine is opened by a function and not stored in the table, so it is created only when
    // its row is reached and no two machines share the scene.
    struct Case {
        const char* name;
        std::function<Node*()> open;
        // Seconds the hint stays up, without the strip's rise and fall.
        float shown;
    };
    // At most one of the two is set at a time, by the row's open function. The lambdas below
    // capture them by reference and choose the machine by whether match is null.
    MatchAnyMachine* match = nullptr;
    DiagonalReelSquareMachine* diagonal = nullptr;
    const Case cases[] = {
        {"coins", [&] { return match = openMatch("dragon_match"); }, 4.4f},
        {"gems", [&] { return match = openMatch("casino_match"); }, 4.8f},
        {"black diamonds", [&] { return diagonal = openDiagonal(); }, 4.8f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Both are cleared first, because they still point at the machine removed at the end of
        // the previous row; a stale match would also win over a newly opened diagonal machine.
        match = nullptr;
        diagonal = nullptr;
        Node* machine = row.open();
        ASSERT_NE(machine, nullptr);
        const auto run = [&] { match ? match->animateLinesMessage() : diagonal->animateLinesMessage(); };
        const auto busy = [&] { return match ? match->isMessageBusy() : diagonal->isMessageBusy(); };
        qx::LabelBMFont* label = match ? match->getLinesMessageLabel() : diagonal->getLinesMessageLabel();
        Node* strip = machine->getChildByTag(GridMachineScreen::kMessageStripTag);
        ASSERT_NE(strip, nullptr);
        // The strip's resting height is read before the hint starts, since the later checks
        // measure the rise and the return from it.
        const float y = strip->getPositionY();
        const float h = strip->getContentSize().height;

        run();
        EXPECT_TRUE(label->isVisible());
        // The text starts a quarter of the window beyond the right edge, at 2,080, and ends as far
        // beyond the left edge, at -416.
        EXPECT_FLOAT_EQ(label->getPositionX(), 1.25f * 1664.f);
        // The label takes the strip's raised height from the start and does not climb with it.
        EXPECT_FLOAT_EQ(label->getPositionY(), y + h);
        advanceSeconds(0.5);
        EXPECT_NEAR(strip->getPositionY(), y + h, 0.01f) << "risen by its height";
        // Two more requests arrive while the hint runs, after 0.5 s and after 0.8 s. Either of
        // them would push the end back if it restarted the hint.
        run();
        advanceSeconds(0.3);
        run();
        // Brings the clock to 0.5 + 0.3 + shown - 0.2, that is 5.0 s for coins and 5.4 s for the
        // others. The text has scrolled out by then, but the strip is not yet down, so the hint
        // still counts as busy.
        advanceSeconds(row.shown - 0.2);
        EXPECT_NEAR(label->getPositionX(), -0.25f * 1664.f, 0.01f) << "scrolled off once, not restarted";
        EXPECT_TRUE(busy());
        // At 5.3 s for coins and 5.7 s for the others the strip is back at rest. The end thus lies
        // within this 0.3 s, which a restarted hint would miss.
        advanceSeconds(0.3);
        EXPECT_FALSE(busy());
        EXPECT_FALSE(label->isVisible());
        EXPECT_NEAR(strip->getPositionY(), y, 0.01f);
        run();
        EXPECT_TRUE(busy()) << "a change after the hint ended runs it again";
        machine->removeFromParentAndCleanup(true);
    }
}

// A spin starts the theme's looped music (paused, then resumed) unless it already plays; the match machine
// fades it in, the diagonal machine resumes it at once.
TEST_F(GridMachineLayoutTest, TheFirstSpinStartsTheThemesMusicOnce) {
    // Coins pay for the match machine's two spins and black diamonds for the diagonal one's.
    qxtest::putWallet(1000000.0, 50, 100);
    // Counts recorded events of one kind whose path contains the text; an empty text matches every
    // path, which is how the resume calls are counted without a file name.
    const auto musicCalls = [this](qx::AudioEventKind kind, const std::string& path) {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == kind && event.path.find(path) != std::string::npos) ++count;
        }
        return count;
    };
    MatchAnyMachine* match = openMatch("dragon_match");
    ASSERT_NE(match, nullptr);
    match->setBets(1.0, 36.0);
    EXPECT_EQ(musicCalls(qx::AudioEventKind::PLAY_MUSIC, "spin_dragon_match.mp3"), 0u) << "no music before a spin";
    match->onSpin();
    EXPECT_EQ(musicCalls(qx::AudioEventKind::PLAY_MUSIC, "spin_dragon_match.mp3"), 1u);
    // A lower bound is enough, because the number of resume calls is not what the test fixes; the
    // number of starts is.
    EXPECT_GE(musicCalls(qx::AudioEventKind::RESUME_MUSIC, ""), 1u);
    advanceSeconds(20.0);
    // By now the first spin is over, so this is a second real spin, and it must find the music
    // already playing.
    match->onSpin();
    advanceSeconds(20.0);
    EXPECT_EQ(musicCalls(qx::AudioEventKind::PLAY_MUSIC, "spin_dragon_match.mp3"), 1u) << "not started again";
    match->removeFromParentAndCleanup(true);

    DiagonalReelSquareMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    diagonal->onSpin();
    // The match machine's music was started earlier in this test, and a different theme still gets
    // a start of its own.
    EXPECT_EQ(musicCalls(qx::AudioEventKind::PLAY_MUSIC, "spin_gears_of_fortune.mp3"), 1u);
}

// Promotions: one ready on entry shows under the machine 0.25 s after it; one ready later on the next frame.
TEST_F(GridMachineLayoutTest, TheMatchMachineShowsPromotionsOnEntryAndWhenReady) {
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    // The display is switched off first, so that finding it on later proves the machine did it.
    promotions->disableDisplay();
    qx::Node* first = qx::Node::create();
    // Queued before the machine opens, so it is the one already waiting on entry.
    promotions->queueReadyPromotion(first);
    MatchAnyMachine* match = openMatch("dragon_match");
    ASSERT_NE(match, nullptr);
    // 0.2 s and then 0.3 s in total lie on either side of the 0.25 s delay, so showing too early
    // fails as well as showing too late.
    advanceSeconds(0.2);
    EXPECT_EQ(first->getParent(), nullptr) << "not before 0.25 s";
    advanceSeconds(0.1);
    EXPECT_TRUE(promotions->isDisplayEnabled());
    EXPECT_EQ(first->getParent(), match);
    EXPECT_EQ(first->getZOrder(), MatchAnyMachine::kPromotionsZOrder);

    qx::Node* second = qx::Node::create();
    promotions->queueReadyPromotion(second);
    // One frame is enough now, since the display was switched on for the first promotion and the
    // entry delay does not apply again.
    advance();
    EXPECT_EQ(second->getParent(), match);
}

TEST_F(GridMachineLayoutTest, TheBackKeyOpensTheExitDialogOnTheMatchMachineOnly) {
    // Counts the recorded calls to the platform side by method name, over the whole test, so the
    // second count includes the first press.
    const auto dialogs = [this] {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) count += call.methodName == "showBackDialog" ? 1 : 0;
        return count;
    };
    ASSERT_NE(openMatch("dragon_match"), nullptr);
    pressBack();
    EXPECT_EQ(dialogs(), 1u);
    // The match machine has to go before the second press, or it would answer the back key itself.
    scene->removeAllChildrenWithCleanup(true);
    ASSERT_NE(openDiagonal(), nullptr);
    pressBack();
    // Still 1: the press on the diagonal machine has added no dialog.
    EXPECT_EQ(dialogs(), 1u);
}

// The menu button: the spin id cleared, the wallet stored, one "Loading..." cover for 0.3 s however often
// it is pressed, then the lobby, and the machine gone.
class GridMachineLeaveTest : public GridMachineLayoutTest {
protected:
    // Leaves either machine by its menu button and follows the steps in order: id and wallet at
    // once, the cover next, the lobby after it. The machine must be idle on entry, as the diagonal
    // machine ignores the button during a spin.
    void leaveThroughMenu(Node* machine, qx::MenuItem* menuButton) {
        // A spin id is put in place first, so that the value read after the tap shows it was
        // really replaced.
        app()->setSpinId("SPIN-IN-PLAY");
        g_rJackpot = 12345678.0;  // grown in memory, not yet stored
        tap(worldOf(menuButton));
        // Pressed again while the first press is still being carried out; the count of covers
        // below shows whether it had any effect.
        tap(worldOf(menuButton), 2);
        EXPECT_EQ(app()->getSpinId(), "EMPTY_SPIN_ID");
        qxtest::expectWalletStored();
        EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 12345678.f);
        int covers = 0;
        // Each comparison adds 1 or 0, so the sum is the number of direct children at the
        // transition's z.
        for (Node* child : machine->getChildren()) covers += child->getZOrder() == GridMachineScreen::kTransitionZOrder;
        EXPECT_EQ(covers, 1) << "one way out, however often pressed";
        EXPECT_EQ(StageSelectLayer::Instance(), nullptr) << "behind the cover first";
        // Just past the cover's 0.3 s. The lobby must exist now, and the ASSERT guards the use of
        // its pointer further down.
        advanceSeconds(0.35);
        ASSERT_NE(StageSelectLayer::Instance(), nullptr);
        // The extra second lets the change of scene finish before the lobby's parent is compared
        // with the running scene.
        advanceSeconds(1.0);
        EXPECT_EQ(StageSelectLayer::Instance()->getParent(), qx::Director::getInstance()->getRunningScene());
        EXPECT_EQ(MatchAnyMachine::Instance(), nullptr);
    }
};

TEST_F(GridMachineLeaveTest, TheMatchMachinesMenuButtonLeaves) {
    MatchAnyMachine* match = openMatch("dragon_match");
    ASSERT_NE(match, nullptr);
    // No spin comes first here, so the machine is idle and the first tap already starts the exit.
    leaveThroughMenu(match, match->getMenuButton());
}

// A press while the strips slide leaves the machine as it is: the spin's win is still to pay.
TEST_F(GridMachineLeaveTest, TheDiagonalMachinesMenuButtonLeavesOnceItsSpinIsOver) {
    DiagonalReelSquareMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    // The spin is started directly, because the press under test is the one on the menu button.
    diagonal->onSpin();
    ASSERT_TRUE(diagonal->isSpinInProgress());
    tap(worldOf(diagonal->getMenuButton()));
    EXPECT_FALSE(diagonal->isLeaving());
    advanceSeconds(6.0);
    // Asserted before leaving: with the spin still running the taps would be ignored, and every
    // check in leaveThroughMenu() would fail for the wrong reason.
    ASSERT_FALSE(diagonal->isSpinInProgress());
    leaveThroughMenu(diagonal, diagonal->getMenuButton());
}

// A machine taken off the screen before the cover's step opens no lobby and leaks nothing.
TEST_F(GridMachineLayoutTest, AMachineGoneBeforeTheCoverEndsOpensNothing) {
    MatchAnyMachine* match = openMatch("dragon_match");
    ASSERT_NE(match, nullptr);
    match->onMenu();
    // Removed in the same frame as the press, so the step due at the cover's end is still
    // outstanding when the machine goes.
    match->removeFromParentAndCleanup(true);
    // Well beyond the 0.3 s of the cover, so a step that outlived its machine would have run by
    // now and opened the lobby.
    advanceSeconds(1.0);
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr);
    EXPECT_EQ(MatchAnyMachine::Instance(), nullptr);
}

}  // namespace

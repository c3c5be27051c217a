/*
 * Gives the grid machine tests two machine subclasses whose accessors hand out the labels, bars
 * and buttons the machines keep as members, and a test base that puts either machine on screen. A
 * test calls an open function, which sets the global theme, creates the machine and adds it to the
 * scene started in SetUp. It can then change the bet currency and check the result through the
 * accessors. The free functions find nodes and turn their positions into world space, for tapping
 * or comparing.
 */
#pragma once
// The two grid machines as the bet, balance and store tests drive them: each on its own screen, its bet
// currency settable, and a fixture that opens either on the running scene.

#include <new>
#include <string>

#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace gridtest {

// A node's position in world space.
inline qx::Vec2 worldOf(const qx::Node* node) {
    // A position is stored in the parent's space, so the parent does the conversion; a node
    // without a parent already counts as being in world space.
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A node of the tag anywhere under the root, depth first.
inline qx::Node* findTagged(qx::Node* root, int tag) {
    // The root's own tag is never compared, and a null root simply finds nothing.
    if (!root) return nullptr;
    for (qx::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (qx::Node* found = findTagged(child, tag)) return found;
    }
    return nullptr;
}

class BetMatchMachine : public MatchAnyMachine {
public:
    static BetMatchMachine* create() { return qx::createWith(new (std::nothrow) BetMatchMachine()); }
    void setCurrency(int currency) {
        m_nBetCurrency = currency;
        // The highest bet index is worked out again after the assignment, so that it is computed
        // with the new currency in place.
        calculateMaxBetIndex();
    }
    void simulate(bool running) { m_bSimulationRunning = running; }
    // Replaces the machine's own handler: the end is counted and the flag that simulate() raised
    // is lowered, nothing more.
    void onSessionSimulationEnd() override {
        ++simulationEnds;
        m_bSimulationRunning = false;
    }
    int simulationEnds = 0;
    qx::LabelBMFont* betLabel() const { return m_pLblBet; }
    qx::LabelBMFont* totalBetLabel() const { return m_pLblTotalBet; }
    qx::LabelBMFont* balanceLabel() const { return m_pLblBalance; }
    qx::LabelBMFont* jackpotLabel() const { return m_pLblJackpot; }
    qx::Sprite* bottomBar() const { return m_pBottomBar; }
    qx::MenuItem* betPlus() const { return m_pBetPlusButton; }
    qx::MenuItem* betMinus() const { return m_pBetMinusButton; }
    qx::MenuItem* spinButton() const { return m_pSpinButton; }
    qx::MenuItem* coinHotArea() const { return m_pCoinHotArea; }
    // Takes 0 for coins, 1 for gems and 2 for black diamonds, with no range check. The result is
    // null when the button is not a MenuItemSprite.
    qx::MenuItemSprite* store(int which) const {
        qx::MenuItem* items[] = {m_pCoinStoreButton, m_pGemStoreButton, m_pBlackDiamondStoreButton};
        return dynamic_cast<qx::MenuItemSprite*>(items[which]);
    }
    qx::Sprite* betPlusLock() const { return m_pBetPlusLock; }

protected:
    BetMatchMachine() = default;
};

class BetDiagonalMachine : public DiagonalReelSquareMachine {
public:
    static BetDiagonalMachine* create() { return qx::createWith(new (std::nothrow) BetDiagonalMachine()); }
    void setCurrency(int currency) {
        m_nBetCurrency = currency;
        calculateMaxBetIndex();
    }
    qx::LabelBMFont* betLabel() const { return m_pLblBet; }
    qx::LabelBMFont* totalBetLabel() const { return m_pLblTotalBet; }
    qx::LabelBMFont* balanceLabel() const { return m_pLblBalance; }
    qx::LabelBMFont* gemsLabel() const { return m_pLblGems; }
    qx::LabelBMFont* winLabel() const { return m_pWinLabel; }
    qx::MenuItem* betPlus() const { return m_pBetPlusButton; }
    qx::MenuItem* spinButton() const { return m_pSpinButton; }
    qx::Sprite* betPlusLock() const { return m_pBetPlusLock; }

protected:
    BetDiagonalMachine() = default;
};

class GridMachineTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
    }
    template <typename T>
    T* open(const std::string& theme) {
        // The theme is a global, set before the machine is created so that the machine is built
        // under it.
        g_sCurrentTheme = theme;
        T* machine = T::create();
        EXPECT_NE(machine, nullptr);
        if (machine) scene->addChild(machine);
        return machine;
    }
    BetMatchMachine* openMatch(const std::string& theme = "dragon_match") { return open<BetMatchMachine>(theme); }
    BetDiagonalMachine* openDiagonal() { return open<BetDiagonalMachine>("gears_of_fortune"); }
    static std::string event(const std::string& tag) { return "AnalyticX::sendToAnalytic - [eventTag: " + tag + "]"; }
    // Sounds played whose path holds the text.
    size_t played(const std::string& path) const {
        // Matches on part of the path, so an empty text counts every effect played; music events
        // are left out by their kind.
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) {
            if (e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path.find(path) != std::string::npos) ++count;
        }
        return count;
    }
    qx::Scene* scene = nullptr;
};

}  // namespace gridtest

#pragma once
// The two grid machines as the bet, balance and store tests drive them: each with the bars, labels and
// buttons its screen gives it (made here, with placeholder pictures, on a 960 by 640 design), its bet
// currency settable, and a fixture that opens either on the running scene.

#include <new>
#include <string>

#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "machines/DiagonalReelSquareMachine.h"
#include "machines/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace gridtest {

inline qx::Sprite* bar(float width, float height) {
    qx::Sprite* sprite = qx::Sprite::create();
    sprite->setContentSize(qx::Size(width, height));
    return sprite;
}

inline qx::LabelBMFont* label(qx::Node* parent, float x) {
    qx::LabelBMFont* text = qx::LabelBMFont::create("0", Tools::fontNameForName("LobbyFont"));
    text->setPosition(qx::Vec2(x, 40.f));
    parent->addChild(text, 0);
    return text;
}

// A store button has its picture (the glow copies its texture); the others are bare.
inline qx::MenuItemSprite* button(qx::Menu* menu, float x, bool store = false) {
    qx::Sprite* normal = store ? qx::Sprite::create(Tools::imageNameForUniAssetSizeName(
                                     "Others/GenericUI/generic_ui_btn_more_currency_01"))
                               : bar(60.f, 50.f);
    qx::MenuItemSprite* item = qx::MenuItemSprite::create(normal, bar(60.f, 50.f));
    item->setContentSize(qx::Size(60.f, 50.f));
    item->setPosition(qx::Vec2(x, 30.f));
    menu->addChild(item);
    return item;
}

class BetMatchMachine : public MatchAnyMachine {
public:
    static BetMatchMachine* create() { return qx::createWith(new (std::nothrow) BetMatchMachine()); }
    bool init() override {
        if (!MatchAnyMachine::init()) return false;
        m_pTopBar = bar(960.f, 80.f);
        addChild(m_pTopBar, 8);
        m_pBottomBar = bar(960.f, 100.f);
        addChild(m_pBottomBar, 8);
        auto* menu = qx::Menu::create();
        addChild(menu, 8);
        m_pBalanceLabel = label(m_pTopBar, 200.f);
        m_pGemBalanceLabel = label(m_pTopBar, 400.f);
        m_pBlackDiamondsBalanceLabel = label(m_pTopBar, 600.f);
        m_pLevelLabel = label(m_pTopBar, 800.f);
        m_pJackpotLabel = label(m_pTopBar, 900.f);
        m_pBetLabel = label(m_pBottomBar, 150.f);
        m_pTotalBetLabel = label(m_pBottomBar, 300.f);
        m_pWinLabel = label(m_pBottomBar, 600.f);
        m_pMenuButton = button(menu, 900.f);
        m_pSpinButton = button(menu, 800.f);
        m_pBetMinusButton = button(menu, 200.f);
        m_pBetPlusButton = button(menu, 420.f);
        m_pMaxBetButton = button(menu, 500.f);
        m_pInfoButton = button(menu, 50.f);
        m_pCoinStoreButton = button(menu, 100.f, true);
        m_pGemStoreButton = button(menu, 300.f, true);
        m_pBlackDiamondStoreButton = button(menu, 500.f, true);
        m_pCoinHotArea = button(menu, 200.f);
        m_pGemHotArea = button(menu, 400.f);
        m_pBlackDiamondHotArea = button(menu, 600.f);
        m_pDoubleOrNothingButton = button(menu, 480.f);
        m_pAutoSpinToggle = button(menu, 700.f);
        m_pJackpotHeaderButton = button(menu, 100.f);
        m_pBetPlusLock = bar(10.f, 10.f);
        m_pBetPlusButton->addChild(m_pBetPlusLock);
        return true;
    }
    void setCurrency(int currency) {
        m_nBetCurrency = currency;
        calculateMaxBetIndex();
    }
    void simulate(bool running) { m_bSimulationRunning = running; }
    void onSessionSimulationEnd() override {
        ++simulationEnds;
        m_bSimulationRunning = false;
    }
    int simulationEnds = 0;
    qx::LabelBMFont* betLabel() const { return m_pBetLabel; }
    qx::LabelBMFont* totalBetLabel() const { return m_pTotalBetLabel; }
    qx::LabelBMFont* balanceLabel() const { return static_cast<qx::LabelBMFont*>(m_pBalanceLabel); }
    qx::LabelBMFont* jackpotLabel() const { return m_pJackpotLabel; }
    qx::Sprite* bottomBar() const { return m_pBottomBar; }
    qx::MenuItem* betPlus() const { return m_pBetPlusButton; }
    qx::MenuItem* betMinus() const { return m_pBetMinusButton; }
    qx::MenuItem* spinButton() const { return static_cast<qx::MenuItem*>(m_pSpinButton); }
    qx::MenuItem* coinHotArea() const { return m_pCoinHotArea; }
    qx::MenuItemSprite* store(int which) const {
        qx::MenuItem* items[] = {m_pCoinStoreButton, m_pGemStoreButton, m_pBlackDiamondStoreButton};
        return static_cast<qx::MenuItemSprite*>(items[which]);
    }
    qx::Sprite* betPlusLock() const { return m_pBetPlusLock; }

protected:
    BetMatchMachine() = default;
};

class BetDiagonalMachine : public DiagonalReelSquareMachine {
public:
    static BetDiagonalMachine* create() { return qx::createWith(new (std::nothrow) BetDiagonalMachine()); }
    bool init() override {
        if (!DiagonalReelSquareMachine::init()) return false;
        m_pTopBar = bar(960.f, 80.f);
        addChild(m_pTopBar, 4);
        m_pBottomBar = bar(960.f, 100.f);
        addChild(m_pBottomBar, 4);
        auto* menu = qx::Menu::create();
        addChild(menu, 4);
        m_pBalanceLabel = label(m_pTopBar, 200.f);
        m_pGemsLabel = label(m_pTopBar, 400.f);
        m_pBlackDiamondLabel = label(m_pTopBar, 600.f);
        m_pBetLabel = label(m_pBottomBar, 150.f);
        m_pTotalBetLabel = label(m_pBottomBar, 300.f);
        m_pWinLabel = label(m_pBottomBar, 600.f);
        m_pMenuButton = button(menu, 900.f);
        m_pSpinButton = button(menu, 800.f);
        m_pBetMinusButton = button(menu, 200.f);
        m_pBetPlusButton = button(menu, 420.f);
        m_pInfoButton = button(menu, 50.f);
        m_pCoinStoreButton = button(menu, 100.f, true);
        m_pGemStoreButton = button(menu, 300.f, true);
        m_pDoubleOrNothingButton = button(menu, 480.f);
        m_pAutoSpinToggle = button(menu, 700.f);
        m_pBetPlusLock = bar(10.f, 10.f);
        m_pBetPlusButton->addChild(m_pBetPlusLock);
        return true;
    }
    void setCurrency(int currency) {
        m_nBetCurrency = currency;
        calculateMaxBetIndex();
    }
    qx::LabelBMFont* betLabel() const { return m_pBetLabel; }
    qx::LabelBMFont* totalBetLabel() const { return m_pTotalBetLabel; }
    qx::LabelBMFont* balanceLabel() const { return m_pBalanceLabel; }
    qx::LabelBMFont* gemsLabel() const { return m_pGemsLabel; }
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
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) {
            if (e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path.find(path) != std::string::npos) ++count;
        }
        return count;
    }
    qx::Scene* scene = nullptr;
};

}  // namespace gridtest

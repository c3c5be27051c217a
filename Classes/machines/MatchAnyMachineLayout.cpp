// The match-any machine's screen: the grid's first board, then the bars, the message strip, the table over
// the grid and the board under it, the one menu of every button, the labels, the jackpot header, the level
// progress and the variants of the bet currency.

#include <string>

#include "actions/Actions.h"
#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "machines/GridMachineScreen.h"
#include "machines/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemToggle.h"
#include "net/SmartLogger.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "stage/ExperienceFactorService.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "MatchAnyMachine";
// In seconds; loadUI uses it only when the bet is in gems.
constexpr float kJackpotHeaderHideDelay = 7.f;

std::string generic(const std::string& name) {
    return "Others/GenericUI/" + name;
}

Sprite* genericSprite(const std::string& name, const Size& standIn) {
    return GridMachineScreen::sharedSprite(generic(name), standIn, kOwner);
}

Sprite* themeSprite(const std::string& name, const Size& standIn) {
    return GridMachineScreen::themeSprite(name, standIn, kOwner);
}

std::string amount(double value) {
    return GridMachineScreen::amount(value);
}

LabelBMFont* addLabel(Node* parent, const std::string& text, const char* font, bool antiAlias, const Vec2& position,
                      int z, float scale = 1.f) {
    return GridMachineScreen::addLabel(parent, text, font, antiAlias, position, z, scale);
}

}  // namespace

// The order matters: the old cells go before the new ones are filled in, and the opening board is
// one that doesn't pay by itself.
void MatchAnyMachine::loadLogic() {
    cleanGridFromCurrentCells();
    resetSpinResultBreakdown();
    fillGridWithNewCellsThatDontGenerateWin();
}

// The \"0\" is only a first text; loadUI puts the hint for the bet's currency in its place.
LabelBMFont* MatchAnyMachine::createLinesMessageLabel() {
    return GridMachineScreen::label("0", "LobbyFont", true);
}

// Nodes are made in the order in which they need each other: the bars first, as their heights
// place the buttons, then the buttons, whose widths space the labels, then the labels that the hot
// areas lie on. Moving a block up may read a size or a pointer that isn't there yet.
void MatchAnyMachine::loadUI() {
    // Comes before the level progress below, which asks this service for the experience factor.
    initExperienceFactorService();
    const std::string suffix = AppSettings::isVIPLounge(g_sCurrentTheme) ? "_vip" : "";
    const float W = m_windowSize.width;
    const float H = m_windowSize.height;
    const float s = m_fResolutionScale;

    // Bars, message strip and the hint under the bottom bar.
    m_pTopBar = genericSprite("generic_ui_up_bar" + suffix, Size(1136.f, 62.f));
    const Size top = m_pTopBar->getContentSize();
    // Half the bar's height below the window's top, so its upper edge meets the window's edge: a
    // 62 high bar in a 640 high window has its centre at 609.
    m_pTopBar->setPosition(Vec2(W / 2.f, H - top.height / 2.f));
    addChild(m_pTopBar, kScreenZOrder);
    // The two endings can add up: a VIP theme with a gem bet asks for
    // generic_ui_down_bar_vip_gems. A black-diamond bet uses the same bar as coins.
    m_pBottomBar =
        genericSprite("generic_ui_down_bar" + suffix + (m_nBetCurrency == 1 ? "_gems" : ""), Size(1136.f, 120.f));
    const Size bottom = m_pBottomBar->getContentSize();
    m_pBottomBar->setPosition(Vec2(W / 2.f, bottom.height / 2.f));
    m_pMessageStrip = genericSprite("generic_ui_message_strip", Size(720.f, 32.f));
    // The strip's centre lies 0.9 of its own height below the bar's upper edge. With a bar of 120
    // and a strip of 32 that is 120 - 28.8 = 91.2, so the strip lies wholly within the bar's
    // height.
    m_pMessageStrip->setPosition(Vec2(W / 2.f, bottom.height - 0.9f * m_pMessageStrip->getContentSize().height));
    addChild(m_pMessageStrip, kScreenZOrder, GridMachineScreen::kMessageStripTag);
    m_pLblLinesMessage = createLinesMessageLabel();
    if (m_pLblLinesMessage) {
        // Currency 1 is gems; coins and black diamonds both get the coin hint.
        m_pLblLinesMessage->setString(m_nBetCurrency == 1 ? kGemHintText : kCoinHintText);
        m_pLblLinesMessage->setPosition(Vec2(0.f, 0.f));
        addChild(m_pLblLinesMessage, kScreenZOrder);
    }
    // Added after the strip and the hint with the same z, so the bar is drawn over both. Adding it
    // earlier would bring them to the front.
    addChild(m_pBottomBar, kScreenZOrder);

    // The table lies over the grid with the board's window open; the board lies under the grid.
    m_pTableBackground = themeSprite("bg_table", m_windowSize);
    m_pTableBackground->setPosition(Vec2(W / 2.f, H / 2.f));
    addChild(m_pTableBackground, kTableZOrder);
    Sprite* board = themeSprite("bg_board", Size(330.f, 330.f));
    board->setPosition(m_pTableBackground->getPosition());
    addChild(board, kBoardZOrder);

    // The buttons.
    auto handler = [this](void (MatchAnyMachine::*operation)(Ref*)) {
        // Both this and the member pointer are captured by value, because the returned callback is
        // kept by the menu item and runs long after loadUI has ended.
        return [this, operation](Ref* sender) { (this->*operation)(sender); };
    };
    // This one captures by reference and is only called inside loadUI; it must not be stored.
    auto button = [&](const std::string& name, void (MatchAnyMachine::*operation)(Ref*), int tag) {
        MenuItem* item = GridMachineScreen::button(generic(name), true, handler(operation), kOwner);
        item->setTag(tag);
        return item;
    };
    m_pSpinButton = button("generic_ui_btn_spin_noAutoSpinHold", &MatchAnyMachine::onSpin, kSpinButtonTag);
    m_pMenuButton = button("generic_ui_btn_menu", &MatchAnyMachine::onMenu, kMenuButtonTag);
    m_pBetPlusButton = button("generic_ui_plus", &MatchAnyMachine::onBetPlus, kBetPlusButtonTag);
    m_pBetMinusButton = button("generic_ui_minus", &MatchAnyMachine::onBetMinus, kBetMinusButtonTag);
    m_pMaxBetButton = button("generic_ui_btn_maxbet", &MatchAnyMachine::onMaxBet, kMaxBetButtonTag);
    m_pInfoButton = button("generic_ui_bt_info", &MatchAnyMachine::onInfo, kInfoButtonTag);
    m_pCoinStoreButton =
        button("generic_ui_btn_more_currency", &MatchAnyMachine::onOpenStorePressed, kCoinStoreButtonTag);
    m_pGemStoreButton =
        button("generic_ui_btn_more_currency", &MatchAnyMachine::onOpenGemStorePressed, kGemStoreButtonTag);
    m_pBlackDiamondStoreButton =
        button("generic_ui_btn_more_currency", &MatchAnyMachine::onOpenBlackDiamondStore, kBlackDiamondStoreButtonTag);
    m_pDoubleOrNothingButton = GridMachineScreen::button(generic("generic_ui_btn_gamble"), false,
                                                         handler(&MatchAnyMachine::dispDoubleOrNothingLayer), kOwner);
    m_pDoubleOrNothingButton->setTag(kDoubleOrNothingButtonTag);
    // The inner item has no callback of its own, since the toggle takes the press. As the toggle
    // holds a single item, its picture doesn't tell on from off; m_bAutoSpin carries that state.
    MenuItem* autoSpin = GridMachineScreen::button(generic("generic_ui_btn_auto_spin"), true, nullptr, kOwner);
    m_pAutoSpinToggle = MenuItemToggle::createWithCallback(handler(&MatchAnyMachine::onAutoSpin), autoSpin);
    m_pAutoSpinToggle->setTag(kAutoSpinToggleTag);
    // The three hot areas call the same handlers as the store buttons, so that a touch on an
    // amount opens its store too. They get their place and size further down, once the labels
    // exist.
    m_pCoinHotArea = GridMachineScreen::hotArea(handler(&MatchAnyMachine::onOpenStorePressed));
    m_pCoinHotArea->setTag(kCoinHotAreaTag);
    m_pGemHotArea = GridMachineScreen::hotArea(handler(&MatchAnyMachine::onOpenGemStorePressed));
    m_pGemHotArea->setTag(kGemHotAreaTag);
    m_pBlackDiamondHotArea = GridMachineScreen::hotArea(handler(&MatchAnyMachine::onOpenBlackDiamondStore));
    m_pBlackDiamondHotArea->setTag(kBlackDiamondHotAreaTag);
    const std::string jackpotButton = GridMachineScreen::sharedPicture(generic("generic_ui_header_jackpot_btn"));
    // The normal and the pressed state share one picture; only the disabled state has its own.
    m_pJackpotHeaderButton =
        GridMachineScreen::button(jackpotButton, jackpotButton,
                                  GridMachineScreen::sharedPicture(generic("generic_ui_header_jackpot_btn_disabled")),
                                  handler(&MatchAnyMachine::toggleJackpotHeader), kOwner);
    m_pJackpotHeaderButton->setTag(kJackpotHeaderButtonTag);

    const float Th = top.height;
    const float Bh = bottom.height;
    // The coin store button's width is the unit of length for the top bar: store buttons, labels,
    // level bar and jackpot button are all spaced in multiples of it, so a new picture for that
    // button moves them all.
    const float c = m_pCoinStoreButton->getContentSize().width;
    const Size plus = m_pBetPlusButton->getContentSize();
    const float p = plus.width;
    const auto width = [](Node* node) { return node->getContentSize().width; };
    m_pSpinButton->setPosition(Vec2(W / 2.f + 2.27f * width(m_pSpinButton), 0.45f * Bh));
    // Measured in widths of the spin button, not of the toggle, so the two keep their distance:
    // with a 100 wide spin button they stand 227 and 145 right of the middle.
    m_pAutoSpinToggle->setPosition(Vec2(W / 2.f + 1.45f * width(m_pSpinButton), 0.45f * Bh));
    m_pMenuButton->setPosition(Vec2(W / 2.f + 4.f * width(m_pMenuButton), H - 0.45f * Th));
    m_pInfoButton->setPosition(Vec2(W / 2.f - 9.5f * width(m_pInfoButton), 0.45f * Bh));
    m_pBetMinusButton->setPosition(Vec2(W / 2.f - 5.05f * width(m_pBetMinusButton), 0.3f * Bh));
    m_pMaxBetButton->setPosition(Vec2(W / 2.f - 2.7f * width(m_pMaxBetButton), 0.45f * Bh));
    m_pBetPlusButton->setPosition(Vec2(W / 2.f - 2.8f * p, 0.3f * Bh));
    // Buttons count from the window's middle and the top bar's labels from the bar's middle. The
    // bar is centred in the window, so the two agree: the coin label at -6.95 c stands 2.02 c left
    // of this button at -4.93 c.
    m_pCoinStoreButton->setPosition(Vec2(W / 2.f - 4.93f * c, H - 0.423f * Th));
    m_pGemStoreButton->setPosition(Vec2(W / 2.f - 1.53f * c, H - 0.423f * Th));
    m_pBlackDiamondStoreButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pBlackDiamondStoreButton->setPosition(Vec2(W / 2.f + 2.65f * c, H - 0.425f * Th));
    // The Christmas theme brings the jackpot button nearer to the middle, 6.25 widths instead of
    // 8.
    const float jackpotX = g_sCurrentTheme == "christmas_2015_match" ? 6.25f : 8.f;
    m_pJackpotHeaderButton->setPosition(Vec2(W / 2.f - jackpotX * c, H - 1.35f * Th));

    m_pBetPlusLock = genericSprite("generic_ui_plus_lock", Size(24.f, 28.f));
    // With its lower right corner as anchor, the lock stays in that corner of the plus button
    // whatever the size of its picture. As a child of the button it also moves and scales with it.
    m_pBetPlusLock->setAnchorPoint(Vec2(1.f, 0.f));
    m_pBetPlusLock->setPosition(Vec2(0.86f * p, 0.13f * plus.height));
    m_pBetPlusButton->addChild(m_pBetPlusLock);

    // The top bar's black-diamond button turns, then rests 2 s, for ever.
    m_pBlackDiamondButtonSprite =
        GridMachineScreen::sprite(GridMachineScreen::sharedPicture(
                                      "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_0"),
                                  Size(48.f, 44.f), kOwner);
    // An empty sprite stands in for a picture that isn't there, so the animation, the scale and
    // addChild below have a node to work on.
    if (!m_pBlackDiamondButtonSprite) m_pBlackDiamondButtonSprite = Sprite::create();
    // Without the animation the button's picture just stands still.
    if (Animate* turn = Tools::getBlackDiamondAnimation()) {
        m_pBlackDiamondButtonAnimation = RepeatForever::create(Sequence::create({turn, DelayTime::create(2.f)}));
        m_pBlackDiamondButtonSprite->runAction(m_pBlackDiamondButtonAnimation);
    }
    m_pBlackDiamondButtonSprite->setScale(0.8f);
    m_pBlackDiamondButtonSprite->setPosition(Vec2(top.width / 2.f - 0.25f * c, 0.55f * Th));
    m_pTopBar->addChild(m_pBlackDiamondButtonSprite);

    // The top bar's labels.
    const float labelY = 0.55f * Th;
    m_pLblBlackDiamonds = addLabel(m_pTopBar, std::to_string(static_cast<long long>(g_rMyBlackDiamonds)),
                                   "LobbyFontBig", true, Vec2(top.width / 2.f + 1.22f * c, labelY), 0);
    m_pLblBalance =
        addLabel(m_pTopBar, amount(g_rMyBalance), "LobbyFont", true, Vec2(top.width / 2.f - 6.95f * c, labelY), 0);
    scaleLabelBalance();
    m_pLblGems =
        addLabel(m_pTopBar, amount(g_rMyBalance), "LobbyFont", true, Vec2(top.width / 2.f - 2.85f * c, labelY), 0);
    scaleLabelGems();
    m_pLblLevelProgress =
        addLabel(m_pTopBar, "0", "LobbyFont", true, Vec2(top.width / 2.f + 6.5f * c, labelY), 1, 0.5f);
    scaleLabelScore();
    m_pLblLevel = addLabel(m_pTopBar, "0", "LobbyFont", false, Vec2(top.width / 2.f + 4.75f * c, labelY), 0, 0.5f * s);
    scaleLabelLevel();
    updateLevelLabel();
    // The side experiences' coins and gems fly to these labels.
    setBalanceLabel(m_pLblBalance);
    setGemBalanceLabel(m_pLblGems);
    setBlackDiamondsBalanceLabel(m_pLblBlackDiamonds);

    // The jackpot: its label counts every 0.5 s from here until the machine is left.
    m_pLblJackpot = GridMachineScreen::label("0", "LobbyFont", true);
    scaleLabelJackpot();
    schedule(schedule_selector(MatchAnyMachine::updateJackpot), 0.5f);
    dispBlackDiamondLabel();
    m_pJackpotHeaderArrow = genericSprite("generic_ui_header_jackpot_btn_arrow", Size(20.f, 12.f));
    const Size jackpotButtonSize = m_pJackpotHeaderButton->getContentSize();
    m_pJackpotHeaderArrow->setPosition(Vec2(0.5f * jackpotButtonSize.width, 0.4f * jackpotButtonSize.height));
    m_pJackpotHeaderButton->addChild(m_pJackpotHeaderArrow);
    m_pJackpotHeader = genericSprite("generic_ui_header_jackpot" + suffix, Size(320.f, 48.f));
    // The negative height hangs the header from the top bar: with a bar 62 high its centre lies
    // 21.7 below the bar's lower edge.
    m_pJackpotHeader->setPosition(Vec2(0.55f * top.width, -0.35f * Th));
    // A z below zero draws the header behind the bar's own picture, so its upper part is covered.
    m_pTopBar->addChild(m_pJackpotHeader, -1);
    const Size header = m_pJackpotHeader->getContentSize();
    if (m_pLblJackpot) {
        m_pLblJackpot->setPosition(Vec2(0.7f * header.width, 0.68f * header.height));
        m_pJackpotHeader->addChild(m_pLblJackpot);
    }

    // Anchored at the middle of its lower edge, the button grows upwards from the bottom bar when
    // it is scaled.
    m_pDoubleOrNothingButton->setAnchorPoint(Vec2(0.5f, 0.f));
    m_pDoubleOrNothingButton->setPosition(Vec2(W / 2.f + 0.05f * width(m_pDoubleOrNothingButton), 0.925f * Bh));
    scaleOutDoubleOrNothingBtn();

    // The items get their parent only here, so each one listed must have been created above.
    m_pMachineMenu = Menu::createWithItems(
        {m_pSpinButton, m_pMenuButton, m_pBetPlusButton, m_pBetMinusButton, m_pMaxBetButton, m_pInfoButton,
         m_pCoinStoreButton, m_pGemStoreButton, m_pBlackDiamondStoreButton, m_pDoubleOrNothingButton, m_pAutoSpinToggle,
         m_pCoinHotArea, m_pGemHotArea, m_pBlackDiamondHotArea, m_pJackpotHeaderButton});
    // The items were placed in window coordinates, so the menu's origin has to be the machine's
    // own; any other position would shift every button.
    m_pMachineMenu->setPosition(Vec2(0.f, 0.f));
    m_pMachineMenu->setTouchPriority(GridMachineScreen::kMenuTouchPriority);
    const float storeHeight = m_pCoinStoreButton->getContentSize().height;
    // Each area is three times as wide as its store button and as high as the button: a button 48
    // wide gives an area of 144.
    GridMachineScreen::placeHotArea(m_pCoinHotArea, m_pLblBalance, Size(3.f * c, storeHeight));
    GridMachineScreen::placeHotArea(m_pGemHotArea, m_pLblGems,
                                    Size(3.f * width(m_pGemStoreButton), m_pGemStoreButton->getContentSize().height));
    GridMachineScreen::placeHotArea(
        m_pBlackDiamondHotArea, m_pLblBlackDiamonds,
        Size(3.f * width(m_pBlackDiamondStoreButton), m_pBlackDiamondStoreButton->getContentSize().height));
    addChild(m_pMachineMenu, kScreenZOrder, kMachineMenuTag);

    // The bottom bar's labels: the bet shows only for gem and black-diamond bets.
    m_pWinLabel = addLabel(m_pBottomBar, "0", "LobbyFontBig", false, Vec2(top.width / 2.f + 0.2f * p, 0.3f * Bh), 0, s);
    m_pLblTotalBet =
        addLabel(m_pBottomBar, amount(m_dTotalBet), "LobbyFont", true, Vec2(top.width / 2.f - 3.9f * p, 0.29f * Bh), 0);
    Vec2 betPosition(top.width / 2.f - 3.65f * p, 0.32f * Bh);
    m_pLblBet = addLabel(m_pBottomBar, amount(m_dBet), "LobbyFont", true, betPosition, 0, s);
    if (m_pLblBet) m_pLblBet->setVisible(m_nBetCurrency != 0);
    updateBetLabel();

    // The level progress, filled as far as the experience reaches.
    m_pLevelProgressBar = GridMachineScreen::levelProgressBar();
    // The bar may be null; the fraction is worked out all the same, and the percentage below is
    // guarded in the same way.
    if (m_pLevelProgressBar) {
        m_pLevelProgressBar->setPosition(Vec2(top.width / 2.f + 5.4f * c, 0.82f * Th));
        m_pTopBar->addChild(m_pLevelProgressBar, 0);
    }
    // Must run before m_dLevelPointsNeeded is read in the next line.
    calculateLevelPointNeededForNextLevel();
    const double needed = m_dLevelPointsNeeded;
    // Without an action node the experience counts as 0, and without the service the factor is 1,
    // so the screen can still be built.
    const double experience = GameApplication::actionNode ? GameApplication::actionNode->getCurrentExperience() : 0.0;
    const int factor = m_pExperienceFactorService ? m_pExperienceFactorService->getExperienceFactor() : 1;
    dispScoreLabel();
    scaleLabelWin();
    bool full = false;
    m_dLevelProgressFraction = GridMachineScreen::levelFraction(experience * factor, needed, &full);
    // A bar that is already full on entry marks the level-up as due and its bonus as pending.
    // While m_bLevelUpDue is set, shouldDisplayGenie refuses.
    if (full) m_bLevelUpDue = m_bLevelUpBonusPending = true;
    // The shown amount is kept apart from the player's real one and is what the label gets, so
    // both members must be set together with their labels.
    m_lShownGems = g_rMyGems;
    dispGemsLabel(static_cast<double>(m_lShownGems));
    m_lShownBlackDiamonds = g_rMyBlackDiamonds;
    dispBlackDiamondLabel(static_cast<double>(m_lShownBlackDiamonds));
    // The fraction counts to 1 and the timer to 100, so 0.25 fills 25 percent.
    if (m_pLevelProgressBar) m_pLevelProgressBar->setPercentage(static_cast<float>(m_dLevelProgressFraction * 100.0));
    m_pLevelProgressParticle =
        GridMachineScreen::levelProgressParticle(m_pLevelProgressBar, m_dLevelProgressFraction, m_pTopBar);

    // The bet currency's variants.
    if (m_nBetCurrency == 1) {
        // For gems the bet label takes over the total bet's place, -3.9 p and 0.29 Bh; the total
        // goes behind the bar's picture with z -1, so that the two don't overlap.
        if (m_pLblTotalBet) m_pBottomBar->reorderChild(m_pLblTotalBet, -1);
        scaleBetLabel();
        // The variable is changed as well as the label, because the gem icon below takes its x
        // from it.
        betPosition = Vec2(top.width / 2.f - 3.9f * p, 0.29f * Bh);
        if (m_pLblBet) m_pLblBet->setPosition(betPosition);
        if (m_pWinLabel) m_pWinLabel->setPosition(Vec2(top.width / 2.f + 0.2f * p, 0.3f * Bh));
        Sprite* gem = genericSprite("generic_ui_gem", Size(64.f, 56.f));
        gem->setPosition(Vec2(betPosition.x + 3.1f * gem->getContentSize().width,
                              m_pBetPlusButton->getPositionY() + 0.6f * plus.height));
        m_pBottomBar->addChild(gem, 0, GridMachineScreen::kCurrencyIconTag);
        // The wait runs as an action on the button, so it ends with the button if that is removed
        // before the 7 seconds are over.
        m_pJackpotHeaderButton->runAction(
            Sequence::create({DelayTime::create(kJackpotHeaderHideDelay),
                              TZFuncHelper::create([this] { hideJackpotBarAfterSpinOrTimout(); })}));
    } else if (m_nBetCurrency == 2) {
        Sprite* diamond = genericSprite("generic_ui_black_diamond", Size(64.f, 56.f));
        // Here betPosition is still the first one. With a bar 1136 wide and p = 48 its x is 568 -
        // 175.2 = 392.8, which puts the icon at about 471.
        diamond->setPosition(Vec2(1.2f * betPosition.x, betPosition.y + diamond->getContentSize().height));
        // With z 10 the icon lies over the bar's labels, which have z 0.
        m_pBottomBar->addChild(diamond, 10, GridMachineScreen::kCurrencyIconTag);
    }

    displayTotalBetWithBigNumberSymbol();
    processJackpotEligiblity();
    // This asks for the currency set for the theme, not for m_nBetCurrency, and needs both the
    // header and its button to exist.
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2) {
        Tools::hideJackpotbar(m_pJackpotHeaderButton, m_pJackpotHeader);
    }
}

// ---- what the screen calls of the machine's other parts ------------------------------------------------------

// stub: built with spin
void MatchAnyMachine::onSpin(Ref*) {
    simulateSpin();
}

// stub: built with spin
void MatchAnyMachine::onAutoSpin(Ref*) {
    // The state is turned over first, so the test below reads the new value. Switching on starts a
    // spin only when none is running; switching off leaves a running spin alone.
    m_bAutoSpin = !m_bAutoSpin;
    if (m_bAutoSpin && !m_bSpinInProgress) simulateSpin();
}

// stub: built with info popups
void MatchAnyMachine::onInfo(Ref*) {
    SmartLogger::log("MatchAnyMachine::onInfo - the machine's info comes later");
}

// stub: built with stores
void MatchAnyMachine::onOpenStorePressed(Ref*) {
    SmartLogger::log("MatchAnyMachine::onOpenStorePressed - the coin store comes with the stores");
}

// stub: built with stores
void MatchAnyMachine::onOpenGemStorePressed(Ref*) {
    SmartLogger::log("MatchAnyMachine::onOpenGemStorePressed - the gem store comes with the stores");
}

// stub: built with stores
void MatchAnyMachine::onOpenBlackDiamondStore(Ref*) {
    SmartLogger::log("MatchAnyMachine::onOpenBlackDiamondStore - the black-diamond store comes with the stores");
}

// stub: built with double or nothing
void MatchAnyMachine::dispDoubleOrNothingLayer(Ref*) {
    SmartLogger::log("MatchAnyMachine::dispDoubleOrNothingLayer - double or nothing comes later");
}

// stub: built with double or nothing
void MatchAnyMachine::scaleOutDoubleOrNothingBtn() {
    if (!m_pDoubleOrNothingButton) return;
    m_pDoubleOrNothingButton->setScale(0.f);
    // Hidden in two ways, by scale 0 and by visibility, so showing the button again takes both.
    m_pDoubleOrNothingButton->setVisible(false);
}

// stub: built with jackpot header
void MatchAnyMachine::toggleJackpotHeader(Ref*) {}

// stub: built with jackpot header
void MatchAnyMachine::hideJackpotBarAfterSpinOrTimout() {}

// stub: built with balances and labels
void MatchAnyMachine::updateJackpot(float) {}

// stub: built with balances and labels
void MatchAnyMachine::scaleLabelJackpot() {}

// stub: built with jackpot
void MatchAnyMachine::processJackpotEligiblity() {}

// stub: built with bets
void MatchAnyMachine::displayTotalBetWithBigNumberSymbol() {}

// stub: built with bets
void MatchAnyMachine::updateBetLabel() {
    // Either label may be null. The texts come from m_dTotalBet and m_dBet, so those must be up to
    // date before the call.
    if (m_pLblTotalBet) m_pLblTotalBet->setString(amount(m_dTotalBet));
    if (m_pLblBet) m_pLblBet->setString(amount(m_dBet));
}

// stub: built with balances and labels
void MatchAnyMachine::scaleBetLabel() {}

// stub: built with balances and labels
void MatchAnyMachine::scaleLabelWin() {}

// stub: built with balances and labels
void MatchAnyMachine::scaleLabelBalance() {}

// stub: built with balances and labels
void MatchAnyMachine::scaleLabelGems() {}

// stub: built with balances and labels
void MatchAnyMachine::scaleLabelLevel() {}

// stub: built with level progress
void MatchAnyMachine::scaleLabelScore() {}

// stub: built with stores
void MatchAnyMachine::dispGemsLabel(double value) {
    // Writes the value it is given and doesn't read g_rMyGems, so a caller can show an amount that
    // differs from the player's real one.
    if (m_pLblGems) m_pLblGems->setString(amount(value));
}

// stub: built with stores
void MatchAnyMachine::dispBlackDiamondLabel(double value) {
    if (m_pLblBlackDiamonds) m_pLblBlackDiamonds->setString(amount(value));
}

// stub: built with stores
void MatchAnyMachine::dispBlackDiamondLabel() {}

// stub: built with simulation statistics
void MatchAnyMachine::resetSpinResultBreakdown() {}

// The diagonal machine's screen: the bars, the message strip, the one menu of every button, the labels, the
// level progress, the variants of the bet currency and the darkening overlay; then the board's pictures.

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineScreen.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemToggle.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "DiagonalReelSquareMachine";

std::string generic(const std::string& name) {
    return "Others/GenericUI/" + name;
}

}  // namespace

// Only currency 1 gets the gem hint; coins and black diamonds both read, with 20 lines, ALL BETS
// ARE MULTIPLIED X20. The 25 fixed characters and the longest int fit in 64 bytes, and returning a
// std::string copies the text out of the local buffer.
std::string DiagonalReelSquareMachine::getLinesHintText() const {
    if (m_nBetCurrency == 1) return kGemHintText;
    char text[64];
    std::snprintf(text, sizeof text, "ALL BETS ARE MULTIPLIED X%d", m_nLineCount);
    return text;
}

LabelBMFont* DiagonalReelSquareMachine::createLinesMessageLabel() {
    return GridMachineScreen::label("0", "LobbyFont", true);
}

void DiagonalReelSquareMachine::initBackground() {
    const Vec2 centre(m_windowSize.width / 2.f, m_windowSize.height / 2.f);
    Sprite* frame = GridMachineScreen::themeCover("bg_board", m_windowSize, kOwner);
    frame->setPosition(centre);
    addChild(frame, kBoardFrameZOrder);
    Sprite* board = GridMachineScreen::themeSprite("board", Size(400.f, 250.f), kOwner);
    board->setPosition(centre);
    addChild(board, kBoardZOrder);
}

// Builds the whole screen in one pass, and the order matters: bars first, because their sizes
// place much of the rest; then buttons and labels; then the menu and hot areas, which need the
// finished positions; after them the currency variants, which move what is already placed. The
// window size, bet currency and theme must be set before the call.
void DiagonalReelSquareMachine::initUI() {
    const std::string suffix = AppSettings::isVipLoungeTheme(g_sCurrentTheme) ? "_vip" : "";
    const float W = m_windowSize.width;
    const float H = m_windowSize.height;
    // Starting level with the real balance keeps updateBalanceDisplay from counting up on entry.
    m_dDisplayedBalance = g_rMyBalance;

    // Bars, message strip and the hint under the bottom bar.
    using Screen = GridMachineScreen;
    using Machine = DiagonalReelSquareMachine;
    m_pLblLinesMessage = createLinesMessageLabel();
    // The two suffixes combine: a gem bet in the VIP lounge asks for generic_ui_down_bar_vip_gems.
    // Currency 2 also takes the _gems bar, as the test is for anything but coins.
    const Screen::Bars bars =
        Screen::addBars(this, generic("generic_ui_up_bar" + suffix),
                        generic("generic_ui_down_bar" + suffix + (m_nBetCurrency != 0 ? "_gems" : "")),
                        m_pLblLinesMessage, getLinesHintText(), kScreenZOrder, m_windowSize, kOwner);
    m_pTopBar = bars.top;
    m_pBottomBar = bars.bottom;
    m_pMessageStrip = bars.strip;
    const Size top = m_pTopBar->getContentSize();
    const Size bottom = m_pBottomBar->getContentSize();

    // The buttons.
    const std::string currency = generic("generic_ui_btn_more_currency");
    // The items made from here on get their positions further down and are gathered into one menu
    // by machineMenu.
    m_pSpinButton = Screen::button(this, generic("generic_ui_btn_spin_noAutoSpinHold"), true, &Machine::onSpin,
                                   kSpinButtonTag, kOwner);
    m_pMenuButton =
        Screen::button(this, generic("generic_ui_btn_menu"), true, &Machine::onMenu, kMenuButtonTag, kOwner);
    m_pBetPlusButton =
        Screen::button(this, generic("generic_ui_plus"), true, &Machine::onBetPlus, kBetPlusButtonTag, kOwner);
    m_pBetMinusButton =
        Screen::button(this, generic("generic_ui_minus"), true, &Machine::onBetMinus, kBetMinusButtonTag, kOwner);
    m_pInfoButton = Screen::button(this, generic("generic_ui_bt_info"), true, &Machine::onInfo, kInfoButtonTag, kOwner);
    m_pCoinStoreButton = Screen::button(this, currency, true, &Machine::onOpenStore, kCoinStoreButtonTag, kOwner);
    m_pGemStoreButton = Screen::button(this, currency, true, &Machine::onOpenGemStore, kGemStoreButtonTag, kOwner);
    m_pBlackDiamondStoreButton =
        Screen::button(this, currency, true, &Machine::onOpenBlackDiamondStore, kBlackDiamondStoreButtonTag, kOwner);
    m_pDoubleOrNothingButton = Screen::button(this, generic("generic_ui_btn_gamble"), false,
                                              &Machine::dispDoubleOrNothingLayer, kDoubleOrNothingButtonTag, kOwner);
    // The inner item has no callback; onAutoSpin hangs on the toggle around it, so that is the
    // control to enable, tag and place.
    MenuItem* autoSpin = Screen::button(generic("generic_ui_btn_auto_spin"), true, nullptr, kOwner);
    m_pAutoSpinToggle = MenuItemToggle::createWithCallback(Screen::call(this, &Machine::onAutoSpin), autoSpin);
    m_pAutoSpinToggle->setTag(kAutoSpinToggleTag);
    m_pCoinHotArea = Screen::hotArea(Screen::call(this, &Machine::onOpenStore), kCoinHotAreaTag);
    m_pGemHotArea = Screen::hotArea(Screen::call(this, &Machine::onOpenGemStore), kGemHotAreaTag);
    m_pBlackDiamondHotArea =
        Screen::hotArea(Screen::call(this, &Machine::onOpenBlackDiamondStore), kBlackDiamondHotAreaTag);

    const float Th = top.height;
    const float Bh = bottom.height;
    const float c = m_pCoinStoreButton->getContentSize().width;
    const Size plus = m_pBetPlusButton->getContentSize();
    const float p = plus.width;
    const auto width = [](Node* node) { return node->getContentSize().width; };
    // Buttons are placed in window coordinates, sideways by multiples of a button's width and
    // upward by a share of the bar's height. In a window 1000 wide, a spin button 100 wide stands
    // at 500 + 227 = 727.
    m_pSpinButton->setPosition(Vec2(W / 2.f + 2.27f * width(m_pSpinButton), 0.45f * Bh));
    // Reckoned from the spin button's width, not its own, so the two keep a distance of 0.82
    // spin-button widths.
    m_pAutoSpinToggle->setPosition(Vec2(W / 2.f + 1.45f * width(m_pSpinButton), 0.45f * Bh));
    m_pMenuButton->setPosition(Vec2(W / 2.f + 4.f * width(m_pMenuButton), H - 0.45f * Th));
    m_pInfoButton->setPosition(Vec2(W / 2.f - 9.f * width(m_pInfoButton), 0.45f * Bh));
    m_pBetMinusButton->setPosition(Vec2(W / 2.f - 4.75f * width(m_pBetMinusButton), 0.3f * Bh));
    m_pBetPlusButton->setPosition(Vec2(W / 2.f - 2.5f * p, 0.3f * Bh));
    m_pCoinStoreButton->setPosition(Vec2(W / 2.f - 5.f * c, H - 0.425f * Th));
    m_pGemStoreButton->setPosition(Vec2(W / 2.f - 1.57f * c, H - 0.425f * Th));
    m_pBlackDiamondStoreButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pBlackDiamondStoreButton->setPosition(Vec2(W / 2.f + 2.65f * c, H - 0.425f * Th));
    m_pDoubleOrNothingButton->setPosition(Vec2(m_nBetCurrency == 0 ? W / 2.f : 0.45f * W, 0.15f * H));
    m_pDoubleOrNothingButton->setVisible(false);

    m_pBetPlusLock = GridMachineScreen::sharedSprite(generic("generic_ui_plus_lock"), Size(24.f, 28.f), kOwner);
    // The lock is a child of the plus button, so its position is in the button's own coordinates
    // and it follows when the button is shifted for other currencies. The anchor makes the point
    // its lower right corner.
    m_pBetPlusLock->setAnchorPoint(Vec2(1.f, 0.f));
    m_pBetPlusLock->setPosition(Vec2(0.86f * p, 0.13f * plus.height));
    m_pBetPlusButton->addChild(m_pBetPlusLock);

    // The top bar: the black-diamond button, the balances and the level.
    m_pBlackDiamondButtonSprite = Screen::blackDiamondButton(&m_pBlackDiamondButtonAnimation, kOwner);
    m_pBlackDiamondButtonSprite->setPosition(Vec2(top.width / 2.f - 0.25f * c, 0.55f * Th));
    m_pTopBar->addChild(m_pBlackDiamondButtonSprite);
    const float labelY = 0.55f * Th;
    char diamonds[32];
    // The cast makes the argument match %lld whatever integer type the global has; 32 bytes hold
    // any 64-bit number with its sign.
    std::snprintf(diamonds, sizeof diamonds, "%lld", static_cast<long long>(g_rMyBlackDiamonds));
    m_pLblBlackDiamonds = GridMachineScreen::addLabel(m_pTopBar, diamonds, "LobbyFontBig", true,
                                                      Vec2(top.width / 2.f + 1.22f * c, labelY), 0);
    const std::string balance = GridMachineScreen::amount(m_dDisplayedBalance);
    m_pLblBalance =
        GridMachineScreen::addLabel(m_pTopBar, balance, "LobbyFont", true, Vec2(top.width / 2.f - 7.f * c, labelY), 0);
    GridMachineScreen::fit(m_pLblBalance, 0.12f * top.width, 0.41f * Th);
    m_pLblGems = GridMachineScreen::addLabel(m_pTopBar, balance, "LobbyFont", true,
                                             Vec2(top.width / 2.f - 2.85f * c, labelY), 0);
    GridMachineScreen::fit(m_pLblGems, 0.06f * top.width, 0.41f * Th);
    m_pLblLevelProgress = GridMachineScreen::addLabel(m_pTopBar, "0", "LobbyFont", true,
                                                      Vec2(top.width / 2.f + 6.5f * c, labelY), 1, 1.2f);
    m_pLblLevel =
        GridMachineScreen::addLabel(m_pTopBar, "0", "LobbyFont", true, Vec2(top.width / 2.f + 4.75f * c, labelY), 0);
    GridMachineScreen::fit(m_pLblLevel, 0.04f * top.width, 0.45f * Th);
    updateLevelLabel();
    dispBlackDiamondLabel(g_rMyBlackDiamonds);

    // The bottom bar.
    m_pLblBet = GridMachineScreen::addLabel(m_pBottomBar, GridMachineScreen::amount(m_dBet), "LobbyFont", true,
                                            Vec2(top.width / 2.f - 3.65f * p, 0.32f * Bh), 0);
    m_pWinLabel = GridMachineScreen::addLabel(m_pBottomBar, "0", "LobbyFont", false,
                                              Vec2(top.width / 2.f + 1.2f * p, 0.3f * Bh), 0);
    m_pLblTotalBet = GridMachineScreen::addLabel(m_pBottomBar, GridMachineScreen::amount(m_dTotalBet), "LobbyFont",
                                                 true, Vec2(top.width / 2.f - 1.2f * p, 0.3f * Bh), 0);
    // The bet labels exist now, so their texts and scales can be drawn from the bet index.
    updateBetLabel();

    // A button left out of this list would not belong to the menu and would take no touches
    // through it.
    m_pMachineMenu = Screen::machineMenu({m_pSpinButton, m_pMenuButton, m_pBetPlusButton, m_pBetMinusButton,
                                          m_pInfoButton, m_pCoinStoreButton, m_pGemStoreButton,
                                          m_pBlackDiamondStoreButton, m_pDoubleOrNothingButton, m_pAutoSpinToggle,
                                          m_pCoinHotArea, m_pGemHotArea, m_pBlackDiamondHotArea});
    // The three arrays run in parallel: the same index means coins, gems or black diamonds in
    // each. placeHotAreas has to wait until labels and store buttons have their positions.
    MenuItem* const areas[3] = {m_pCoinHotArea, m_pGemHotArea, m_pBlackDiamondHotArea};
    Node* const labels[3] = {m_pLblBalance, m_pLblGems, m_pLblBlackDiamonds};
    MenuItem* const stores[3] = {m_pCoinStoreButton, m_pGemStoreButton, m_pBlackDiamondStoreButton};
    Screen::placeHotAreas(areas, labels, stores);
    addChild(m_pMachineMenu, kScreenZOrder, kMachineMenuTag);

    // The level progress, filled as far as the experience reaches.
    m_pLevelProgressBar = GridMachineScreen::levelProgressBar();
    if (m_pLevelProgressBar) {
        m_pLevelProgressBar->setPosition(Vec2(top.width / 2.f + 5.401f * c, 0.815f * Th));
        m_pTopBar->addChild(m_pLevelProgressBar, 0);
    }
    updateBetLabel();
    m_dNeededScoreForNextLevel = AppServices::get().getNeededScoreForNextLevel();
    // Written as a negated comparison so that NaN falls back as well as zero and negative values.
    // The positive score is what the percent text and the bar's fraction are measured against: 50
    // of the fallback 200 is a quarter.
    if (!(m_dNeededScoreForNextLevel > 0.0)) m_dNeededScoreForNextLevel = 200.0;
    const double experience = AppServices::get().getCurrentExperience();
    if (m_pLblLevelProgress) {
        m_pLblLevelProgress->setString(GridMachineScreen::levelPercentText(experience, m_dNeededScoreForNextLevel));
    }
    if (m_pWinLabel) {
        // The same steps as scaleLabelWin. The limits are exclusive: a win of 5000 gets 1.2,
        // exactly 100000 already gets 0.9 and 10000000 gets 0.8.
        const double win = m_dRoundWin;
        m_pWinLabel->setScale(win < 1000.0       ? 1.3f
                              : win < 10000.0    ? 1.2f
                              : win < 100000.0   ? 1.1f
                              : win < 10000000.0 ? 0.9f
                                                 : 0.8f);
    }
    bool full = false;
    m_dLevelProgressFraction = GridMachineScreen::levelFraction(experience, m_dNeededScoreForNextLevel, &full);
    // Only raised here, so a level-up already due is not cancelled when the bar is not full.
    if (full) m_bLevelUpDue = true;
    m_lShownGems = g_rMyGems;
    dispGemsLabel(m_lShownGems);
    // dispBlackDiamondLabel without an argument writes this field, so it has to hold the real
    // amount before the first such call.
    m_lShownBlackDiamonds = g_rMyBlackDiamonds;
    dispBlackDiamondLabel(m_lShownBlackDiamonds);
    m_pLevelProgressParticle = Screen::fillLevelProgress(m_pLevelProgressBar, m_dLevelProgressFraction, m_pTopBar);

    // The bet currency's variants.
    if (m_nBetCurrency != 0) {
        // Gems and black diamonds share this shift of about half a button's width to the right:
        // 19.6 for a button 40 wide.
        m_pBetPlusButton->setPosition(
            Vec2(m_pBetPlusButton->getPositionX() + 0.49f * p, m_pBetPlusButton->getPositionY()));
    }
    if (m_nBetCurrency == 1) {
        // A lower z-order puts the total bet beneath the bar's other children instead of removing
        // it, so updateBetLabel can go on writing to it.
        if (m_pLblTotalBet) m_pBottomBar->reorderChild(m_pLblTotalBet, -1);
        const Vec2 bet(top.width / 2.f - 3.5f * p, 0.29f * Bh);
        if (m_pLblBet) m_pLblBet->setPosition(bet);
        if (m_pWinLabel) m_pWinLabel->setPosition(Vec2(top.width / 2.f + 0.5f * p, 0.3f * Bh));
        Sprite* gem = GridMachineScreen::sharedSprite(generic("generic_ui_gem"), Size(64.f, 56.f), kOwner);
        const float betWidth = m_pLblBet ? m_pLblBet->getContentSize().width : 0.f;
        // The icon follows the number: with the label at 300, 50 wide, and a gem 64 wide, x is
        // 414. It is worked out once, from the text the label has now.
        gem->setPosition(Vec2(bet.x + betWidth + gem->getContentSize().width, bet.y));
        m_pBottomBar->addChild(gem, 0, GridMachineScreen::kCurrencyIconTag);
    } else if (m_nBetCurrency == 2) {
        // The bet label is hidden but keeps its position, from which the diamond is placed below;
        // the total bet moves over to show the stake alone.
        if (m_pLblBet) m_pLblBet->setVisible(false);
        if (m_pLblTotalBet) m_pLblTotalBet->setPosition(Vec2(bottom.width / 2.f - 3.4f * p, 0.29f * Bh));
        if (m_pWinLabel) m_pWinLabel->setPosition(Vec2(bottom.width / 2.f + 0.5f * p, 0.3f * Bh));
        Sprite* diamond =
            GridMachineScreen::sharedSprite(generic("generic_ui_black_diamond"), Size(64.f, 56.f), kOwner);
        const Vec2 bet = m_pLblBet ? m_pLblBet->getPosition() : Vec2(top.width / 2.f - 3.65f * p, 0.32f * Bh);
        // With the hidden label at (300, 25) and a diamond 56 high, the icon stands at (420, 81).
        diamond->setPosition(Vec2(1.4f * bet.x, bet.y + diamond->getContentSize().height));
        m_pBottomBar->addChild(diamond, 10, GridMachineScreen::kCurrencyIconTag);
    }

    // The darkening overlay the win show lays under the winning symbols.
    m_pDarkeningOverlay = GridMachineScreen::themeSprite("special_item_symbol_layer_darkening", m_windowSize, kOwner);
    m_pDarkeningOverlay->setPosition(Vec2(W / 2.f, H / 2.f));
    // Both invisible and fully transparent, so showing it takes setVisible as well as a raised
    // opacity.
    m_pDarkeningOverlay->setVisible(false);
    m_pDarkeningOverlay->setOpacity(0);
    addChild(m_pDarkeningOverlay, kDarkeningOverlayZOrder);
}

// ---- what the screen calls of the rest of the machine -------------------------------------------------------

// Least form: the gamble button does nothing on this machine yet.
void DiagonalReelSquareMachine::dispDoubleOrNothingLayer(Ref*) {}

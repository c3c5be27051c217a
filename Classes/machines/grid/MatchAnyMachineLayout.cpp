// The match-any machine's screen: the grid's first board, then the bars, the message strip, the table over
// the grid and the board under it, the one menu of every button, the labels, the jackpot header, the level
// progress and the variants of the bet currency.

#include <string>

#include "actions/Actions.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/GridMachineScreen.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemToggle.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "stage/ExperienceFactorService.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Builds the machine's screen, deals its first board and answers the spin and auto-spin buttons.
// The build runs from the outside in: the bars come first, because their sizes and the widths of a
// few buttons are the units in which nearly everything else is placed, then the buttons, the
// labels on the bars and the one menu that takes the buttons. The nodes are kept in members,
// through which later updates reach them. The bet, its currency, the theme and the window size
// must be set beforehand, as pictures, positions and texts depend on them. The variants of the bet
// currency come near the end, since they move labels that must already exist.
constexpr const char* kOwner = "MatchAnyMachine";
// Seconds that the jackpot header stays open on a gem bet before it is hidden by itself.
constexpr float kJackpotHeaderHideDelay = 7.f;

// "generic_ui_minus" becomes "Others/GenericUI/generic_ui_minus".
std::string generic(const std::string& name) {
    return "Others/GenericUI/" + name;
}

// The callers use the result without a null test, so a sprite has to come back in each case.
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

// The old cells go before new ones are dealt, and the breakdown of the last result is emptied with
// them. The board dealt here holds no win, so the machine opens with nothing to pay.
void MatchAnyMachine::loadLogic() {
    cleanGridFromCurrentCells();
    resetSpinResultBreakdown();
    fillGridWithNewCellsThatDontGenerateWin();
}

LabelBMFont* MatchAnyMachine::createLinesMessageLabel() {
    return GridMachineScreen::label("0", "LobbyFont", true);
}

void MatchAnyMachine::loadUI() {
    // Needed early: the experience factor is read further down, when the level progress is filled.
    initExperienceFactorService();
    const std::string suffix = AppSettings::isVIPLounge(g_sCurrentTheme) ? "_vip" : "";
    const float W = m_windowSize.width;
    const float H = m_windowSize.height;
    const float s = m_fResolutionScale;

    // Bars, message strip and the hint under the bottom bar.
    m_pLblLinesMessage = createLinesMessageLabel();
    // The suffixes add up. A gem bet in the VIP lounge takes generic_ui_down_bar_vip_gems, a coin
    // bet outside it plain generic_ui_down_bar. The message label is handed over here, so it has
    // to be made first.
    const GridMachineScreen::Bars bars = GridMachineScreen::addBars(
        this, generic("generic_ui_up_bar" + suffix),
        generic("generic_ui_down_bar" + suffix + (m_nBetCurrency == 1 ? "_gems" : "")), m_pLblLinesMessage,
        m_nBetCurrency == 1 ? kGemHintText : kCoinHintText, kScreenZOrder, m_windowSize, kOwner);
    m_pTopBar = bars.top;
    m_pBottomBar = bars.bottom;
    m_pMessageStrip = bars.strip;
    const Size top = m_pTopBar->getContentSize();
    const Size bottom = m_pBottomBar->getContentSize();

    // The table lies over the grid with the board's window open; the board lies under the grid.
    m_pTableBackground = GridMachineScreen::themeCover("bg_table", m_windowSize, kOwner);
    m_pTableBackground->setPosition(Vec2(W / 2.f, H / 2.f));
    addChild(m_pTableBackground, kTableZOrder);
    Sprite* board = themeSprite("bg_board", m_windowSize);
    // Table and board share one position, otherwise the window in the table would not lie over the
    // board.
    board->setPosition(m_pTableBackground->getPosition());
    addChild(board, kBoardZOrder);

    // The buttons.
    using Screen = GridMachineScreen;
    const std::string currency = generic("generic_ui_btn_more_currency");
    m_pSpinButton = Screen::button(this, generic("generic_ui_btn_spin_noAutoSpinHold"), true, &MatchAnyMachine::onSpin,
                                   kSpinButtonTag, kOwner);
    m_pMenuButton =
        Screen::button(this, generic("generic_ui_btn_menu"), true, &MatchAnyMachine::onMenu, kMenuButtonTag, kOwner);
    m_pBetPlusButton =
        Screen::button(this, generic("generic_ui_plus"), true, &MatchAnyMachine::onBetPlus, kBetPlusButtonTag, kOwner);
    m_pBetMinusButton = Screen::button(this, generic("generic_ui_minus"), true, &MatchAnyMachine::onBetMinus,
                                       kBetMinusButtonTag, kOwner);
    m_pMaxBetButton = Screen::button(this, generic("generic_ui_btn_maxbet"), true, &MatchAnyMachine::onMaxBet,
                                     kMaxBetButtonTag, kOwner);
    m_pInfoButton =
        Screen::button(this, generic("generic_ui_bt_info"), true, &MatchAnyMachine::onInfo, kInfoButtonTag, kOwner);
    // The three store buttons use one picture, so the width of the coin button serves below as the
    // unit for the others as well.
    m_pCoinStoreButton =
        Screen::button(this, currency, true, &MatchAnyMachine::onOpenStorePressed, kCoinStoreButtonTag, kOwner);
    m_pGemStoreButton =
        Screen::button(this, currency, true, &MatchAnyMachine::onOpenGemStorePressed, kGemStoreButtonTag, kOwner);
    m_pBlackDiamondStoreButton = Screen::button(this, currency, true, &MatchAnyMachine::onOpenBlackDiamondStore,
                                                kBlackDiamondStoreButtonTag, kOwner);
    m_pDoubleOrNothingButton =
        Screen::button(this, generic("generic_ui_btn_gamble"), false, &MatchAnyMachine::dispDoubleOrNothingLayer,
                       kDoubleOrNothingButtonTag, kOwner);
    // The item inside gets no handler, because the toggle around it takes the press; with one on
    // each, a press could be answered twice.
    MenuItem* autoSpin = Screen::button(generic("generic_ui_btn_auto_spin"), true, nullptr, kOwner);
    m_pAutoSpinToggle = MenuItemToggle::createWithCallback(Screen::call(this, &MatchAnyMachine::onAutoSpin), autoSpin);
    m_pAutoSpinToggle->setTag(kAutoSpinToggleTag);
    // The hot areas open the same stores as the small buttons. They get their places further down,
    // once the labels they belong to exist.
    m_pCoinHotArea = Screen::hotArea(Screen::call(this, &MatchAnyMachine::onOpenStorePressed), kCoinHotAreaTag);
    m_pGemHotArea = Screen::hotArea(Screen::call(this, &MatchAnyMachine::onOpenGemStorePressed), kGemHotAreaTag);
    m_pBlackDiamondHotArea =
        Screen::hotArea(Screen::call(this, &MatchAnyMachine::onOpenBlackDiamondStore), kBlackDiamondHotAreaTag);
    const std::string jackpotButton = GridMachineScreen::sharedPicture(generic("generic_ui_header_jackpot_btn"));
    // The normal and the pressed look share one picture; only the disabled look differs.
    m_pJackpotHeaderButton =
        GridMachineScreen::button(jackpotButton, jackpotButton,
                                  GridMachineScreen::sharedPicture(generic("generic_ui_header_jackpot_btn_disabled")),
                                  Screen::call(this, &MatchAnyMachine::toggleJackpotHeader), kOwner);
    m_pJackpotHeaderButton->setTag(kJackpotHeaderButtonTag);

    // Units for the placing below: the heights of the two bars, the width of a store button (c)
    // and the width of the plus button (p). A new picture of another size therefore moves whatever
    // is measured by it.
    const float Th = top.height;
    const float Bh = bottom.height;
    const float c = m_pCoinStoreButton->getContentSize().width;
    const Size plus = m_pBetPlusButton->getContentSize();
    const float p = plus.width;
    const auto width = [](Node* node) { return node->getContentSize().width; };
    // Offsets run from the window's centre in widths of the button. With W = 1200 and a button 100
    // wide, x is 600 + 227 = 827.
    m_pSpinButton->setPosition(Vec2(W / 2.f + 2.27f * width(m_pSpinButton), 0.45f * Bh));
    // Measured in widths of the spin button, not its own, which keeps the two 0.82 of that width
    // apart at each size.
    m_pAutoSpinToggle->setPosition(Vec2(W / 2.f + 1.45f * width(m_pSpinButton), 0.45f * Bh));
    // Items over the top bar are measured downwards from the window's upper edge, as the menu lies
    // in the machine's space and not in the bar's.
    m_pMenuButton->setPosition(Vec2(W / 2.f + 4.f * width(m_pMenuButton), H - 0.45f * Th));
    m_pInfoButton->setPosition(Vec2(W / 2.f - 9.5f * width(m_pInfoButton), 0.45f * Bh));
    m_pBetMinusButton->setPosition(Vec2(W / 2.f - 5.05f * width(m_pBetMinusButton), 0.3f * Bh));
    m_pMaxBetButton->setPosition(Vec2(W / 2.f - 2.7f * width(m_pMaxBetButton), 0.45f * Bh));
    m_pBetPlusButton->setPosition(Vec2(W / 2.f - 2.8f * p, 0.3f * Bh));
    m_pCoinStoreButton->setPosition(Vec2(W / 2.f - 4.93f * c, H - 0.423f * Th));
    m_pGemStoreButton->setPosition(Vec2(W / 2.f - 1.53f * c, H - 0.423f * Th));
    m_pBlackDiamondStoreButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pBlackDiamondStoreButton->setPosition(Vec2(W / 2.f + 2.65f * c, H - 0.425f * Th));
    // In store-button widths left of the centre: the Christmas theme has the button nearer to the
    // middle.
    const float jackpotX = g_sCurrentTheme == "christmas_2015_match" ? 6.25f : 8.f;
    m_pJackpotHeaderButton->setPosition(Vec2(W / 2.f - jackpotX * c, H - 1.35f * Th));

    // A child of the plus button, so it is placed in the button's space and moves along with it.
    // Its anchor is the lower right corner: on a button 50 wide, the right edge of the lock lies
    // at 43.
    m_pBetPlusLock = genericSprite("generic_ui_plus_lock", Size(24.f, 28.f));
    m_pBetPlusLock->setAnchorPoint(Vec2(1.f, 0.f));
    m_pBetPlusLock->setPosition(Vec2(0.86f * p, 0.13f * plus.height));
    m_pBetPlusButton->addChild(m_pBetPlusLock);

    // The helper also hands back the animation through the pointer, so this one call fills two
    // members.
    m_pBlackDiamondButtonSprite = Screen::blackDiamondButton(&m_pBlackDiamondButtonAnimation, kOwner);
    m_pBlackDiamondButtonSprite->setPosition(Vec2(top.width / 2.f - 0.25f * c, 0.55f * Th));
    m_pTopBar->addChild(m_pBlackDiamondButtonSprite);

    // The top bar's labels.
    const float labelY = 0.55f * Th;
    // Cast to a whole number first, because to_string on a double would print six decimals.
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
    // In the top bar's space y = 0 is its lower edge, so the header hangs below it: on a bar 100
    // high its centre is 35 under the edge. The order of -1 puts it behind the bar, which covers
    // the part that overlaps.
    m_pJackpotHeader->setPosition(Vec2(0.55f * top.width, -0.35f * Th));
    m_pTopBar->addChild(m_pJackpotHeader, -1);
    const Size header = m_pJackpotHeader->getContentSize();
    if (m_pLblJackpot) {
        m_pLblJackpot->setPosition(Vec2(0.7f * header.width, 0.68f * header.height));
        // As a child of the header, the label moves and hides together with it.
        m_pJackpotHeader->addChild(m_pLblJackpot);
    }

    // Anchored at the middle of its lower edge, so a change of the vertical scale makes the button
    // grow upwards from the bar.
    m_pDoubleOrNothingButton->setAnchorPoint(Vec2(0.5f, 0.f));
    m_pDoubleOrNothingButton->setPosition(Vec2(W / 2.f + 0.05f * width(m_pDoubleOrNothingButton), 0.925f * Bh));
    // Out of sight until a win may be gambled.
    m_pDoubleOrNothingButton->setScale(1.f, 0.f);
    // Scale, visibility and enabled state are all set against the button, so offering the gamble
    // has to undo all three.
    m_pDoubleOrNothingButton->setVisible(false);
    m_pDoubleOrNothingButton->setEnabled(false);

    // The items have their places by now, except for the hot areas, which follow just below.
    m_pMachineMenu = Screen::machineMenu(
        {m_pSpinButton, m_pMenuButton, m_pBetPlusButton, m_pBetMinusButton, m_pMaxBetButton, m_pInfoButton,
         m_pCoinStoreButton, m_pGemStoreButton, m_pBlackDiamondStoreButton, m_pDoubleOrNothingButton, m_pAutoSpinToggle,
         m_pCoinHotArea, m_pGemHotArea, m_pBlackDiamondHotArea, m_pJackpotHeaderButton});
    // The three arrays run in step: coins, gems, black diamonds. An entry moved in one has to move
    // in the others, or an area would open the wrong store.
    MenuItem* const areas[3] = {m_pCoinHotArea, m_pGemHotArea, m_pBlackDiamondHotArea};
    Node* const labels[3] = {m_pLblBalance, m_pLblGems, m_pLblBlackDiamonds};
    MenuItem* const stores[3] = {m_pCoinStoreButton, m_pGemStoreButton, m_pBlackDiamondStoreButton};
    // Can only run here, after both the labels and the store buttons have been placed.
    Screen::placeHotAreas(areas, labels, stores);
    addChild(m_pMachineMenu, kScreenZOrder, kMachineMenuTag);

    // The bottom bar's labels: the bet shows only for gem and black-diamond bets.
    m_pWinLabel = addLabel(m_pBottomBar, "0", "LobbyFontBig", false, Vec2(top.width / 2.f + 0.2f * p, 0.3f * Bh), 0, s);
    m_pLblTotalBet =
        addLabel(m_pBottomBar, amount(m_dTotalBet), "LobbyFont", true, Vec2(top.width / 2.f - 3.9f * p, 0.29f * Bh), 0);
    // Kept in a variable because the currency's icon is placed from it further down, and a gem bet
    // first gives it a new value.
    Vec2 betPosition(top.width / 2.f - 3.65f * p, 0.32f * Bh);
    m_pLblBet = addLabel(m_pBottomBar, amount(m_dBet), "LobbyFont", true, betPosition, 0, s);
    if (m_pLblBet) m_pLblBet->setVisible(m_nBetCurrency != 0);
    updateBetLabel();

    // The level progress, filled as far as the experience reaches.
    m_pLevelProgressBar = GridMachineScreen::levelProgressBar();
    if (m_pLevelProgressBar) {
        m_pLevelProgressBar->setPosition(Vec2(top.width / 2.f + 5.4f * c, 0.82f * Th));
        m_pTopBar->addChild(m_pLevelProgressBar, 0);
    }
    // Sets the points that are read on the next line, so the two must stay in this order.
    calculateLevelPointNeededForNextLevel();
    const double needed = m_dLevelPointsNeeded;
    const double experience = AppServices::get().getCurrentExperience();
    // Without the service the experience counts once. With a factor of 2, an experience of 300 is
    // measured as 600 against the points needed.
    const int factor = m_pExperienceFactorService ? m_pExperienceFactorService->getExperienceFactor() : 1;
    scaleLabelWin();
    bool full = false;
    m_dLevelProgressFraction = GridMachineScreen::levelFraction(experience * factor, needed, &full);
    // A bar that is already full on entry marks the level-up and its bonus as due; neither is
    // given out while the screen is being built.
    if (full) m_bLevelUpDue = m_bLevelUpBonusPending = true;
    // The member holds the number the label shows, apart from the number owned, so the two start
    // out equal. The black diamonds below are handled in the same way.
    m_lShownGems = g_rMyGems;
    dispGemsLabel(static_cast<long>(m_lShownGems));
    m_lShownBlackDiamonds = g_rMyBlackDiamonds;
    dispBlackDiamondLabel(static_cast<long>(m_lShownBlackDiamonds));
    // Fills the bar up to the fraction and returns the particle, which the level display takes on
    // the next line.
    m_pLevelProgressParticle = Screen::fillLevelProgress(m_pLevelProgressBar, m_dLevelProgressFraction, m_pTopBar);
    // Waits until the five nodes have been made; the level and score labels are refreshed after
    // it.
    m_levelDisplay.setNodes(m_pTopBar, m_pLblLevel, m_pLblLevelProgress, m_pLevelProgressBar, m_pLevelProgressParticle);
    updateLevelLabel();
    dispScoreLabel();

    // The bet currency's variants.
    if (m_nBetCurrency == 1) {
        // On a gem bet the label of the single bet takes the place of the total, which is pushed
        // behind the bar.
        if (m_pLblTotalBet) m_pBottomBar->reorderChild(m_pLblTotalBet, -1);
        scaleBetLabel();
        // The very spot where the total bet was put above.
        betPosition = Vec2(top.width / 2.f - 3.9f * p, 0.29f * Bh);
        if (m_pLblBet) m_pLblBet->setPosition(betPosition);
        if (m_pWinLabel) m_pWinLabel->setPosition(Vec2(top.width / 2.f + 0.2f * p, 0.3f * Bh));
        Sprite* gem = genericSprite("generic_ui_gem", Size(64.f, 56.f));
        // Counted from the new bet position: a gem 64 wide stands 3.1 * 64 = 198.4 to the right of
        // it.
        gem->setPosition(Vec2(betPosition.x + 3.1f * gem->getContentSize().width,
                              m_pBetPlusButton->getPositionY() + 0.6f * plus.height));
        m_pBottomBar->addChild(gem, 0, GridMachineScreen::kCurrencyIconTag);
        // Only a gem bet starts this timer. The wait runs as an action of the header's button, so
        // it depends on that node staying in the scene.
        m_pJackpotHeaderButton->runAction(
            Sequence::create({DelayTime::create(kJackpotHeaderHideDelay),
                              TZFuncHelper::create([this] { hideJackpotBarAfterSpinOrTimout(); })}));
    } else if (m_nBetCurrency == 2) {
        Sprite* diamond = genericSprite("generic_ui_black_diamond", Size(64.f, 56.f));
        // The factor works on the whole coordinate, not on an offset: a bet label at x = 400 puts
        // the diamond at 480, one diamond's height above the label.
        diamond->setPosition(Vec2(1.2f * betPosition.x, betPosition.y + diamond->getContentSize().height));
        m_pBottomBar->addChild(diamond, 10, GridMachineScreen::kCurrencyIconTag);
    }

    displayTotalBetWithBigNumberSymbol();
    // Needs the header and its label, so it comes after both are built, and picks their look for
    // the bet the player enters with.
    processJackpotEligiblity();
    // Goes by the currency set for the theme, and runs after the call above so that the header
    // ends up hidden whatever look it was given.
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2) {
        Tools::hideJackpotbar(m_pJackpotHeaderButton, m_pJackpotHeader);
    }
    initSpineCharacter();
}

// ---- what the screen calls of the rest of the machine -------------------------------------------------------

void MatchAnyMachine::onSpin(Ref*) {
    // The sound belongs to the press: auto-spin calls simulateSpin directly and starts without it.
    getSharedSoundHelper()->playStageEffect("spin_start.mp3", g_sCurrentTheme);
    simulateSpin();
}

void MatchAnyMachine::onAutoSpin(Ref*) {
    // Flipped first, because both the switch of the buttons and the test at the end work with the
    // new state.
    m_bAutoSpin = !m_bAutoSpin;
    // The cover's handler is stopAutoSpin rather than this toggle, so a late press on it cannot
    // turn auto-spin on again.
    GridMachineScreen::switchAutoSpin(this, m_bAutoSpin, kAutoSpinStopCoverTag, kAutoSpinStopCoverZOrder, m_pSpinButton,
                                      m_pAutoSpinToggle, [this](Ref*) { stopAutoSpin(); });
    // Turned on in the middle of a spin, it starts no second one on top. Turned off, it leaves the
    // running spin to finish.
    if (m_bAutoSpin && !m_bSpinInProgress) simulateSpin();
}

void MatchAnyMachine::stopAutoSpin() {
    // onAutoSpin flips the state, so without this test a stop while auto-spin is off would start
    // it.
    if (m_bAutoSpin) onAutoSpin(nullptr);
}

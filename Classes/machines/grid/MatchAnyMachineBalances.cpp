/*
 * Keeps the machine's shown money in step with the shared balances and jackpot. initBalances
 * copies the globals into the shown values and starts a half-second jackpot tick; from then on the
 * per-frame update moves the shown balance towards the real one and refreshes the bet colours and
 * the stake. A label's text is set before its scale is chosen. The stake's big-number sign is
 * found by tag on the label's parent, and a remembered label, amount and text let later frames
 * skip the rebuild. switchTouch changes the buttons and the shine on the buy buttons together.
 */
#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineBets.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/MenuItemSprite.h"
#include "menus/MenuItemToggle.h"
#include "platform/KeyValueStore.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string amountText(double amount) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
}

// A null button, or one that is not a MenuItemSprite, gives null, so callers need to test only the
// result.
Node* normalImageOf(MenuItem* button) {
    auto* item = dynamic_cast<MenuItemSprite*>(button);
    return item ? item->getNormalImage() : nullptr;
}

// A stake shown in thousands, millions or billions: its value, its sign's picture and how far beside the label
// the sign sits; false below 100,000.
bool bigNumberOf(double amount, double& value, const char*& picture, float& factor) {
    // The largest limit is tested first, since a billion also passes the two tests below it.
    // 250,000 becomes 250 with "thousand", and 1,500,000 becomes 1.5 with "million".
    if (amount >= 1000000000.0) {
        value = amount / 1000000000.0;
        picture = "billion";
        factor = 0.8f;
    } else if (amount >= 1000000.0) {
        value = amount / 1000000.0;
        picture = "million";
        factor = 0.8f;
    } else if (amount >= 100000.0) {
        value = amount / 1000.0;
        picture = "thousand";
        factor = 0.85f;
    } else {
        // The three outputs keep whatever the caller put in them, so they may be read only after a
        // true result.
        return false;
    }
    return true;
}

}  // namespace

void MatchAnyMachine::initBalances() {
    // Shown values start equal to the real ones, so opening the machine plays no count-up.
    m_dDisplayedBalance = g_rMyBalance;
    m_lShownGems = g_rMyGems;
    m_lShownBlackDiamonds = g_rMyBlackDiamonds;
    m_dJackpotInterval = static_cast<double>(AppSettings::getJackpotInterval());
    m_dJackpotResetValue = static_cast<double>(AppSettings::getJackpotInit());
    // This uses whatever m_dTotalBet holds at this moment; onBetSet takes the factor afresh.
    m_dJackpotFactor = getJackpotFactor();
    m_bTouchEnabled = true;
    schedule(schedule_selector(MatchAnyMachine::updateJackpot), 0.5f);
}

void MatchAnyMachine::update(float) {
    updateBalanceDisplay();
    updateGemsDisplay();
    updateButtonsBetState();
    updateBlackDiamondDisplay();
    checkPromos();
}

void MatchAnyMachine::updateBalanceDisplay() {
    // A balance that has not moved skips the text and scale work; otherwise each frame asks for
    // just the next value to show.
    if (m_dDisplayedBalance != g_rMyBalance) {
        m_dDisplayedBalance = GridMachineBets::nextDisplayedBalance(m_dDisplayedBalance, g_rMyBalance, true);
        if (LabelBMFont* label = m_pLblBalance) label->setString(amountText(m_dDisplayedBalance));
        scaleLabelBalance();
    }
    const bool red = GridMachineBets::isBetUnaffordable(m_nBetCurrency, m_dBet, m_dTotalBet);
    GridMachineBets::colourBetLabel(m_pLblBet, red);
    // In gems the stake stands on the bet label, so the total-bet label is left uncoloured.
    if (m_nBetCurrency != CURRENCY_GEMS) GridMachineBets::colourBetLabel(m_pLblTotalBet, red);
    displayTotalBetWithBigNumberSymbol();
}

void MatchAnyMachine::dispBlackDiamondLabel() {
    LabelBMFont* label = m_pLblBlackDiamonds;
    if (!label) return;
    label->setString(
        ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(m_lShownBlackDiamonds));
    GridMachineBets::fitLabel(label, m_pTopBar, 0.055f, 0.45f, false);
}

void MatchAnyMachine::resetRoundWinAmount() {
    m_dCurrentWin = 0.0;
    refreshWinLabel();
}

double MatchAnyMachine::shownRoundWin() const {
    return m_dCurrentWin;
}

// The flag only separates black diamonds from the rest: a gem bet passes false, just as a coin bet
// does.
bool MatchAnyMachine::creditInBetCurrency(double amount, Wallet::Credit& credit) const {
    return Wallet::winCredit(amount, m_nBetCurrency == CURRENCY_BLACK_DIAMONDS, credit);
}

// With 500 in m_dCurrentWin, 200 in m_dSideExperiencePaid and 100 in an open bonus popup, 400 is
// owed. The floor at zero keeps a paid part larger than the win from turning into a debt.
double MatchAnyMachine::roundWinOwed() const {
    return std::max(0.0, m_dCurrentWin - m_dSideExperiencePaid + m_dBonusWinShown);
}

// Unlike roundWinOwed, this leaves out the bonus still in its popup and may go below zero.
double MatchAnyMachine::roundWinAsItStands() const {
    return m_dCurrentWin - m_dSideExperiencePaid;
}

bool MatchAnyMachine::roundPaysBlackDiamonds() const {
    return m_nBetCurrency == 2;
}

void MatchAnyMachine::switchTouch(bool enabled) {
    m_bTouchEnabled = enabled;
    setTouchEnabled(enabled);
    MenuItem* buttons[] = {
        m_pMenuButton,     m_pSpinButton,          m_pBetMinusButton,          m_pMaxBetButton,
        m_pBetPlusButton,  m_pInfoButton,          m_pCoinStoreButton,         m_pGemStoreButton,
        m_pGemHotArea,     m_pBlackDiamondHotArea, m_pBlackDiamondStoreButton, m_pDoubleOrNothingButton,
        m_pAutoSpinToggle, m_pJackpotHeaderButton};
    for (MenuItem* button : buttons) {
        // Buttons that were not created stay null and are passed over.
        if (button) button->setEnabled(enabled);
    }
    // The balance itself opens no store here: its hot area stays off either way.
    if (m_pCoinHotArea) m_pCoinHotArea->setEnabled(false);
    // This has to follow the loop, which would otherwise overwrite the state it gives the bet
    // buttons.
    updateButtonsBetState();
    if (enabled) {
        highlightBuyButtons();
    } else {
        stopHighlightAroundbuyButtons();
    }
    Dictionary* info = Dictionary::create();
    info->setObject(Bool::create(enabled), "state");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_SET_BTN_STATES", info);
}

void MatchAnyMachine::highlightBuyButtons() {
    Node* coins = normalImageOf(m_pCoinStoreButton);
    Node* gems = normalImageOf(m_pGemStoreButton);
    Node* diamonds = normalImageOf(m_pBlackDiamondStoreButton);
    // One highlight on any of the three images counts as all of them being lit, so repeated calls
    // do not stack shines.
    if ((coins && coins->getChildByTag(kBuyButtonHighlightTag)) ||
        (gems && gems->getChildByTag(kBuyButtonHighlightTag)) ||
        (diamonds && diamonds->getChildByTag(kBlackDiamondBuyButtonHighlightTag))) {
        return;
    }
    // The frames are loaded once and kept for later calls. The retain is needed because the
    // Animate that owns them is temporary; it has to be balanced by a release.
    if (!m_pBuyButtonShine) {
        if (Animate* shine = Tools::getAnimationForImage(kBuyButtonShine, "", kBuyButtonShineFrames, 1.0f, true)) {
            m_pBuyButtonShine = shine->getAnimation();
            if (m_pBuyButtonShine) m_pBuyButtonShine->retain();
        }
    }
    Animation* frames = m_pBuyButtonShine;
    const auto glow = [frames](Node* image, int tag) {
        auto* picture = dynamic_cast<Sprite*>(image);
        if (!picture) return;
        Sprite* shine = Sprite::createWithTexture(picture->getTexture());
        if (!shine) return;
        const Size size = picture->getContentSize();
        shine->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        shine->setTag(tag);
        picture->addChild(shine, 1);
        // The frames are shared, but each shine gets its own Animate, because a running action
        // belongs to a single target.
        Animate* animation = frames ? Animate::create(frames) : nullptr;
        // Without frames the still child remains, and its tag makes later calls treat the button
        // as lit.
        if (!animation) return;
        // The shine plays once, rests five seconds and starts again until the child is removed.
        shine->runAction(RepeatForever::create(Sequence::create(animation, DelayTime::create(5.f), nullptr)));
    };
    glow(coins, kBuyButtonHighlightTag);
    glow(gems, kBuyButtonHighlightTag);
    glow(diamonds, kBlackDiamondBuyButtonHighlightTag);
}

// Missing buttons, images or highlights are skipped, so it may be called when nothing is lit.
void MatchAnyMachine::stopHighlightAroundbuyButtons() {
    const auto drop = [](Node* image, int tag) {
        if (!image) return;
        if (Node* shine = image->getChildByTag(tag)) shine->removeFromParentAndCleanup(true);
    };
    drop(normalImageOf(m_pCoinStoreButton), kBuyButtonHighlightTag);
    drop(normalImageOf(m_pGemStoreButton), kBuyButtonHighlightTag);
    drop(normalImageOf(m_pBlackDiamondStoreButton), kBlackDiamondBuyButtonHighlightTag);
}

void MatchAnyMachine::scaleLabelBalance() {
    GridMachineBets::fitLabel(m_pLblBalance, m_pTopBar, 0.083f, 0.41f, true);
}

void MatchAnyMachine::scaleLabelGems() {
    // Whole counts: "at most 99" is "below 100".
    if (m_pLblGems) {
        m_pLblGems->setScale(GridMachineBets::scaleByValue(
            static_cast<double>(m_lShownGems),
            {{100, 1.1f}, {1000, 1.f}, {10000, 0.95f}, {100000, 0.9f}, {1000000, 0.77f}}, 0.7f));
    }
}

void MatchAnyMachine::scaleLabelLevel() {
    if (m_pLblLevel) {
        m_pLblLevel->setScale(GridMachineBets::scaleByValue(
            g_nLevel, {{100, 1.13f}, {1000, 0.85f}, {10000, 0.7f}, {100000, 0.55f}}, 0.43f));
    }
}

void MatchAnyMachine::scaleBetLabel() {
    GridMachineBets::fitLabel(m_pLblBet, m_pBottomBar, 0.08f, 0.35f, true);
}

void MatchAnyMachine::scaleTotalBetLabel() {
    if (!m_pLblTotalBet || !m_pBetPlusButton || !m_pBetMinusButton) return;
    // The room is the space between the facing edges of the two buttons. With plus at x 500, minus
    // at x 300 and both 60 wide, it is 470 - 330 = 140.
    const float gap = (m_pBetPlusButton->getPositionX() - m_pBetPlusButton->getContentSize().width / 2.f) -
                      (m_pBetMinusButton->getPositionX() + m_pBetMinusButton->getContentSize().width / 2.f);
    m_pLblTotalBet->setScale(Tools::getLabelScaleByContainerMaxWidth(gap, m_pLblTotalBet, false));
}

void MatchAnyMachine::scaleLabelWin() {
    if (!m_pWinLabel) return;
    // A bar 800 wide leaves the win label 120; without a bar the fixed maximum applies.
    const float room = m_pBottomBar ? m_pBottomBar->getContentSize().width * 0.15f : kWinLabelMaxWidth;
    m_pWinLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(room, m_pWinLabel, false));
}

void MatchAnyMachine::scaleLabelJackpot() {
    if (!m_pLblJackpot) return;
    // The scale follows the amount on the label, not the bare pool: a factor of 0.5 on a pool of
    // 4,000,000 is judged as 2,000,000.
    m_pLblJackpot->setScale(GridMachineBets::scaleByValue(m_dJackpotFactor * g_rJackpot,
                                                          {{1e6, 1.3f}, {1e7, 1.2f}, {1e8, 1.1f}, {1e9, 1.f}}, 0.9f));
}

// More than a getter: it works the factor out from the total bet and stores it, so the jackpot
// label, its scale and the logged win, which read the member, follow the bet.
double MatchAnyMachine::getJackpotFactor() {
    m_dJackpotFactor = GridMachineBets::jackpotFactor(m_dTotalBet);
    return m_dJackpotFactor;
}

void MatchAnyMachine::updateJackpot(float) {
    // In double: past 2^24 a float would stop the jackpot growing by its interval of 1.
    g_rJackpot += m_dJackpotInterval;
    if (m_pLblJackpot) m_pLblJackpot->setString(amountText(m_dJackpotFactor * g_rJackpot));
    scaleLabelJackpot();
}

void MatchAnyMachine::onJackpotWon() {
    // The tick is stopped and started again around the reset, so the new pool first grows a full
    // half second later. The label shows the reset value from that tick on.
    unschedule(schedule_selector(MatchAnyMachine::updateJackpot));
    // The win has to be logged before the next line, which overwrites the pool it is computed
    // from.
    SmartLogger::log("actual jackpot win : %1.0f", m_dJackpotFactor * g_rJackpot);
    g_rJackpot = m_dJackpotResetValue;
    AppSettings::setJackpot(static_cast<float>(g_rJackpot));
    schedule(schedule_selector(MatchAnyMachine::updateJackpot), 0.5f);
}

void MatchAnyMachine::displayTotalBetWithBigNumberSymbol() {
    const bool gems = m_nBetCurrency == CURRENCY_GEMS;
    LabelBMFont* label = gems ? m_pLblBet : m_pLblTotalBet;
    if (!label) return;
    const double amount = gems ? m_dBet : m_dTotalBet;
    const bool vip = AppSettings::isVipLoungeTheme(g_sCurrentTheme);
    if (m_pBottomBar && m_pBetPlusButton) {
        const Size bar = m_pBottomBar->getContentSize();
        const float p = m_pBetPlusButton->getContentSize().width;
        const bool large = amount >= 100000.0;
        // The offset from the bar's centre is counted in plus-button widths. Outside the VIP
        // theme, with a bar 1000 wide and a button 50 wide, a small stake sits at 500 - 3.87 * 50
        // = 306.5 and a large one at 295, further left to make room for the sign.
        const float k = vip ? (large ? -6.15f : -5.8f) : (large ? -4.1f : -3.87f);
        label->setPosition(Vec2(bar.width / 2.f + k * p, bar.height * (vip ? 0.3f : 0.29f)));
    }
    Node* parent = label->getParent();
    // Asked every frame: a stake already shown on a label nobody has rewritten keeps its text and its sign
    // (rebuilding the sign every frame cost a fifth of a frame while a board falls in).
    if (m_pBigNumberShownLabel == label && m_dBigNumberShownAmount == amount &&
        label->getString() == m_sBigNumberShownText &&
        (!m_bBigNumberSignShown || (parent && parent->getChildByTag(kBigNumberSymbolTag)))) {
        return;
    }
    // Call it after setString, because it records the text read back from the label.
    const auto shown = [this, label, amount](bool sign) {
        m_pBigNumberShownLabel = label;
        m_dBigNumberShownAmount = amount;
        m_sBigNumberShownText = label->getString();
        m_bBigNumberSignShown = sign;
    };
    if (parent) {
        // The old sign goes whatever the new amount is: a stake falling from 100,000 to 90,000
        // needs none, and one that changes unit needs another picture.
        if (Node* old = parent->getChildByTag(kBigNumberSymbolTag)) old->removeFromParentAndCleanup(true);
    }
    double value = 0.0;
    const char* picture = nullptr;
    float factor = 0.f;
    if (!bigNumberOf(amount, value, picture, factor)) {
        label->setString(amountText(amount));
        shown(false);
        return;
    }
    label->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringBy(value, 2));
    // This replaces the scale that scaleTotalBetLabel or scaleBetLabel chose for the longer, full
    // amount.
    label->setScale(1.25f);
    // Recorded as signless first, so a missing parent or picture is not tried again every frame;
    // the last line corrects the record once the sign is up.
    shown(false);
    if (!parent) return;
    Sprite* sign = Sprite::create(
        Tools::imageNameForUniAssetSizeName(std::string("Others/GenericUI/total_bet_big_number_symbol_") + picture));
    if (!sign) return;
    const Size size = sign->getContentSize();
    // The sign's centre lies past the label's right half. A label at x 300, 80 wide, with a
    // "thousand" sign 40 wide puts it at 300 + 40 + 0.85 * 40 = 374.
    sign->setPosition(Vec2(label->getPositionX() + label->getContentSize().width / 2.f + factor * size.width,
                           label->getPositionY() + (vip ? 0.f : 0.05f * size.height)));
    parent->addChild(sign, 10, kBigNumberSymbolTag);
    shown(true);
}

void MatchAnyMachine::displayTotalBetBigNumberSymbolPopup() {
    const double amount = m_nBetCurrency == CURRENCY_GEMS ? m_dBet : m_dTotalBet;
    double value = 0.0;
    const char* picture = nullptr;
    float factor = 0.f;
    if (!m_pBottomBar || !bigNumberOf(amount, value, picture, factor)) return;
    Sprite* popup = Sprite::create(Tools::imageNameForUniAssetSizeName(
        std::string("Others/GenericUI/total_bet_big_number_symbol_popup_") + picture));
    if (!popup) return;
    const Size bar = m_pBottomBar->getContentSize();
    const Size size = popup->getContentSize();
    popup->setPosition(Vec2(bar.width / 2.f - 1.72f * size.width, 0.85f * bar.height));
    // A popup still running from an earlier bet change is removed first, so two never overlap.
    if (Node* old = m_pBottomBar->getChildByTag(kBigNumberPopupTag)) old->removeFromParentAndCleanup(true);
    m_pBottomBar->addChild(popup, -1, kBigNumberPopupTag);
    // For a popup 100 high it rises 65.3, drops back 5.3 and rests 60 above its start, then fades
    // and removes itself after 3.2 seconds in all.
    popup->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0.f, 0.653f * size.height)),
                                      EaseIn::create(MoveBy::create(0.2f, Vec2(0.f, -0.053f * size.height)), 2.f),
                                      DelayTime::create(1.5f), FadeOut::create(1.f), RemoveSelf::create(), nullptr));
}

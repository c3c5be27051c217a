/*
 * Moves the stake through the bet table and passes each change on. initBets chooses the opening
 * index and listens for the plus and minus events; the buttons then move m_nBetIndex within its
 * limits, and updateBetLabel turns it into amounts and text. finishBetStep saves the bet and posts
 * the event, which comes back to onBetChanged for the big-number popup. Code that changes the
 * index must call setCurrentBetFromBetIndexArray before reading m_dBet or m_dTotalBet.
 */
#include <cstdio>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineBets.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The bracket of a stake for the big-number popup: 0 below 100,000, then thousands, millions, billions.
int bigNumberBracket(double amount) {
    // These limits have to match bigNumberOf, which picks the popup's picture; otherwise a popup
    // could be asked for at an amount that has none.
    if (amount >= 1000000000.0) return 3;
    if (amount >= 1000000.0) return 2;
    if (amount >= 100000.0) return 1;
    return 0;
}

}  // namespace

void MatchAnyMachine::initBets() {
    m_nLineCount = kLineCount;
    calculateMaxBetIndex();
    const int stored = GridMachineBets::indexOfBet(m_nBetCurrency, AppSettings::getBetOfCurrency(m_nBetCurrency));
    const int bottom = getMinBetIndexAllowed();
    const int top = getMaxBetIndexAllowed();
    // A stored bet off the table (an older version's, a hand-edited store) starts at the lowest bet.
    m_nBetIndex = stored < 0 ? bottom : stored;
    // The lower limit is applied last, so it wins if the two ever cross. With limits 2 and 8, a
    // stored index of 11 becomes 8 and 0 becomes 2.
    if (m_nBetIndex > top) m_nBetIndex = top;
    if (m_nBetIndex < bottom) m_nBetIndex = bottom;
    setCurrentBetFromBetIndexArray();
    m_dPreviousBetAmount = m_dTotalBet;
    NotificationCenter* centre = NotificationCenter::getInstance();
    // Both events share one handler, and the machine's own posts from finishBetStep and onMaxBet
    // reach it too.
    centre->addObserver(this, notification_selector(MatchAnyMachine::onBetChanged), kBetPlusEvent);
    centre->addObserver(this, notification_selector(MatchAnyMachine::onBetChanged), kBetMinusEvent);
}

int MatchAnyMachine::coinMinBetIndex() const {
    return Tools::getMinBetIndexFromServer(m_nBetCurrency);
}

void MatchAnyMachine::onBetSet() {
    m_dJackpotFactor = getJackpotFactor();
}

void MatchAnyMachine::updateBetLabel() {
    // The amounts are refreshed from the index first, so callers need only change m_nBetIndex.
    setCurrentBetFromBetIndexArray();
    ResourceManager* text = ResourceManager::sharedResourceManager();
    if (m_pLblBet) m_pLblBet->setString(text->returnDoubleThousandCommaStringNoPoint(m_dBet));
    if (m_pLblTotalBet) m_pLblTotalBet->setString(text->returnDoubleThousandCommaStringNoPoint(m_dTotalBet));
    scaleBetLabel();
    scaleTotalBetLabel();
}

void MatchAnyMachine::onBetPlus(Ref*) {
    m_nBetIndex = GridMachineBets::raisedIndex(m_nBetIndex, getMaxBetIndexAllowed());
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonIncreaseEffect();
    finishBetStep(kBetPlusEvent);
}

void MatchAnyMachine::onBetMinus(Ref*) {
    m_nBetIndex = GridMachineBets::loweredIndex(m_nBetIndex, getMinBetIndexAllowed());
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonDecreaseEffect();
    finishBetStep(kBetMinusEvent);
}

void MatchAnyMachine::finishBetStep(const char* event) {
    // This has to come first: the report, the saved bet and the event below all read the amounts
    // it sets.
    updateBetLabel();
    updateJackpot();
    char text[64];
    std::snprintf(text, sizeof text, "Bet changed to %.1f", m_dBet);
    AnalyticX::reportQXEvent(text);
    // Stored per currency, and read back by initBets as the opening bet.
    AppSettings::setBetOfCurrency(m_nBetCurrency, m_dBet);
    if (!g_isInTournament && !AppSettings::isVIPLounge(g_sCurrentTheme)) animateLinesMessage();
    processJackpotEligiblity();
    // Posted last, so observers find the labels updated and the bet saved.
    NotificationCenter::getInstance()->postNotification(
        event, GridMachineBets::betChangeInfo(isBetWithGems(), m_nBetCurrency == CURRENCY_BLACK_DIAMONDS, m_dBet,
                                              m_dTotalBet));
}

void MatchAnyMachine::onMaxBet(Ref*) {
    // The report is built before the index moves, so "original_bet" is the stake before the press.
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(currencyName(m_nBetCurrency)), "bet_currency_type");
    parameters->setObject(Double::create(getBetInCoins()), "original_bet");
    AnalyticX::reportQXEvent("MAXBET_PRESS", "parameters", parameters);
    calculateMaxBetIndex();
    if (m_nBetIndex != getMaxBetIndexAllowed()) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonMaxBetEffect();
    }
    // The highest bet the wallet pays, down to the lowest bet when it pays none.
    const int bottom = getMinBetIndexAllowed();
    // The loop has no condition and ends by its two breaks. If the top bets cost 1,000, 500 and
    // 200 and the balance is 300, it stops at 200. Each turn must recompute the amounts before the
    // price is compared.
    for (int i = getMaxBetIndexAllowed();; --i) {
        m_nBetIndex = i;
        setCurrentBetFromBetIndexArray();
        updateBetLabel();
        if (getBalanceByCurrency() >= static_cast<double>(getBetByCurrency())) break;
        // Without this stop, a wallet too small for any bet would drive the index below the table.
        if (m_nBetIndex <= bottom) break;
    }
    updateButtonsBetState();
    // Max bet reuses the plus event, so onBetChanged checks for a popup here as well.
    NotificationCenter::getInstance()->postNotification(
        kBetPlusEvent, GridMachineBets::betChangeInfo(isBetWithGems(), false, m_dBet, m_dTotalBet, false));
    updateBetLabel();
    updateJackpot();
    processJackpotEligiblity();

    // The flourish: the button's frames, a shine and sparks on the total bet; one at a time. Its 58 frames are
    // decoded on the workers first: it plays the frame after.
    if (!m_pMaxBetButton || !m_pMaxBetButton->getParent() || getChildByTag(kMaxBetAnimationTag)) return;
    openScreenWhenDecoded(this, BaseStage::maxBetFlourishPictures(false), [this] { playMaxBetFlourish(); });
}

void MatchAnyMachine::playMaxBetFlourish() {
    Node* button = m_pMaxBetButton;
    // Checked again because decoding takes time: the button may have left the scene or another
    // flourish may have begun since the request.
    if (!button || !button->getParent() || getChildByTag(kMaxBetAnimationTag)) return;
    const std::string folder = "Others/GenericUI/maxBetAnimation/";
    if (Sprite* glow = Sprite::create(Tools::imageNameForUniAssetSizeName(folder + "generic_ui_btn_maxbet_1"))) {
        // The tag marks a flourish as running; the glow's removal at the end of its frames allows
        // the next one.
        glow->setTag(kMaxBetAnimationTag);
        glow->setPosition(button->getPosition());
        addChild(glow, button->getParent()->getZOrder() + 1);
        glow->runAction(
            Sequence::create(Tools::createFrameAnimation(folder + "generic_ui_btn_maxbet", 1, 36, 1.0f, true),
                             RemoveSelf::create(), nullptr));
    }
    Node* totalBet = m_pLblTotalBet;
    if (!totalBet || !totalBet->getParent()) return;
    if (Sprite* shine = Sprite::create(Tools::imageNameForUniAssetSizeName(folder + "generic_ui_bet_shine_1"))) {
        shine->setPosition(totalBet->getPosition());
        totalBet->getParent()->addChild(shine, totalBet->getZOrder() + 1);
        shine->runAction(
            Sequence::create(Tools::createFrameAnimation(folder + "generic_ui_bet_shine", 1, 22, 0.5f, false),
                             RemoveSelf::create(), nullptr));
    }
    if (ParticleSystemQuad* sparks = Tools::emitterForName("bet_label_sparks")) {
        sparks->setPosition(totalBet->getPosition());
        sparks->setAutoRemoveOnFinish(true);
        totalBet->getParent()->addChild(sparks, totalBet->getZOrder() + 1);
    }
}

void MatchAnyMachine::onBetChanged(Ref*) {
    const double amount = m_nBetCurrency == CURRENCY_GEMS ? m_dBet : m_dTotalBet;
    const int bracket = bigNumberBracket(amount);
    // The popup appears only on entering another bracket. 90,000 to 100,000 shows it, 200,000 to
    // 500,000 does not, and 1,000,000 down to 900,000 shows the "thousand" one. Dropping below
    // 100,000 shows nothing.
    if (bracket > 0 && bracket != bigNumberBracket(m_dPreviousBetAmount)) displayTotalBetBigNumberSymbolPopup();
    m_dPreviousBetAmount = amount;
}

bool MatchAnyMachine::isBetWithGems() {
    return m_nBetCurrency == CURRENCY_GEMS;
}

double MatchAnyMachine::getBalanceByCurrency() {
    return Wallet::balanceOf(m_nBetCurrency);
}

int64_t MatchAnyMachine::getBetByCurrency() {
    return GridMachineBets::betByCurrency(m_nBetCurrency, m_dBet, m_dTotalBet);
}

void MatchAnyMachine::addToTotalBetReport(double amount, int currency) {
    // Gem bets are converted to their coin worth so that the sum stays in one unit; other
    // currencies are added as they are.
    m_dTotalBetReport += currency == CURRENCY_GEMS ? amount * GridMachineBets::kGemCoinValue : amount;
}

void MatchAnyMachine::setCurrentBetCurrencyType(int currency) {
    g_eBetCurrencyType = currency;
}

// The match-any machine's pays outside the runs: the jackpot of four or more jackpot items, and the flying
// sack and flying diamond of some boards dealt without wins. Amounts are doubles from the draw to the wallet.

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "features/FlyingDiamond.h"
#include "features/JackpotWinLayer.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/FlyingSack.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/PopupEntrance.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// One chance in n; for n = 0 only a draw of 0 wins.
bool oneInOrZeroDraw(int n) {
    // Refused before the cast below, which would turn -1 into 4294967295 and leave a tiny chance
    // of winning.
    if (n < 0) return false;
    // Zero gets its own branch because a modulo by zero is not defined. For n = 100 one remainder
    // in a hundred wins, and n = 1 wins on each draw.
    return n == 0 ? RandomSource::next() == 0 : RandomSource::nextModulo(static_cast<uint32_t>(n)) == 0;
}

// 12.34 becomes "12.3". The text is copied into the returned string, so it does not depend on how
// long the String object lives.
std::string oneDecimal(double value) {
    return String::createWithFormat("%.1f", value)->getCString();
}

void reportFlyingObject(const char* event, const std::string& oddsId, double win, double bet, double totalBet,
                        bool withCurrency) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Double::create(win), "winAmount");
    parameters->setObject(Double::create(bet), "bet");
    parameters->setObject(Double::create(totalBet), "total_bet");
    // The caller asks for the currency entry only for the sack, so the diamond's event goes out
    // without it.
    if (withCurrency) parameters->setObject(String::create("coins"), "currencyType");
    AnalyticX::reportQXEvent(event, oddsId, "parameters", parameters);
}

}  // namespace

void MatchAnyMachine::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    if (!service) {
        // The member is untouched here, so a failed rebuild leaves the earlier service, if there
        // was one, in use.
        SmartLogger::log("MatchAnyMachine::initSymbolRatesService - the odds service cannot be built");
        return;
    }
    // createWithOddsType hands over one reference, kept until the machine goes.
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

// When the service could not be built there is no request, and the flying objects then stay away,
// since both of their checks begin with the service.
void MatchAnyMachine::loadSymbolRatesFromServer() {
    getGameOdds();
    // The service's request counts 35 lines, as the diagonal machine's does.
    if (m_pSymbolRatesService) m_pSymbolRatesService->tryLoadingOddsFromServer(m_dBet, m_nBetCurrency, 35);
}

// ---- jackpot --------------------------------------------------------------------------------------------------

bool MatchAnyMachine::isEligibleToWinJackpot() {
    // Index 7 is the lowest coin bet that qualifies; index 6 with coins does not. Gem and
    // black-diamond bets (currency 1 and 2) qualify at whatever index.
    return m_nBetIndex >= 7 || m_nBetCurrency != 0;
}

std::string MatchAnyMachine::jackpotHeaderPicture(bool eligible) {
    return Tools::imageNameForUniAssetSizeName(eligible ? "Others/GenericUI/generic_ui_header_jackpot"
                                                        : "Others/GenericUI/generic_ui_header_jackpot_mask");
}

// Picture and label are both set afresh from the current bet, so calling this again is harmless
// and is needed once the bet's index or currency has changed.
void MatchAnyMachine::processJackpotEligiblity() {
    const bool eligible = isEligibleToWinJackpot();
    if (m_pJackpotHeader) {
        const std::string name = jackpotHeaderPicture(eligible);
        // This sprite is made only to borrow its frame and is added to no parent. The header node
        // itself stays, with its position and the label lying on it.
        if (Sprite* look = Sprite::create(name)) {
            m_pJackpotHeader->setDisplayFrame(look->displayFrame());
        } else {
            SmartLogger::log("MatchAnyMachine::processJackpotEligiblity - no picture %s", name.c_str());
        }
    }
    // The label follows the bet even when the header's picture could not be loaded.
    if (m_pLblJackpot) m_pLblJackpot->setVisible(eligible);
}

// Exactly four jackpot items pay half of the jackpot, another count pays the whole. With a jackpot
// of 10000 and a factor of 2, four items give 2 * 5000 = 10000, and 20000 while scatter spins are
// left. The minimum of four is not tested here: the caller must have made sure of it.
double MatchAnyMachine::calculateJackpotWinAmount() {
    if (!isEligibleToWinJackpot()) return 0.0;
    const double share = getPlacedSpecialItems(MATCH_ITEM_JACKPOT) == 4 ? 0.5 : 1.0;
    const double win = m_dJackpotFactor * (g_rJackpot * share);
    return m_nScatterSpinsLeft > 0 ? win * 2.0 : win;
}

// The end of the spin waits for this screen. The win is booked before the screen exists, and the
// spin goes on from onJackpotWinLayerClosed, or from here if the screen cannot be built.
void MatchAnyMachine::showJackpotWinLayer() {
    if (m_pJackpotWinLayer) {
        SmartLogger::log("MatchAnyMachine::showJackpotWinLayer - a jackpot screen is already shown");
        return;
    }
    // Ends the half-second updates of the jackpot label that loadUI started.
    unschedule(schedule_selector(MatchAnyMachine::updateJackpot));
    // Computed once and then used for the report, the round's win and the screen, so the three
    // cannot disagree.
    const double amount = calculateJackpotWinAmount();
    Tools::logEvent("Got Jackpot");
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(oneDecimal(amount)), "winAmount");
    parameters->setObject(Integer::create(getPlacedSpecialItems(MATCH_ITEM_JACKPOT)), "jackpotSymbols");
    parameters->setObject(String::create("normal_jackpot"), "jackpotType");
    parameters->setObject(String::create(oneDecimal(m_dBet)), "betamount");
    parameters->setObject(String::create(oneDecimal(m_dTotalBet)), "totalBet");
    AnalyticX::reportQXEvent("JACKPOT_WIN", getCurrentOddsID(), "parameters", parameters);

    // Owed from the screen that shows it, with the round's win.
    addWinAmountToRoundwin(amount);
    // Has to follow the addition above, so that the jackpot is part of the round win that is owed.
    oweRoundWin();
    JackpotWinLayer* layer = JackpotWinLayer::create();
    if (!layer) {
        // The win is the player's all the same: the end of the spin goes on without the screen.
        SmartLogger::log("MatchAnyMachine::showJackpotWinLayer - the jackpot screen cannot be built");
        // The same three steps, in the same order, as at the close of the screen; a step added to
        // one place belongs in the other too.
        setCollectedSpecialItems(MATCH_ITEM_JACKPOT, 0);
        onJackpotWon();
        checkIfPreEndOfSpinEventShouldFire();
        return;
    }
    layer->setLabel(amount);
    layer->registerResponder(this, callfunc_selector(MatchAnyMachine::onJackpotWinLayerClosed));
    // The member marks the screen as shown: it stops a second one from opening and lets the close
    // handler tell a first close from a repeated one. It takes no reference of its own here.
    m_pJackpotWinLayer = layer;
    addChild(layer, kJackpotWinLayerZOrder, kJackpotWinLayerTag);
    PopupEntrance::run(layer);
}

void MatchAnyMachine::onJackpotWinLayerClosed() {
    // A second close would reset the jackpot and run the end of the spin again.
    if (!m_pJackpotWinLayer) {
        SmartLogger::log("MatchAnyMachine::onJackpotWinLayerClosed - no jackpot screen is shown");
        return;
    }
    JackpotWinLayer* layer = m_pJackpotWinLayer;
    // Cleared before the calls below, so that a close arriving in the middle of them is turned
    // away by the test above.
    m_pJackpotWinLayer = nullptr;
    setCollectedSpecialItems(MATCH_ITEM_JACKPOT, 0);
    onJackpotWon();
    // The screen may still be running its own close: it outlives this frame.
    layer->retain();
    layer->removeFromParentAndCleanup(true);
    // Balances the retain, but only when the pool is drained and not at once.
    layer->autorelease();
    // Comes last, when the screen is gone and the items are reset, because it lets the held end of
    // the spin go on.
    checkIfPreEndOfSpinEventShouldFire();
}

// ---- flying objects -------------------------------------------------------------------------------------------

bool MatchAnyMachine::shouldDisplayFlyingSack() {
    // The tests run before the random draw, so a board that is refused anyway uses up no random
    // number here.
    if (!m_pSymbolRatesService || !AppSettings::isClassicEventsSupported(g_sCurrentTheme)) return false;
    if (m_nScatterSpinsLeft >= 1) return false;
    // With the last sack at spin 100 and a wait of 20, spin 119 is still refused and spin 120 is
    // the first that may draw.
    if (g_nSpinCount - g_nSpinsCountOnFlyingSack < m_pSymbolRatesService->returnSpinsWithoutFlyingSack()) return false;
    return oneInOrZeroDraw(m_pSymbolRatesService->returnFlyingSackProbability());
}

// The same tests as for the sack, but with the diamond's own spin mark, wait and chance, so a
// recent sack does not hold a diamond back.
bool MatchAnyMachine::shouldDisplayFlyingDiamond() {
    if (!m_pSymbolRatesService || !AppSettings::isClassicEventsSupported(g_sCurrentTheme)) return false;
    if (m_nScatterSpinsLeft >= 1) return false;
    if (g_nSpinCount - g_nSpinsCountOnFlyingDiamond < m_pSymbolRatesService->returnSpinsWithoutFlyingDiamond())
        return false;
    return oneInOrZeroDraw(m_pSymbolRatesService->returnFlyingDiamondProbability());
}

void MatchAnyMachine::dispFlyingSackLayer() {
    showFlyingObject(true);
}

void MatchAnyMachine::dispFlyingDiamondLayer() {
    showFlyingObject(false);
}

void MatchAnyMachine::showFlyingObject(bool sack) {
    // One object at a time, of either kind: the two share the close and collect handlers, the
    // flags and the child tag.
    if (m_pFlyingSack || m_pFlyingDiamond) {
        SmartLogger::log("MatchAnyMachine::showFlyingObject - a flying object is already out");
        return;
    }
    // Without the odds service both ends of the range stay 1.
    int minWin = 1;
    int maxWin = 1;
    if (m_pSymbolRatesService) {
        minWin =
            sack ? m_pSymbolRatesService->returnFlyingSackMinWin() : m_pSymbolRatesService->returnFlyingDiamondMinWin();
        maxWin =
            sack ? m_pSymbolRatesService->returnFlyingSackMaxWin() : m_pSymbolRatesService->returnFlyingDiamondMaxWin();
    }
    // A total bet of 50 and a drawn factor of 3 make 150.
    const double win = m_dTotalBet * BaseStage::drawSurprisePrizeFactor(minWin, maxWin);
    ++m_nSessionFlyingObjects;
    // With nothing on screen to catch, the win joins the round at once. In visual mode it is paid
    // only if the object is caught.
    if (!m_bVisualMode) {
        addWinAmountToRoundwin(win);
        return;
    }
    const auto close = callfunc_selector(MatchAnyMachine::onFlyingObjectClose);
    const auto collect = callfuncND_selector(MatchAnyMachine::onFlyingObjectCollected);
    const Vec2 balance = getBalanceLabelGlobalPosition();
    Node* object = nullptr;
    if (sack) {
        m_pFlyingSack = FlyingSack::createWithResponder(this, close, collect, balance, false);
        if (m_pFlyingSack) m_pFlyingSack->setPotentialWin(win);
        object = m_pFlyingSack;
    } else {
        m_pFlyingDiamond = FlyingDiamond::createWithResponder(this, close, collect, balance, false);
        if (m_pFlyingDiamond) m_pFlyingDiamond->setPotentialWin(win);
        object = m_pFlyingDiamond;
    }
    // Leaving here keeps the showing flag and the spin marks as they were, so the failed object
    // starts no new waiting time.
    if (!object) {
        SmartLogger::log("MatchAnyMachine::showFlyingObject - the flying object cannot be built");
        return;
    }
    m_bFlyingObjectShowing = true;
    // Reset for each new object, because the flag of the last catch would block the payment for
    // this one.
    m_bFlyingObjectCaught = false;
    if (sack) {
        Tools::logEvent("got flying sack");
        // Starts the waiting time that shouldDisplayFlyingSack measures.
        g_nSpinsCountOnFlyingSack = g_nSpinCount;
    } else {
        SmartLogger::log("FlyingDiamond(got flying diamond)");
        g_nSpinsCountOnFlyingDiamond = g_nSpinCount;
    }
    // The object lays itself out with the screen's left edge at minus the left margin.
    object->setPositionX(Tools::getLeftMargin());
    addChild(object, kFlyingSackZOrder, kFlyingSackTag);
    reportFlyingObject(sack ? "FLYING_SACK" : "FLYING_DIAMOND", getCurrentOddsID(), win, m_dBet, m_dTotalBet, sack);
}

void MatchAnyMachine::onFlyingObjectClose() {
    Node* object = m_pFlyingSack ? static_cast<Node*>(m_pFlyingSack) : static_cast<Node*>(m_pFlyingDiamond);
    // A second close must not hand the spin over twice.
    if (!object && !m_bFlyingObjectShowing) {
        SmartLogger::log("MatchAnyMachine::onFlyingObjectClose - no flying object is out");
        return;
    }
    // Pointers and flag go before the object is removed, so that a second close finds nothing out
    // and stops at the test above.
    m_pFlyingSack = nullptr;
    m_pFlyingDiamond = nullptr;
    m_bFlyingObjectShowing = false;
    if (object) {
        // The object may still be running its own code after telling us: it outlives this frame.
        object->retain();
        object->removeFromParentAndCleanup(true);
        object->autorelease();
    }
    // A running spin carries on by itself; only an idle machine has to be told here that the next
    // action may come.
    if (m_bSpinInProgress) return;
    onNextSpinActionAvailable();
}

void MatchAnyMachine::onFlyingObjectCollected(Node* node, void* data) {
    (void)node;
    // One object pays once. The flag is tested as well as the pointers because a caught object
    // stays out until its close arrives.
    if ((!m_pFlyingSack && !m_pFlyingDiamond) || m_bFlyingObjectCaught) {
        SmartLogger::log("MatchAnyMachine::onFlyingObjectCollected - no flying object to catch");
        return;
    }
    // The cast checks nothing: the sender has to pass a String or null.
    const auto* text = static_cast<const String*>(data);
    char* end = nullptr;
    const double win = text ? std::strtod(text->getCString(), &end) : 0.0;
    // The null test comes first because the next one reads the text. "abc" moves the end pointer
    // nowhere and is refused, as are "nan", "inf" and "-5"; "12.5" passes.
    if (!text || end == text->getCString() || !std::isfinite(win) || win < 0.0) {
        SmartLogger::log("MatchAnyMachine::onFlyingObjectCollected - no win");
        return;
    }
    // Set only once the amount has passed the tests, so a call without a usable win leaves the
    // object still to be caught.
    m_bFlyingObjectCaught = true;
    // Black diamonds are held in whole numbers, so nothing is added when no whole count can be had
    // from the win. Coin and gem bets are both paid into the balance.
    if (m_nBetCurrency == 2) {
        int64_t count = 0;
        if (Wallet::wholeCountOf(win, count)) addToBlackDiamondsAndSave(count);
    } else {
        addToBalanceAndSave(win);
    }
    SmartLogger::log("User caught a flying object and collected %lf coins", win);
    playAnimationOnHugeWin();
    m_dFlyingObjectWin = win;
}

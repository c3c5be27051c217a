// BaseStage: the win celebrations (big, mega and Vellora win layers, the jackpot layer) and the hand-back to
// won free spins when the last of them closes.
//
// One win layer at a time: m_fBigWin covers the span from the layer's display to its removal and refuses a
// second layer. Every layer, when it closes, calls its removal here and then setM_fBigWin(false), which lets
// the end of the spin run once nothing else holds it.

#include <cstdint>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "data/Values.h"
#include "renderer/ScreenOpening.h"
#include "social/Appirater.h"
#include "stage/BaseStage.h"
#include "stage/BigWinLayer.h"
#include "stage/MegaWinLayer.h"
#include "stage/RotatingEventsService.h"
#include "stage/StageHooks.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/WinInfo.h"
#include "tools/AnalyticX.h"
#include "tools/PopupEntrance.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Turns a win amount into one of three layers, chosen by how many line bets the win is worth, and
// undoes the display when that layer closes. dispBigWinLayer is the way in and may put the display
// off; showWinLayer picks the tier, and the three removal methods share one routine. The jackpot
// runs beside them with its own layer pointer and pending flag. Showing a layer turns touch and
// buttons off and its removal turns them on again, so a display relies on its matching removal.
// Both kinds of removal can start won free spins that still wait to be shown.
constexpr int kWinLayerZOrder = 21;

// The name travels twice, as the notification's own name and under "notificationName" in its
// object, so an observer of several names can tell them apart by the object alone.
void postNamed(const char* name) {
    Dictionary* info = Dictionary::create();
    info->setObject(String::create(name), "notificationName");
    NotificationCenter::getInstance()->postNotification(name, info);
}

}  // namespace

void BaseStage::dispBigWinLayer(double win) {
    if (m_fBigWin) return;
    // Only a win in the very frame stored in m_nLevelUpFrame takes the deferred path. With 5000
    // stored, a win in frame 5000 waits and one in frame 5001 is shown at once.
    if (m_nLevelUpFrame != Director::getInstance()->getTotalFrames()) {
        showWinLayer(win);
        return;
    }
    // Held as the layer would hold it: no second layer, no spin, no press meanwhile.
    m_fBigWin = true;
    setBtnEnabled(false);
    setTouchEnabled(false);
    openScreenWhenDecoded(this, {}, [this, win] {
        // The flag has to fall before showWinLayer runs: dispMegaWinLayer and dispVelloraWinLayer
        // return at once while it is set, and the win would never be shown.
        m_fBigWin = false;
        showWinLayer(win);
    });
}

void BaseStage::showWinLayer(double win) {
    if (isScatterSoundPlaying()) {
        m_nScatterMusicState = 2;
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(0.4f, this, false);
    }
    Dictionary* parameters = Dictionary::create();
    // The win and the total bet are each stored under two keys, and the same dictionary goes with
    // the event of whichever tier is chosen.
    parameters->setObject(Double::create(win), "win_amount");
    parameters->setObject(Double::create(win), "winamount");
    parameters->setObject(Double::create(m_dBet), "bet");
    parameters->setObject(Double::create(m_dTotalBet), "totalBet");
    parameters->setObject(Double::create(m_dTotalBet), "total_bet");
    setBtnEnabled(false);
    const std::string oddsId = getCurrentOddsID();
    // The limits are multiples of the line bet. With a factor of 1 and a line bet of 50, a win of
    // 40000 (800 line bets) is Vellora, 20000 (400) is mega and 19999 is big; a factor of 0.5
    // halves both limits. A win exactly on a limit belongs to the higher tier.
    const double velloraFrom = 800.0 * m_fBigWinFactor;
    const double megaFrom = 400.0 * m_fBigWinFactor;
    const double lineBet = getLineBetInCurrentCurrency();
    // The higher tier is tested first, since its wins would pass the mega test too. A line bet of
    // zero is kept out of the division and ends as a big win.
    if (lineBet > 0.0 && win / lineBet >= velloraFrom) {
        dispVelloraWinLayer(win);
        AnalyticX::reportQXEvent("VELLORA_WIN", oddsId, "parameters", parameters);
        return;
    }
    const double lineBetAgain = getLineBetInCurrentCurrency();
    if (lineBetAgain > 0.0 && win / lineBetAgain >= megaFrom) {
        dispMegaWinLayer(win);
        Tools::logEvent("got Mega Win");
        AnalyticX::reportQXEvent("MEGA_WIN", oddsId, "parameters", parameters);
        return;
    }
    SmartLogger::log("User Won Big Win of %.2f coins", win);
    SmartLogger::log("[ User level: %d - Balance: %.2f - Gems: %d - Black Diamonds: %lld]", g_nLevel, g_rMyBalance,
                     static_cast<int>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds));
    AnalyticX::reportQXEvent("BIG_WIN", oddsId, "parameters", parameters);
    BigWinLayer* layer = BigWinLayer::create();
    // Without a layer no removal will follow, so the pending flag is dropped and the buttons
    // turned off above come back here.
    if (!layer) {
        SmartLogger::log("BaseStage::dispBigWinLayer - no big-win layer");
        m_bBigWinPending = false;
        setBtnEnabled(true);
        return;
    }
    m_pBigWinLayer = layer;
    layer->m_dTargetAmount = win;
    layer->startAction();
    layer->setPositionX(Tools::getLeftMargin());
    addChild(layer, kWinLayerZOrder);
    PopupEntrance::run(layer);
    setTouchEnabled(false);
    setBtnEnabled(false);
    // The shown flag rises before the pending flag falls, so there is no step between them at
    // which both are clear.
    m_fBigWin = true;
    m_bBigWinPending = false;
    // Posted last, so observers find the layer attached and both flags settled.
    postNamed("BASESTAGE_BIG_WIN_EVENT");
}

// showWinLayer calls this with the buttons already off and reports the analytics event itself;
// here only the layer, the flags and the notification are handled.
void BaseStage::dispMegaWinLayer(double win) {
    if (m_fBigWin) return;
    SmartLogger::log("ser Won Mega Win of %.2f coins", win);
    MegaWinLayer* layer = MegaWinLayer::create();
    if (!layer) return;
    m_pMegaWinLayer = layer;
    layer->setTargetAmount(win);
    layer->startAction();
    layer->setPositionX(Tools::getLeftMargin());
    addChild(layer, kWinLayerZOrder);
    setTouchEnabled(false);
    setBtnEnabled(false);
    m_fBigWin = true;
    m_bBigWinPending = false;
    postNamed("BASESTAGE_MEGA_WIN_EVENT");
}

void BaseStage::dispVelloraWinLayer(double win) {
    if (m_fBigWin) return;
    SmartLogger::log("User Won Vellora Win of %.2f coins", win);
    // The hook gets the amount at creation because it returns a plain Node, on which no target
    // could be set afterwards.
    Node* layer = StageHooks::get().createVelloraWinLayer(win);
    if (!layer) return;
    m_pVelloraWinLayer = layer;
    addChild(layer, kWinLayerZOrder);
    setTouchEnabled(false);
    setBtnEnabled(false);
    m_fBigWin = true;
    m_bBigWinPending = false;
    postNamed("BASESTAGE_VELLORA_WIN_EVENT");
}

namespace {

// The values index kEnd and kPlacement below, so their order must match: MEGA is 1 and picks
// "BASESTAGE_MEGA_WIN_EVENT_END" and "mega_win". A new tier needs an entry in both tables.
enum class WinTier { BIG, MEGA, VELLORA };

}  // namespace

// The removal steps shared by the three win layers (in their order): the end notification, the balance
// hold, the rating count, the layer, the flag (big and mega only), the controls, the offers and the
// hand-back to won free spins.
static void removeWinTierLayer(BaseStage* stage, Node*& layer, WinTier tier, bool& bigWinShown, bool& balanceHold,
                               bool freeSpinsWaiting, bool scatterShown) {
    static const char* const kEnd[] = {"BASESTAGE_BIG_WIN_EVENT_END", "BASESTAGE_MEGA_WIN_EVENT_END",
                                       "BASESTAGE_VELLORA_WIN_EVENT_END"};
    static const char* const kPlacement[] = {"big_win", "mega_win", "vellora_win"};
    const int t = static_cast<int>(tier);
    // Observers run while the layer is still attached and the flags are unchanged. The object sent
    // is the stage, not a dictionary as in the start notifications.
    NotificationCenter::getInstance()->postNotification(kEnd[t], stage);
    balanceHold = false;
    Appirater::userDidSignificantEvent(true);
    // The parameter is a reference to the stage's own pointer, so clearing it here leaves the
    // stage with no pointer to a removed node.
    if (layer) {
        layer->removeFromParentAndCleanup(true);
        layer = nullptr;
    }
    // For Vellora the flag outlives this function, so the hand-back to the free spins below still
    // runs with it set.
    if (tier != WinTier::VELLORA) bigWinShown = false;
    stage->setTouchEnabled(true);
    stage->setBtnEnabled(true);
    // The offers are asked for in the frame after: a tap that closes the layer often ends the spin too.
    static unsigned asks = 0;
    // The lambda runs a frame later and keeps only this pointer; that works because it points to a
    // string literal, not to a local buffer.
    const char* placement = kPlacement[t];
    // The counter gives each request a key of its own, ending in 1, then 2, so two requests
    // waiting together do not share one.
    BaseStage::runInFrameAfter(Director::getInstance()->getScheduler(),
                               std::string("BaseStage::winPlacement") + std::to_string(++asks),
                               [placement] { PromotionsHook::get().getPromoByPlacement(placement); });
    // freeSpinsWaiting and scatterShown were copied before the end notification, so observers
    // cannot change this decision through the members. A displayed scatter holds back the free
    // spins after a Vellora win only; after a big or mega win they start regardless.
    if (stage->isContinueFreeSpin() && freeSpinsWaiting && (tier != WinTier::VELLORA || !scatterShown)) {
        stage->processFreeWonSpin();
    }
}

// Free spins count as waiting when they are due but their screen has not been displayed; the mega
// and Vellora removals pass the same test.
void BaseStage::removeWinLayer() {
    removeWinTierLayer(this, m_pBigWinLayer, WinTier::BIG, m_fBigWin, m_bBigWinBalanceHold,
                       m_bWillDispFreeSpinsWon && !m_bFreeSpinWonDisplayed, m_bScatterIsDisplayed);
}

void BaseStage::removeMegaWinLayer() {
    removeWinTierLayer(this, m_pMegaWinLayer, WinTier::MEGA, m_fBigWin, m_bBigWinBalanceHold,
                       m_bWillDispFreeSpinsWon && !m_bFreeSpinWonDisplayed, m_bScatterIsDisplayed);
}

void BaseStage::removeVelloraWinLayer() {
    removeWinTierLayer(this, m_pVelloraWinLayer, WinTier::VELLORA, m_fBigWin, m_bBigWinBalanceHold,
                       m_bWillDispFreeSpinsWon && !m_bFreeSpinWonDisplayed, m_bScatterIsDisplayed);
}

// Exactly three symbols are needed, so four or five are never a mini jackpot, even on the theme
// the service names. The service is asked only when the count fits.
bool BaseStage::isMiniJackpotWin(int jackpotSymbols) const {
    return jackpotSymbols == 3 &&
           RotatingEventsService::sharedRotatingEventsService()->getMiniJackpotThemeTag() == g_sCurrentTheme;
}

void BaseStage::dispJackLayer() {
    if (m_bJackpotIsDisplayed) return;
    setTouchEnabled(false);
    setBtnEnabled(false);
    Dictionary* parameters = Dictionary::create();
    // The win is sent as text with one decimal, 1250 becoming "1250.0", while the bets below are
    // sent as numbers.
    parameters->setObject(String::createWithFormat("%.1f", m_dSpinWin), "winAmount");
    parameters->setObject(Integer::create(m_nJackpotSymbolCount), "jackpotSymbols");
    parameters->setObject(String::create(m_sJackpotType), "jackpotType");
    parameters->setObject(Double::create(m_dBet), "betamount");
    parameters->setObject(Double::create(m_dTotalBet), "totalBet");
    AnalyticX::reportQXEvent("JACKPOT_WIN", getCurrentOddsID(), "parameters", parameters);
    Tools::logEvent("User won Jackpot !!!");
    const bool mini = isMiniJackpotWin(m_nJackpotSymbolCount);
    if (mini) SmartLogger::log("user has won mini jackpot");
    Node* layer = StageHooks::get().createJackpotWinLayer(m_dSpinWin, mini);
    if (!layer) {
        // Nothing to show: the win is paid already, so the hand-off closes.
        SmartLogger::log("BaseStage::dispJackLayer - no jackpot layer");
        // The pending flag and the controls are settled before notifyIfSpinEnd, so whatever it
        // looks at no longer finds this jackpot outstanding.
        m_bJackpotWinPending = false;
        setTouchEnabled(true);
        setBtnEnabled(true);
        notifyIfSpinEnd();
        return;
    }
    m_pJackpotWinLayer = layer;
    addChild(layer, kWinLayerZOrder);
    PopupEntrance::run(layer);
    m_bJackpotWinPending = false;
    setJackpotIsDisplayed(true);
}

void BaseStage::removeJackWinLayer() {
    // The screen goes once: a second collect must not re-enable, offer or continue anything again.
    if (!m_pJackpotWinLayer) {
        SmartLogger::log("BaseStage::removeJackWinLayer - no jackpot screen is shown");
        return;
    }
    SmartLogger::log("remove jackpot win");
    Appirater::userDidSignificantEvent(true);
    // The member is cleared before the node is removed, so a second call that arrives during the
    // node's cleanup already finds nothing to close.
    Node* layer = m_pJackpotWinLayer;
    m_pJackpotWinLayer = nullptr;
    layer->removeFromParentAndCleanup(true);
    setTouchEnabled(true);
    setBtnEnabled(true);
    setJackpotIsDisplayed(false);
    // Asked for at once, while the win layers put their request off by a frame.
    PromotionsHook::get().getPromoByPlacement("jackpot_win");
    if (isContinueFreeSpin() && m_bWillDispFreeSpinsWon && !m_bFreeSpinWonDisplayed) processFreeWonSpin();
}

// The three small popups that interrupt a machine and hand back to it: the double-or-nothing gamble on the
// last win, the no-money popup and the mystery box with its prize.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/CurrencyType.h"
#include "data/LastSpinResultData.h"
#include "data/OwedPrizes.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "data/Wallet.h"
#include "menus/MenuItem.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "social/Appirater.h"
#include "stage/BaseStage.h"
#include "stage/MysteryBoxLayer.h"
#include "stage/MysteryBoxWinLayer.h"
#include "stage/StageHooks.h"
#include "stage/StageScreens.h"
#include "tools/AnalyticX.h"
#include "tools/PopupEntrance.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kGambleButtonScaleInTag = 230320171;
constexpr int kGambleButtonScaleOutTag = 230320172;
constexpr int kPopupZOrder = 21;

// In-machine popups open at 0.7 beside the left margin and grow to full size.
void presentPopup(Node* stage, Node* popup) {
    PopupEntrance::run(popup);
    popup->setPositionX(Tools::getLeftMargin());
    stage->addChild(popup, kPopupZOrder);
}

// A number in fixed notation with one decimal place, written into the JSON as it stands.
void writeFixed(rapidjson::Writer<rapidjson::StringBuffer>& writer, double value) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.1f", value);
    writer.RawValue(text, static_cast<size_t>(length), rapidjson::kNumberType);
}

}  // namespace

// ---- double or nothing ----------------------------------------------------------------------------------

bool BaseStage::dispDoubleOrNothingLayer() {
    Tools::logEvent("user selected Double or Nothing");
    if (!isContinueProcess()) return false;
    NotificationCenter::getInstance()->postNotification("BASESTAGE_LEPRECHAUN_EVENT_START");
    m_bDoubleOrNothingDisplayed = true;
    GambleScreen* gamble = StageHooks::get().createDoubleOrNothing(m_pSymbolRatesService);
    if (!gamble) {
        SmartLogger::log("BaseStage::dispDoubleOrNothingLayer - the gamble cannot be built");
        m_bDoubleOrNothingDisplayed = false;
        NotificationCenter::getInstance()->postNotification("BASESTAGE_DOUBLE_OR_NOTHING_EVENT_END");
        return false;
    }
    m_pDoubleOrNothing = gamble->asNode();
    // A gain a stop left owed keeps its record: this gamble owes under a fresh id.
    m_sGamblePrizeId = OwedPrizes::freshId("gambleGain." + m_sThemeTag);
    presentPopup(this, gamble->asNode());
    setBtnEnabled(false);
    scaleOutDoubleOrNothingBtn();
    gamble->setInitialWin(m_dLastWin);
    return true;
}

bool BaseStage::removeDoubleOrNothingLayerWithWin(double win, bool played) {
    // The stake was settled by the first close: a second one must not pay or take it again.
    if (!m_bDoubleOrNothingDisplayed) {
        SmartLogger::log("BaseStage::removeDoubleOrNothingLayerWithWin - no gamble is open");
        return true;
    }
    m_bDoubleOrNothingDisplayed = false;
    SmartLogger::log("Double or Nothing removed");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_DOUBLE_OR_NOTHING_EVENT_END");
    if (m_pDoubleOrNothing) {
        m_pDoubleOrNothing->removeFromParentAndCleanup(true);
        m_pDoubleOrNothing = nullptr;
    }
    setBtnEnabled(true);
    const std::string prizeId = m_sGamblePrizeId;
    m_sGamblePrizeId.clear();

    if (!played) {
        scaleInDoubleOrNothingBtn();
        return true;
    }

    LastSpinResultData* report = LastSpinResultData::create();
    if (report) {
        report->setTotalBet(m_dLastWin);
        report->setLines(m_nNumberOfBetLines);
        report->setOddsID(getCurrentOddsID());
        report->setWinAmount(win);
        report->setMinBetIndex(m_nMinBetIndex);
        report->setBetIndex(m_nBetIndex);
        TaskManager::getTaskManager()->reportLastSpinResult(m_sThemeTag, report, "DON");
    }

    // The guesses settled the stake as they were drawn: the close only pays the gain they owe (nothing after a
    // lost guess, which charged the stake; nothing either if a launch after a stop paid it).
    const double difference = win > 0.0 ? win - m_dLastWin : -m_dLastWin;
    payOwedWin(prizeId, "BaseStage::removeDoubleOrNothingLayerWithWin gamble gain");
    addToCurrentWin(difference);
    scaleOutDoubleOrNothingBtn();
    // The same win cannot be gambled twice.
    m_dLastWin = 0.0;
    return true;
}

void BaseStage::settleGambleGuess(double win) {
    if (!m_bDoubleOrNothingDisplayed || m_sGamblePrizeId.empty()) {
        SmartLogger::log("BaseStage::settleGambleGuess - no gamble is open: nothing settled");
        return;
    }
    if (win > 0.0) {
        // The stake is in the wallet already: the gain over it is owed, committed with the guess.
        oweWin(m_sGamblePrizeId, win - m_dLastWin, "BaseStage::settleGambleGuess gamble gain");
        return;
    }
    // A lost guess loses the gain owed so far and the stake, in the one commit of the charge.
    OwedPrizes::withdraw(m_sGamblePrizeId);
    if (m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS) {
        int64_t stake = 0;
        if (Wallet::wholeCountOf(m_dLastWin, stake)) {
            addToBlackDiamondsAndSave(-stake, "BaseStage::settleGambleGuess lost stake");
        } else {
            SmartLogger::log("BaseStage::settleGambleGuess - a stake of %f is no count: nothing charged", m_dLastWin);
        }
    } else {
        addToBalanceAndSave(-m_dLastWin, "BaseStage::settleGambleGuess lost stake");
    }
    // A charge the wallet refused leaves the withdrawal queued: it is committed all the same.
    KeyValueStore::getInstance()->flush();
}

void BaseStage::scaleInDoubleOrNothingBtn() {
    if (!m_pGambleButton) return;
    m_pGambleButton->stopActionByTag(kGambleButtonScaleInTag);
    m_pGambleButton->stopActionByTag(kGambleButtonScaleOutTag);
    m_pGambleButton->setVisible(true);
    MenuItem* button = m_pGambleButton;
    // The gamble's pictures are decoded on the workers as the button grows, before it takes a tap: not in the
    // frame that ends the spin, which has work enough.
    Action* show = Sequence::create(DelayTime::create(0.3f), TZFuncHelper::create([this] {
                                        preloadForThisSpin([] { StageHooks::get().preloadDoubleOrNothingPictures(); });
                                    }),
                                    ScaleTo::create(0.15f, 1.f),
                                    TZFuncHelper::create([button] { button->setEnabled(true); }), nullptr);
    show->setTag(kGambleButtonScaleInTag);
    m_pGambleButton->runAction(show);
}

void BaseStage::scaleOutDoubleOrNothingBtn() {
    if (!m_pGambleButton) return;
    m_pGambleButton->stopActionByTag(kGambleButtonScaleInTag);
    m_pGambleButton->stopActionByTag(kGambleButtonScaleOutTag);
    MenuItem* button = m_pGambleButton;
    Action* hide = Sequence::create(ScaleTo::create(0.1f, 1.f, 0.f), TZFuncHelper::create([button] {
                                        button->setEnabled(false);
                                        button->setVisible(false);
                                    }),
                                    nullptr);
    hide->setTag(kGambleButtonScaleOutTag);
    m_pGambleButton->runAction(hide);
}

// ---- no money -------------------------------------------------------------------------------------------

void BaseStage::dispNoMoneyLayer() {
    Node* popup = StoreHooks::get().createNoMoneyPopup(this, callfunc_selector(BaseStage::removeNoMoneyLayer));
    if (!popup) {
        SmartLogger::log("BaseStage::dispNoMoneyLayer - the no-money popup cannot be built");
        return;
    }
    // A popup still up is replaced, not leaked.
    if (m_pNoMoneyLayer) removeNoMoneyLayer();
    popup->retain();
    m_pNoMoneyLayer = popup;
    // Not presentPopup: the no-money popup stays at the stage's origin, without the left margin.
    PopupEntrance::run(popup);
    m_bNoMoneyLayerShown = true;
    addChild(popup, kPopupZOrder);
    PromotionsHook::get().getPromoByPlacement("not_enough_coins");
}

void BaseStage::removeNoMoneyLayer() {
    if (!m_pNoMoneyLayer) return;
    Node* popup = m_pNoMoneyLayer;
    m_pNoMoneyLayer = nullptr;
    popup->removeFromParentAndCleanup(true);
    popup->release();
    m_bNoMoneyLayerShown = false;
    setBtnStates(true);
}

// ---- mystery box ----------------------------------------------------------------------------------------

void BaseStage::dispMysteryLayer() {
    setBtnStates(false);
    setBtnEnabled(false);
    setTouchEnabled(false);
    if (m_bMysteryBoxIsDisplayed) return;
    MysteryBoxLayer* box = MysteryBoxLayer::create();
    if (!box) {
        // Without the box the prize popup still pays the win.
        SmartLogger::log("BaseStage::dispMysteryLayer - the mystery box cannot be built");
        m_bMysteryBoxIsDisplayed = true;
        m_bMysteryWinPending = false;
        dispMysteryWinLayer();
        return;
    }
    m_pMysteryBoxLayer = box;
    presentPopup(this, box);
    setMysteryBoxIsDisplayed(true);
    m_bMysteryWinPending = false;
}

void BaseStage::removeMysteryLayer() {
    Appirater::userDidSignificantEvent();
    if (m_pMysteryBoxLayer) {
        m_pMysteryBoxLayer->removeFromParentAndCleanup(true);
        m_pMysteryBoxLayer = nullptr;
    }
    dispMysteryWinLayer();
}

void BaseStage::dispMysteryWinLayer() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playJackpotWinEffect();
    m_bMysteryPrizeUnpaid = true;
    MysteryBoxWinLayer* prize = MysteryBoxWinLayer::create();
    if (!prize) {
        SmartLogger::log("BaseStage::dispMysteryWinLayer - the prize popup cannot be built, paying at once");
        m_pMysteryBoxWinLayer = nullptr;
        removeMysteryWinLayer();
        return;
    }
    m_pMysteryBoxWinLayer = prize;
    prize->setLabel(m_fMysteryPrize);
    SmartLogger::log("user won Mystery Box with %.2f coins", m_fMysteryPrize);

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("winAmount");
    writeFixed(writer, m_fMysteryPrize);
    writer.Key("winSource");
    writer.String(m_sCurrentlyReportedWinSource.c_str(),
                  static_cast<rapidjson::SizeType>(m_sCurrentlyReportedWinSource.size()));
    writer.Key("bet");
    writeFixed(writer, getBet());
    writer.Key("total_bet");
    writeFixed(writer, getTotalBet());
    writer.EndObject();
    AnalyticX::reportQXEvent("MYSTERY_BOX", getCurrentOddsID(), std::string("parameters=") + buffer.GetString());

    presentPopup(this, prize);
    setBtnStates(false);
    setTouchEnabled(false);
}

void BaseStage::removeMysteryWinLayer() {
    // The prize goes with the popup: a popup that closes twice pays once.
    if (!m_bMysteryPrizeUnpaid) {
        SmartLogger::log("BaseStage::removeMysteryWinLayer - no mystery prize is shown");
        return;
    }
    m_bMysteryPrizeUnpaid = false;
    if (m_pMysteryBoxWinLayer) {
        m_pMysteryBoxWinLayer->removeFromParentAndCleanup(true);
        m_pMysteryBoxWinLayer = nullptr;
    }
    setTouchEnabled(true);
    setBtnStates(true);
    setBtnEnabled(true);
    m_dSpinWin = m_fMysteryPrize;
    if (m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS) {
        addToBlackDiamondsAndSave(Wallet::prizeCount(m_fMysteryPrize, "BaseStage::removeMysteryWinLayer mystery prize"),
                                  "BaseStage::removeMysteryWinLayer mystery prize");
    } else {
        addToBalanceAndSave(m_fMysteryPrize, "BaseStage::removeMysteryWinLayer mystery prize");
    }
    addToCurrentWin(m_dSpinWin);
    scheduleOnce(schedule_selector(BaseStage::onMysteryBoxDelay), getTimeInterval());
}

void BaseStage::onMysteryBoxDelay(float) {
    setMysteryBoxIsDisplayed(false);
    if (!isContinueFreeSpin()) return;
    if (m_bWillDispFreeSpinsWon) processFreeWonSpin();
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_MYSTERY_BOX_LAYER_REMOVE");
}

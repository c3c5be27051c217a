// The last step of a match-any spin: the spin's report, a level-up bonus still owed, then the next free, auto or
// simulated spin or the machine back in the player's hands, with the double-or-nothing card game on a win.

#include <cmath>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "bonus/common/DoubleOrNothing.h"
#include "data/Array.h"
#include "data/LastSpinResultData.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/MenuItem.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "stage/SymbolRatesService.h"
#include "tools/PopupEntrance.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kReportedLines = 36;
constexpr float kNextSpinDelay = 0.5f;
constexpr float kSimulatedSpinDelay = 0.001f;

// The card game's result: [Double win, Bool guessed]; false for anything else.
bool readGambleResult(Ref* result, double& win, bool& played) {
    auto* array = dynamic_cast<Array*>(result);
    if (!array || array->count() < 2) return false;
    auto* amount = dynamic_cast<Double*>(array->objectAtIndex(0));
    auto* guessed = dynamic_cast<Bool*>(array->objectAtIndex(1));
    if (!amount || !guessed || !std::isfinite(amount->getValue()) || amount->getValue() < 0.0) return false;
    win = amount->getValue();
    played = guessed->getValue();
    return true;
}

}  // namespace

void MatchAnyMachine::onNextSpinActionAvailable() {
    m_vEndOfSpinSteps.emplace_back("next");
    m_bSpinInProgress = false;
    // The object's close comes back here.
    if (m_bFlyingObjectShowing) return;
    if (m_bSimulationRunning) {
        if (m_nSimulatedSpinsLeft < 1) {
            onSessionSimulationEnd();
            return;
        }
        updateSimulationProgress();
        Action* next = Sequence::create(DelayTime::create(kSimulatedSpinDelay),
                                        TZFuncHelper::create([this] { simulateSpin(); }), nullptr);
        next->setTag(kNextSpinActionTag);
        runAction(next);
        return;
    }
    NotificationCenter::getInstance()->postNotification("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START");

    // A spin played without pictures (a headless round, a measurement) is no spin of the player's to report.
    LastSpinResultData* report = m_bVisualMode ? LastSpinResultData::create() : nullptr;
    if (report) {
        report->setWinAmount(m_dCurrentWin + m_dFlyingObjectWin + m_dChristmasGiftWin);
        report->setTotalBet(m_nScatterSpinsLeft > 0 ? 0.0 : m_dTotalBet + m_dTotalBetReport);
        report->setOriginalTotalBet(m_dTotalBet);
        report->setLines(kReportedLines);
        report->setOddsID(getCurrentOddsID());
        report->setMinBetIndex(getMinBetIndexAllowed());
        report->setBetIndex(m_nBetIndex);
        TaskManager::getTaskManager()->reportLastSpinResult(g_sCurrentTheme, report, "");
    }

    const double bonus = Tools::getLevelUpBonusAmount();
    if (bonus != 0.0 && m_bLevelUpBonusPending) {
        m_bLevelUpBonusPending = false;
        addWinAmountToRoundwin(bonus);
        refreshWinLabel();
    }

    if (m_nScatterSpinsLeft > 0 || m_bAutoSpin) {
        if (m_nScatterSpinsLeft > 0 && m_bVisualMode) playAnimationOnBigWin();
        Action* next = Sequence::create(DelayTime::create(kNextSpinDelay),
                                        TZFuncHelper::create([this] { simulateSpin(); }), nullptr);
        next->setTag(kNextSpinActionTag);
        runAction(next);
        return;
    }
    if (m_dCurrentWin > 0.0) scaleInDoubleOrNothingBtn();
    enableTouch();
}

void MatchAnyMachine::scaleInDoubleOrNothingBtn() {
    if (!m_pDoubleOrNothingButton) return;
    m_pDoubleOrNothingButton->stopActionByTag(kDoubleOrNothingShowActionTag);
    m_pDoubleOrNothingButton->stopActionByTag(kDoubleOrNothingHideActionTag);
    m_pDoubleOrNothingButton->setVisible(true);
    MenuItem* button = m_pDoubleOrNothingButton;
    Action* show = Sequence::create(ScaleTo::create(0.1f, 1.f, 1.f),
                                    TZFuncHelper::create([button] { button->setEnabled(true); }), nullptr);
    show->setTag(kDoubleOrNothingShowActionTag);
    button->runAction(show);
}

void MatchAnyMachine::scaleOutDoubleOrNothingBtn() {
    if (!m_pDoubleOrNothingButton) return;
    m_pDoubleOrNothingButton->stopActionByTag(kDoubleOrNothingShowActionTag);
    m_pDoubleOrNothingButton->stopActionByTag(kDoubleOrNothingHideActionTag);
    MenuItem* button = m_pDoubleOrNothingButton;
    Action* hide = Sequence::create(ScaleTo::create(0.1f, 1.f, 0.f), TZFuncHelper::create([button] {
                                        button->setEnabled(false);
                                        button->setVisible(false);
                                    }),
                                    nullptr);
    hide->setTag(kDoubleOrNothingHideActionTag);
    button->runAction(hide);
}

void MatchAnyMachine::dispDoubleOrNothingLayer(Ref*) {
    if (m_pDoubleOrNothing) {
        SmartLogger::log("MatchAnyMachine::dispDoubleOrNothingLayer - the card game is already open");
        return;
    }
    // Only a finished spin's win is a stake.
    if (m_bSpinInProgress || !(m_dCurrentWin > 0.0)) {
        SmartLogger::log("MatchAnyMachine::dispDoubleOrNothingLayer - no win to stake");
        return;
    }
    SmartLogger::log("double or nothing displayed");
    DoubleOrNothing* game = DoubleOrNothing::createWithResponder(
        this, callfuncO_selector(MatchAnyMachine::onDoubleOrNothingClosedWithWin), m_pSymbolRatesService);
    if (!game) {
        SmartLogger::log("MatchAnyMachine::dispDoubleOrNothingLayer - the card game cannot be built");
        return;
    }
    game->setPositionX(Tools::getLeftMargin());
    m_pDoubleOrNothing = game;
    // A gain a stop left owed keeps its record: this game owes under a fresh id.
    m_sGambleGainPrizeId = OwedPrizes::freshId("gambleGain." + g_sCurrentTheme);
    addChild(game, kDoubleOrNothingZOrder, kDoubleOrNothingTag);
    PopupEntrance::run(game);
    scaleOutDoubleOrNothingBtn();
    disableTouch();
    // The round win was paid at the end of the spin: it is the stake.
    game->setInitialWin(m_dCurrentWin);
    Tools::logEvent("Double or nothing pressed");
}

void MatchAnyMachine::settleGambleGuess(double win) {
    if (!m_pDoubleOrNothing || m_sGambleGainPrizeId.empty()) {
        SmartLogger::log("MatchAnyMachine::settleGambleGuess - no card game is open: nothing settled");
        return;
    }
    // The round win, paid at the end of the spin, is the stake until the game closes.
    const double stake = m_dCurrentWin;
    if (win > 0.0) {
        Wallet::Credit gain;
        if (!creditInBetCurrency(win - stake, gain)) {
            SmartLogger::log("MatchAnyMachine::settleGambleGuess - a gain of %f is no amount: what was owed stays",
                             win - stake);
            return;
        }
        OwedPrizes::oweTotal(m_sGambleGainPrizeId, gain, "MatchAnyMachine gamble gain");
        KeyValueStore::getInstance()->flush();
        return;
    }
    // A lost guess loses the gain owed so far and the stake, in the one commit of the charge.
    OwedPrizes::withdraw(m_sGambleGainPrizeId);
    if (m_nBetCurrency == 2) {
        int64_t count = 0;
        if (Wallet::wholeCountOf(stake, count)) {
            addToBlackDiamondsAndSave(-count);
        } else {
            SmartLogger::log("MatchAnyMachine::settleGambleGuess - a stake of %f is no count: nothing charged", stake);
        }
    } else {
        addToBalanceAndSave(-stake);
    }
    // A charge the wallet refused leaves the withdrawal queued: it is committed all the same.
    KeyValueStore::getInstance()->flush();
}

void MatchAnyMachine::onDoubleOrNothingClosedWithWin(Ref* result) {
    double win = 0.0;
    bool played = false;
    const bool read = readGambleResult(result, win, played);
    // The game hands its result over retained.
    if (result) result->release();
    // A second close would settle the stake again.
    if (!m_pDoubleOrNothing) {
        SmartLogger::log("MatchAnyMachine::onDoubleOrNothingClosedWithWin - no card game is open");
        return;
    }
    const double stake = m_dCurrentWin;
    if (!read) {
        SmartLogger::log("MatchAnyMachine::onDoubleOrNothingClosedWithWin - an unreadable result: the stake stays");
        win = stake;
        played = false;
    }
    if (played) {
        if (LastSpinResultData* report = LastSpinResultData::create()) {
            report->setTotalBet(stake);
            report->setLines(kReportedLines);
            report->setOddsID(m_pSymbolRatesService ? m_pSymbolRatesService->getOddsID() : getCurrentOddsID());
            report->setWinAmount(win);
            report->setMinBetIndex(getMinBetIndexAllowed());
            report->setBetIndex(m_nBetIndex);
            TaskManager::getTaskManager()->reportLastSpinResult(g_sCurrentTheme, report, "DON");
        }
    }
    const double difference = win - stake;
    m_dCurrentWin = difference > 0.0 ? win : 0.0;
    refreshWinLabel();
    SmartLogger::log("user played Double or Nothing on Match any machine and won %lf coins", difference);
    // The guesses settled the stake as they were drawn: only the gain they owe is paid now (nothing after a lost
    // guess, which charged the stake; nothing either if a launch after a stop paid it).
    const std::string prizeId = m_sGambleGainPrizeId;
    m_sGambleGainPrizeId.clear();
    if (!prizeId.empty()) OwedPrizes::pay(prizeId, "MatchAnyMachine::onDoubleOrNothingClosedWithWin gamble gain");
    Node* game = m_pDoubleOrNothing;
    m_pDoubleOrNothing = nullptr;
    // The game is still in its own close: it outlives this frame.
    game->retain();
    game->removeFromParentAndCleanup(true);
    game->autorelease();
    enableTouch();
}

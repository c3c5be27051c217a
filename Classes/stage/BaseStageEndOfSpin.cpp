// BaseStage: the end of a spin and its report.
//
// A spin ends when the reels have stopped and the last presentation it started (win layers, free-spins
// popup, bonus, jackpot, mystery box, flying sack or diamond) has gone. Each presentation clears its flag
// through a setter that asks notifyIfSpinEnd whether anything still runs; the first time nothing does, the
// end runs, once per spin: level-up, the spin report, the low-balance promotions and
// "BASESTAGE_END_OF_SPIN_EVENT".

#include <cstdio>
#include <new>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/DeferredValue.h"
#include "data/Dictionary.h"
#include "data/LastSpinResultData.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A symbol on screen: its type and the upper left corner of its rectangle.
struct VisibleSymbol {
    int type;
    float x;
    float top;
};

std::vector<VisibleSymbol> visibleSymbolsOf(BaseStage* stage) {
    std::vector<VisibleSymbol> symbols;
    symbols.reserve(3 * kReelCount);
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = stage->getSymbolAtRow(row, reel);
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (!info) continue;
            const Rect rect = symbol->getRect();
            symbols.push_back({static_cast<int>(info->getNType()), rect.origin.x, rect.origin.y + rect.size.height});
        }
    }
    return symbols;
}

Dictionary* symbolsDictionaryOf(const std::vector<VisibleSymbol>& symbols) {
    Dictionary* byType = Dictionary::create();
    for (const VisibleSymbol& symbol : symbols) {
        char key[16];
        std::snprintf(key, sizeof key, "%d", symbol.type);
        Array* positions = static_cast<Array*>(byType->objectForKey(key));
        if (!positions) {
            positions = Array::create();
            byType->setObject(positions, key);
        }
        Dictionary* corner = Dictionary::create();
        corner->setObject(String::createWithFormat("%f", symbol.x), "x_pos");
        corner->setObject(String::createWithFormat("%f", symbol.top), "y_pos");
        positions->addObject(corner);
    }
    return byType;
}

// The end of every spin carries the window's symbols, but its usual receivers (the lottery call, the
// side experiences) never open them: the corners are taken as numbers at the end and turned into their
// texts only for a reader that looks them up.
class DeferredVisibleSymbols : public DeferredValue {
public:
    static DeferredVisibleSymbols* create(std::vector<VisibleSymbol> symbols) {
        auto* value = new (std::nothrow) DeferredVisibleSymbols(std::move(symbols));
        if (value) value->autorelease();
        return value;
    }
    Ref* make() override { return symbolsDictionaryOf(_symbols); }

private:
    explicit DeferredVisibleSymbols(std::vector<VisibleSymbol> symbols) : _symbols(std::move(symbols)) {}
    std::vector<VisibleSymbol> _symbols;
};

}  // namespace

void BaseStage::setM_fBigWin(bool shown) {
    m_fBigWin = shown;
    notifyIfSpinEnd();
}

void BaseStage::setBonusIsDiplayed(bool shown) {
    m_bBonusIsDisplayed = shown;
    notifyIfSpinEnd();
}

void BaseStage::setScatterIsDisplayed(bool shown) {
    m_bScatterIsDisplayed = shown;
    notifyIfSpinEnd();
}

void BaseStage::setJackpotIsDisplayed(bool shown) {
    m_bJackpotIsDisplayed = shown;
    notifyIfSpinEnd();
}

void BaseStage::setMysteryBoxIsDisplayed(bool shown) {
    m_bMysteryBoxIsDisplayed = shown;
    notifyIfSpinEnd();
}

void BaseStage::setFlyingSackIsDisplayed(bool shown) {
    m_bFlyingSackDisplayed = shown;
    notifyIfSpinEnd();
}

void BaseStage::setFlyingDiamondIsDisplayed(bool shown) {
    m_bFlyingDiamondDisplayed = shown;
    notifyIfSpinEnd();
}

bool BaseStage::isDuringSpin() {
    // A big win the evaluation found but has not shown yet does not count: its layer sets m_fBigWin.
    return m_bSpinFlag || m_fBigWin || m_bScatterIsDisplayed || m_bJackpotIsDisplayed || m_bJackpotWinPending ||
           m_bBonusIsDisplayed || m_bBonusPending || m_bMysteryBoxIsDisplayed || m_bMysteryWinPending ||
           m_bFlyingSackDisplayed || m_bFlyingDiamondDisplayed;
}

void BaseStage::notifyIfSpinEnd() {
    if (isDuringSpin()) return;
    // m_bSpinEndNotified starts true and only the spin cycle clears it, so the end never runs before the
    // first spin, and runs once however many presentations end after it.
    const bool alreadyNotified = m_bSpinEndNotified;
    m_bSpinEndNotified = true;
    if (!alreadyNotified) endOfSpin();
}

void BaseStage::endOfSpin() {
    if (m_bLevelUpPending) processlevelComplete();
    if (m_pLastSpinResultData) m_pLastSpinResultData->setWinAmount(m_dLastWin);
    reportLastSpin();
    if (m_bLevelUpShownMinimized) setWinAmountAfterLevelupWasDisplayedMinimized();

    // Low balance: the balance in the machine's own currency against its total bet in that currency (a gem
    // machine's gems against its gem bet, not the coins against the gem bet's coin value).
    const double balance = getBalanceByCurrency();
    const double totalBet = getTotalBetByCurrency();
    if (totalBet >= 0.0) {
        const char* placement = nullptr;
        if (balance < totalBet) {
            placement = "not_enough_coins_for_next_spin";
        } else if (balance < 2.0 * totalBet) {
            placement = "enough_coins_for_only_one_spin";
        }
        PromotionsHook& promotions = PromotionsHook::get();
        if (placement) promotions.getPromoByPlacement(placement);
    }
    reportEndOfSpinEvent();
}

void BaseStage::reportEndOfSpinEvent() {
    static const char* const kEndOfSpinEvent = "BASESTAGE_END_OF_SPIN_EVENT";
    Dictionary* info = Dictionary::create();
    info->setObject(String::create(kEndOfSpinEvent), "notificationName");
    // The window's symbols, with their corners as text, are built only for someone who reads them.
    if (NotificationCenter::getInstance()->getObserverCount(kEndOfSpinEvent) > 0) {
        info->setDeferredObject(DeferredVisibleSymbols::create(visibleSymbolsOf(this)), "symbolsCountDictionary");
    }
    info->setObject(Bool::create(m_bWinningSpin), "isWinningSpin");
    NotificationCenter::getInstance()->postNotification(kEndOfSpinEvent, info);
    // Then the promotions that arrived during the spin: dropped during a free-spin run or auto spins, else
    // the next ready one shown on the stage at z-order 28.
    PromotionsHook& promotions = PromotionsHook::get();
    if (m_bFreeSpinMode || isDuringAutoSpin()) {
        promotions.resetReceivedPromotionsQueue();
    } else {
        promotions.dequeuePromotionsUnder(this, 28);
    }
}

Dictionary* BaseStage::gatherVisibleSymbols() {
    return symbolsDictionaryOf(visibleSymbolsOf(this));
}

void BaseStage::setWinAmountAfterLevelupWasDisplayedMinimized() {
    // The bonus of a level-up popup shown minimised reaches the win meter of a coin or gem machine; a
    // black-diamond machine's meter counts black diamonds, so it gets nothing.
    const double bonus = Tools::getLevelUpBonusAmount();
    if (m_eBetCurrencyType == CURRENCY_COINS || m_eBetCurrencyType == CURRENCY_GEMS) addToCurrentWin(bonus);
    m_bLevelUpShownMinimized = false;
}

void BaseStage::startWaiting() {
    ++m_nWaitCount;
}

void BaseStage::stopWaiting() {
    if (m_nWaitCount > 0) --m_nWaitCount;
    if (m_nWaitCount > 0) return;
    if (!isContinueFreeSpin()) return;
    if (m_bWillDispFreeSpinsWon && !m_bFreeSpinWonDisplayed && !m_bScatterIsDisplayed && !m_fBigWin) {
        processFreeWonSpin();
    }
    if (!m_bWinningSpin) schedule(schedule_selector(BaseStage::onDelayNonMatch), getNoWinLongDelay());
}

bool BaseStage::isContinueFreeSpin() {
    return !m_bBigWinPending && !m_bJackpotWinPending && !m_bBonusPending && !m_bMysteryWinPending &&
           !m_bLevelCompleteDisplayed && m_nWaitCount < 1;
}

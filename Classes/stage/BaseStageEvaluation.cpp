// BaseStage: payline, scatter and jackpot evaluation; win scoring and payment.
//
// The grid is read by the stage's PaylineEvaluator (special cells, line walk, the one-win-per-line rule);
// the records are made through the stage's own hooks (isEligibleToWinJackpot, symbolBehavesLikeJackpot,
// scatterCalculation, isValidSymbol, getScoreFromWinInfo ...) so that machine classes can widen them.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/LastSpinResultData.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "data/Wallet.h"
#include "stage/BaseStage.h"
#include "stage/BigWinLayer.h"
#include "stage/FreeSpinWonLayer.h"
#include "stage/LineSystemInfo.h"
#include "stage/MegaWinLayer.h"
#include "stage/MysteryBoxPopup.h"
#include "stage/PaylineEvaluator.h"
#include "stage/StageHooks.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/WinInfo.h"
#include "tools/RandomSource.h"

using namespace qx;

namespace {

constexpr const char* kJackpotWinAmountCalculatedEvent = "BASESTAGE_JACKPOT_WIN_AMOUNT_CALCULATED_EVENT";

// The range test relies on the enum order that kSpecialNames also follows: scatter, bonus,
// jackpot, mystery box. Wild comes right after the mystery box and falls outside, so a win
// recorded for the wild symbol counts as a line win.
bool isSpecialWinType(int type) {
    return type >= SCATTER_SYMBOL && type <= MYSTERYBOX_SYMBOL;
}

// A missing win, or one without a symbol, reads as RANDOM_SYMBOL, so callers can compare types
// without null checks.
int winType(WinInfo* win) {
    return win && win->getSymInfo() ? win->getSymInfo()->getNType() : RANDOM_SYMBOL;
}

// Appends one record to the list. Cells past WinInfo::kSlots are dropped, and an empty cell list
// sets no slot, which is how line wins are stored: their place follows from the line index and
// match count. Returns null, with the list unchanged, if the record can't be created.
WinInfo* addWin(Array* wins, SymbolInfo* symbol, int count, int line, const std::vector<int>& cells) {
    WinInfo* win = WinInfo::create();
    if (!win) return nullptr;
    win->setSymInfo(symbol);
    win->setNMatchNum(count);
    win->setNLineIdx(line);
    for (size_t k = 0; k < cells.size() && k < static_cast<size_t>(WinInfo::kSlots); ++k) {
        win->setSlotIdx(static_cast<int>(k), cells[k]);
    }
    wins->addObject(win);
    return win;
}

// The stage's win list as the evaluator's one-win-per-line rule reads it.
class StageWinList {
public:
    // Works directly on the array it is given, so an erase by the rule removes the record from the
    // stage's own list.
    StageWinList(BaseStage* stage, Array* wins) : _stage(stage), _wins(wins) {}
    size_t size() const { return _wins->count(); }
    bool isLineWin(size_t k) const { return !isSpecialWinType(winType(at(k))); }
    int line(size_t k) const { return at(k)->getNLineIdx(); }
    // The earlier record's score goes through the stage's hook, while laterScore reads the
    // symbol's own table. With the base hook both give the same number; a machine that widens
    // getScoreFromWinInfo changes only this side of the comparison.
    double earlierScore(size_t k) const {
        WinInfo* win = at(k);
        return _stage->getScoreFromWinInfo(win->getSymInfo(), PaylineEvaluator::scoreIndex(win->getNMatchNum()));
    }
    double laterScore(size_t k) const {
        WinInfo* win = at(k);
        return win->getSymInfo() ? win->getSymInfo()->returnScoreInfo(PaylineEvaluator::scoreIndex(win->getNMatchNum()))
                                 : 0.0;
    }
    void erase(size_t k) { _wins->removeObjectAtIndex(k); }

private:
    WinInfo* at(size_t k) const { return static_cast<WinInfo*>(_wins->objectAtIndex(k)); }

    BaseStage* _stage;
    Array* _wins;
};

// The evaluator's line wins as the one-win-per-line rule reads them, scored from the evaluated symbols.
struct GridWinList {
    // Both members are references: erasing shortens the caller's vector, and the symbols must be
    // the ones the wins were evaluated with, because symbolIdx indexes them.
    std::vector<GridWin>& list;
    const std::vector<EvaluatedSymbol>& symbols;
    double score(const GridWin& win) const {
        return symbols[static_cast<size_t>(win.symbolIdx)].scoreAt(PaylineEvaluator::scoreIndex(win.matchNum));
    }
    size_t size() const { return list.size(); }
    bool isLineWin(size_t) const { return true; }
    int line(size_t k) const { return list[k].lineIdx; }
    double earlierScore(size_t k) const { return score(list[k]); }
    double laterScore(size_t k) const { return score(list[k]); }
    void erase(size_t k) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(k)); }
};

// How many of a special symbol (scatter, bonus, mystery, jackpot) anywhere on the grid make it pay, from the
// match count the machine's definition gives it.
int specialSymbolMinimum(const SymbolInfo* symbol) {
    // A higher match value lowers the count needed: a value of 3 asks for 6 - 3 = 3 cells, a value
    // of 4 for only 2.
    return 6 - symbol->getNMatch();
}

}  // namespace

// The sum is in line bets, before getLineWinFactor or any multiplier. It overwrites m_vLineWins,
// the buffer processMatchingSymbols also fills, and needs prepareLineEvaluator to have run for the
// current symbols.
double BaseStage::headlessLinePay(const int* grid) {
    return linePayOf(grid, m_vLineWins);
}

// Evaluates the played lines, drops the repeats and sums the scores of what is left. On return the
// vector holds only the surviving wins. Scores come from m_vEvaluatedSymbols, so
// prepareLineEvaluator has to come first.
double BaseStage::linePayOf(const int* grid, std::vector<GridWin>& found) {
    m_lineEvaluator.evaluateLines(grid, m_nNumberOfBetLines, found);
    GridWinList wins{found, m_vEvaluatedSymbols};
    // Must precede the sum, or a line holding two wins would be paid for both.
    PaylineEvaluator::removeRepeatedLineWins(wins);
    double pay = 0.0;
    for (const GridWin& win : found) pay += wins.score(win);
    return pay;
}

// Predicts from the coming grid which screens this spin can open and asks for their pictures ahead
// of time. It only estimates: no win record is made and nothing is paid. Preloads left from the
// previous spin are released first.
void BaseStage::preloadSpinResultPictures() {
    releaseSpinPreloads();
    int grid[PaylineEvaluator::kCells];
    getComingResultGrid(grid);
    prepareLineEvaluator();
    // The line wins in line bets, with the multipliers calcWinScore applies: a win screen opens from
    // kBigWinFromLineBets x the big-win factor (processBigWin). Wins from elsewhere (surprises, side
    // experiences) are not known yet, so the pictures come from half that: a win screen they push over the
    // line is decoded in its frame. Asked for in a later frame than the spin's start (deferSpinStartWork).
    double ratio = comingLineWinInLineBets(grid) * std::max(1.0, static_cast<double>(getExternalWinMultiplier()));
    if (m_bFreeSpinMode) ratio *= freeSpinWinMultiplier();
    // With a full threshold of 20 line bets, for example, a ratio of 10 is enough to ask for the
    // pictures. The external multiplier was floored at 1, so a factor of 0.5 does not halve the
    // estimate.
    if (ratio >= 0.5 * kBigWinFromLineBets * m_fBigWinFactor) {
        preloadForThisSpinLater(preloadWinScreenPictures);
    }
    PaylineEvaluator::SpecialCells specials;
    m_lineEvaluator.countSpecials(grid, isEligibleToWinJackpot(), specials);
    for (SymbolInfo* symbol : m_vEvaluatedSymbolInfos) {
        const int minimum = specialSymbolMinimum(symbol);
        if (symbol->getNType() == SCATTER_SYMBOL && specials.count[PaylineEvaluator::KIND_SCATTER] >= minimum) {
            preloadForThisSpinLater(FreeSpinWonLayer::preloadPictures);
        } else if (symbol->getNType() == BONUS_SYMBOL && specials.count[PaylineEvaluator::KIND_BONUS] >= minimum) {
            preloadForThisSpinLater(preloadBonusChooserPictures);
        } else if (symbol->getNType() == MYSTERYBOX_SYMBOL &&
                   specials.count[PaylineEvaluator::KIND_MYSTERY] >= minimum) {
            preloadForThisSpinLater(MysteryBoxPopup::preloadPictures);
        } else if (symbol->getNType() == JACKPOT_SYMBOL && specials.count[PaylineEvaluator::KIND_JACKPOT] >= minimum) {
            // The jackpot's prize is paid as the spin's win: it opens a win screen as the win display ends.
            preloadForThisSpinLater(preloadWinScreenPictures);
            // The count tells a mini jackpot from a full one, and each has its own picture set in
            // addition to the win screen's.
            if (!isMiniJackpotWin(specials.count[PaylineEvaluator::KIND_JACKPOT])) {
                preloadForThisSpinLater(preloadJackpotWinPictures);
            } else {
                preloadForThisSpinLater(preloadMiniJackpotWinPictures);
            }
        }
    }
}

// Uses a buffer of its own, m_vResultLineWins, so that looking ahead leaves the wins in
// m_vLineWins untouched.
double BaseStage::comingLineWinInLineBets(const int* grid) {
    return linePayOf(grid, m_vResultLineWins) * getLineWinFactor();
}

// Loads the big and the mega layer together, because the callers test a single threshold and do
// not settle which of the two will open.
void BaseStage::preloadWinScreenPictures() {
    BigWinLayer::preloadPictures();
    MegaWinLayer::preloadPictures();
    StageHooks::get().preloadWinScreenPictures();
}

void BaseStage::preloadJackpotWinPictures() {
    StageHooks::get().preloadJackpotWinPictures();
}

void BaseStage::preloadMiniJackpotWinPictures() {
    StageHooks::get().preloadMiniJackpotWinPictures();
}

void BaseStage::preloadBonusChooserPictures() {
    StageHooks::get().preloadBonusChooserPictures();
}

// Copies the stage's symbols and paylines into the evaluator; every evaluation depends on it.
// Symbols are copied on each call, paylines only when they changed. Index i means the same symbol
// in m_pSymbolInfoArray, m_vEvaluatedSymbols and m_vEvaluatedSymbolInfos, and GridWin::symbolIdx
// relies on that. A missing array counts as empty.
void BaseStage::prepareLineEvaluator() {
    const size_t count = m_pSymbolInfoArray ? m_pSymbolInfoArray->count() : 0;
    m_vEvaluatedSymbols.resize(count);
    m_vEvaluatedSymbolInfos.resize(count);
    for (size_t i = 0; i < count; ++i) {
        SymbolInfo* symbol = static_cast<SymbolInfo*>(m_pSymbolInfoArray->objectAtIndex(i));
        EvaluatedSymbol& entry = m_vEvaluatedSymbols[i];
        const int type = symbol->getNType();
        entry.type = type;
        entry.match = symbol->getNMatch();
        for (int k = 0; k < 4; ++k) entry.score[k] = symbol->returnScoreInfo(k);
        // Asked per symbol, not per cell: the hook answers for a symbol whatever cell it is on.
        entry.behavesLikeJackpot = type != MYSTERYBOX_SYMBOL && type != SCATTER_SYMBOL && type != BONUS_SYMBOL &&
                                   symbolBehavesLikeJackpot(symbol);
        m_vEvaluatedSymbolInfos[i] = symbol;
    }
    m_lineEvaluator.setSymbols(m_vEvaluatedSymbols);

    const size_t lines = m_pLineSystemInfoArray ? m_pLineSystemInfoArray->count() : 0;
    // The count alone would miss a swap of 20 lines for 20 different ones, so code that edits
    // paylines without changing their number has to set m_bEvaluatorPaylinesStale.
    if (!m_bEvaluatorPaylinesStale && lines == m_nEvaluatorPaylineCount) return;
    std::vector<std::array<int, PaylineEvaluator::kReels>> paylines;
    paylines.reserve(lines);
    for (size_t l = 0; l < lines; ++l) {
        LineSystemInfo* line = static_cast<LineSystemInfo*>(m_pLineSystemInfoArray->objectAtIndex(l));
        std::array<int, PaylineEvaluator::kReels> cells{};
        for (int reel = 0; reel < PaylineEvaluator::kReels; ++reel) cells[reel] = line->getLineSystemInfo(reel);
        paylines.push_back(cells);
    }
    m_lineEvaluator.setPaylines(paylines);
    m_nEvaluatorPaylineCount = lines;
    m_bEvaluatorPaylinesStale = false;
}

// Rebuilds the win list from the stopped grid, special wins first and line wins after. It only
// records: repeatWinRemove then thins the list and calcWinScore pays it, in that order.
void BaseStage::processMatchingSymbols() {
    if (!m_pWinInfoArray) {
        // The list is created once and reused for later spins; the retain keeps it beyond the
        // autorelease of create.
        m_pWinInfoArray = Array::create();
        m_pWinInfoArray->retain();
    }
    m_pWinInfoArray->removeAllObjects();
    int grid[PaylineEvaluator::kCells];
    getResultGrid(grid);
    prepareLineEvaluator();

    // Special symbols anywhere on the grid, listed per kind in cell order.
    PaylineEvaluator::SpecialCells specials;
    m_lineEvaluator.countSpecials(grid, isEligibleToWinJackpot(), specials);
    for (int kind = 0; kind < PaylineEvaluator::KIND_COUNT; ++kind) {
        const uint8_t* cells = specials.cells[kind];
        // Copies only the counted cells, widened to int, into vectors that outlive the local
        // SpecialCells.
        m_vSpecialCells[kind].assign(cells, cells + specials.count[kind]);
    }
    const std::vector<int>& mysteryCells = m_vSpecialCells[PaylineEvaluator::KIND_MYSTERY];
    const std::vector<int>& scatterCells = m_vSpecialCells[PaylineEvaluator::KIND_SCATTER];
    const std::vector<int>& bonusCells = m_vSpecialCells[PaylineEvaluator::KIND_BONUS];
    const std::vector<int>& jackpotCells = m_vSpecialCells[PaylineEvaluator::KIND_JACKPOT];
    // Both counts are kept as members because calcWinScore needs them later: the scatter count
    // decides on free spins, the jackpot count tells a mini jackpot from a full one.
    m_nJackpotSymbolCount = static_cast<int>(jackpotCells.size());
    m_nScatterCount = static_cast<int>(scatterCells.size());
    for (SymbolInfo* symbol : m_vEvaluatedSymbolInfos) {
        const int type = symbol->getNType();
        const int minimum = specialSymbolMinimum(symbol);
        if (type == SCATTER_SYMBOL) {
            // Called whatever the count is, since the minimum is tested inside; a machine that
            // overrides it can apply its own rule. Bonus and mystery box are tested right here
            // instead.
            scatterCalculation(m_nScatterCount, symbol, scatterCells);
        } else if (type == BONUS_SYMBOL) {
            const int count = static_cast<int>(bonusCells.size());
            if (count >= minimum && !isValidSymbol(BONUS_SYMBOL)) {
                addWin(m_pWinInfoArray, symbol, count, 1, bonusCells);
                makeSymbolLog(type);
                m_nBonusCount = count;
            }
        } else if (type == MYSTERYBOX_SYMBOL) {
            const int count = static_cast<int>(mysteryCells.size());
            if (count >= minimum && !isValidSymbol(MYSTERYBOX_SYMBOL)) {
                addWin(m_pWinInfoArray, symbol, count, 1, mysteryCells);
                makeSymbolLog(type);
            }
        } else if (type == JACKPOT_SYMBOL) {
            jackpotCalculation(m_nJackpotSymbolCount, symbol, jackpotCells);
        }
    }

    // Line wins, left to right on each played payline.
    static const std::vector<int> kNoCells;
    // The wins are taken as found, so one line may still appear more than once until
    // repeatWinRemove runs.
    m_lineEvaluator.evaluateLines(grid, m_nNumberOfBetLines, m_vLineWins);
    for (const GridWin& found : m_vLineWins) {
        SymbolInfo* symbol = m_vEvaluatedSymbolInfos[static_cast<size_t>(found.symbolIdx)];
        // For ordinary symbols the base isValidSymbol is false, so they pass. What it stops is a
        // line win of a special type that already has a record, such as a jackpot run after the
        // jackpot itself was listed.
        if (!symbol || isValidSymbol(symbol->getNType())) continue;
        WinInfo* win = addWin(m_pWinInfoArray, symbol, found.matchNum, found.lineIdx, kNoCells);
        if (win) win->setIsWildRun(found.wildRun);
        makeSymbolLog(symbol->getNType());
    }
}

void BaseStage::scatterCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells) {
    if (!symbol || !m_pWinInfoArray) return;
    if (count >= specialSymbolMinimum(symbol) && !isValidSymbol(SCATTER_SYMBOL)) {
        addWin(m_pWinInfoArray, symbol, count, 1, cells);
        makeSymbolLog(symbol->getNType());
    }
}

// Eligibility is asked again although countSpecials was given it too, so a caller passing its own
// count still can't record a jackpot on a bet that doesn't qualify.
void BaseStage::jackpotCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells) {
    if (!symbol || !m_pWinInfoArray) return;
    if (count >= specialSymbolMinimum(symbol) && isEligibleToWinJackpot() && !isValidSymbol(JACKPOT_SYMBOL)) {
        addWin(m_pWinInfoArray, symbol, count, 1, cells);
        makeSymbolLog(symbol->getNType());
    }
}

// True means that a special win of this type is already in the list, and callers use it to avoid a
// second record. It is false for every type outside the special range and when there is no list.
bool BaseStage::isValidSymbol(int type) {
    if (!isSpecialWinType(type) || !m_pWinInfoArray) return false;
    for (Ref* object : *m_pWinInfoArray) {
        if (winType(static_cast<WinInfo*>(object)) == type) return true;
    }
    return false;
}

// Normal types count from zero while their names count from one, so type 0 logs as NORMAL_SYMBOL1.
// kSpecialNames is indexed by the distance from SCATTER_SYMBOL and must keep the enum's order.
void BaseStage::makeSymbolLog(int type) {
    static const char* const kSpecialNames[] = {"SCATTER_SYMBOL", "BONUS_SYMBOL", "JACKPOT_SYMBOL", "MYSTERYBOX_SYMBOL",
                                                "WILD_SYMBOL"};
    if (type >= NORMAL_SYMBOL1 && type <= NORMAL_SYMBOL10) {
        SmartLogger::log("NORMAL_SYMBOL%d", type + 1);
    } else if (type >= SCATTER_SYMBOL && type <= WILD_SYMBOL) {
        SmartLogger::log("%s", kSpecialNames[type - SCATTER_SYMBOL]);
    }
}

// Any record counts, including a scatter or bonus that adds nothing to the spin's amount.
bool BaseStage::isWinningSpin() {
    return m_pWinInfoArray && m_pWinInfoArray->count() > 0;
}

// Returns a new array that shares its records with the win list; it is empty when there are no
// line wins or no list.
Array* BaseStage::getWinningLinesOnly() {
    Array* lines = Array::create();
    if (m_pWinInfoArray) {
        for (Ref* object : *m_pWinInfoArray) {
            if (!isSpecialWinType(winType(static_cast<WinInfo*>(object)))) lines->addObject(object);
        }
    }
    return lines;
}

Array* BaseStage::getSpecialWinningInfoOnly() {
    Array* specials = Array::create();
    if (m_pWinInfoArray) {
        for (Ref* object : *m_pWinInfoArray) {
            if (isSpecialWinType(winType(static_cast<WinInfo*>(object)))) specials->addObject(object);
        }
    }
    return specials;
}

LineSystemInfo* BaseStage::getLineInfoFromWinInfo(WinInfo* winInfo) {
    if (!winInfo || !m_pLineSystemInfoArray) return nullptr;
    const int line = winInfo->getNLineIdx();
    if (line < 1 || static_cast<size_t>(line) > m_pLineSystemInfoArray->count()) return nullptr;
    return static_cast<LineSystemInfo*>(m_pLineSystemInfoArray->objectAtIndex(static_cast<size_t>(line - 1)));
}

double BaseStage::getScoreFromWinInfo(SymbolInfo* symbol, int index) {
    return symbol ? symbol->returnScoreInfo(index) : 0.0;
}

// Belongs between processMatchingSymbols and calcWinScore: it thins the list that calcWinScore
// reads, and it clears both win sums, so a later call would wipe the computed win.
void BaseStage::repeatWinRemove() {
    m_dSpinWin = 0.0;
    m_dLineWin = 0.0;
    if (!m_pWinInfoArray) return;
    StageWinList wins(this, m_pWinInfoArray);
    PaylineEvaluator::removeRepeatedLineWins(wins);
}

// Free-spin wins pay double, except on mega free-spins machines, which give four times as many
// spins instead (getNumberOfFreeSpinsFromMatchNumber).
float BaseStage::freeSpinWinMultiplier() {
    return AppSettings::isMegaFreeSpinsMachine(m_sThemeTag) ? 1.f : 2.f;
}

int BaseStage::mysteryAmplificationFactor(int index) {
    switch (index) {
        case 0:
            return 4;
        case 1:
            return 2;
        case 2:
            return 1;
        default:
            return 0;
    }
}

// Walks the win list, adding line wins up in line bets and only flagging the features that play
// later, then turns the sum into currency, limits it and credits it. Each call pays, so it must
// run once per evaluated spin.
void BaseStage::calcWinScore() {
    m_dSpinWin = 0.0;
    m_dLineWin = 0.0;
    if (m_pWinInfoArray) {
        // The walk may not change the list, but a machine's hook might: walk a snapshot.
        std::vector<WinInfo*> wins;
        for (Ref* object : *m_pWinInfoArray) wins.push_back(static_cast<WinInfo*>(object));
        // The extra reference is given back after the loop through the same member, so a hook must
        // not put another array in m_pWinInfoArray during the walk.
        m_pWinInfoArray->retain();
        for (WinInfo* win : wins) {
            SymbolInfo* symbol = win->getSymInfo();
            if (!symbol) continue;
            const int index = PaylineEvaluator::scoreIndex(win->getNMatchNum());
            switch (symbol->getNType()) {
                case MYSTERYBOX_SYMBOL: {
                    // The mystery value's draw comes from the game's random source like every other draw.
                    const int value = m_pSymbolRatesService
                                          ? m_pSymbolRatesService->returnMysteryValue(RandomSource::nextModulo(4))
                                          : 0;
                    // The prize stays apart from m_dSpinWin and is not credited here. With a total
                    // bet of 100, a drawn value of 3 and index 0 it is 100 x 3 x 4 = 1200, before
                    // the external multiplier.
                    m_fMysteryPrize = m_dTotalBet * (static_cast<double>(value) * mysteryAmplificationFactor(index));
                    m_fMysteryPrize *= getExternalWinMultiplier();
                    m_bMysteryWinPending = true;
                    // As the free-spins popup: asked for as the reels started unless the machine laid its result
                    // out in its own way; the box opens a phase of the win display later.
                    preloadForThisSpin(MysteryBoxPopup::preloadPictures);
                    break;
                }
                case SCATTER_SYMBOL:
                    if (isScattersReceivedAreEnoughToTriggerFreeSpins(m_nScatterCount)) {
                        // Set well before the popup opens: it keeps isDuringSpin true, so the spin
                        // can't end in between, and it makes processBigWin hold back its layer.
                        setScatterIsDisplayed(true);
                        m_bWillDispFreeSpinsWon = true;
                        // Already asked for as the reels started, unless the machine laid its result out in
                        // its own way: the popup opens a phase of the win display later.
                        preloadForThisSpin(FreeSpinWonLayer::preloadPictures);
                    }
                    break;
                case JACKPOT_SYMBOL:
                    // The jackpot assigns m_dSpinWin instead of adding to it. No line score is
                    // lost because processMatchingSymbols lists special wins before line wins;
                    // that order has to stay.
                    handleJackpotWinInfo(symbol, index);
                    break;
                case BONUS_SYMBOL:
                    m_bBonusPending = true;
                    preloadForThisSpin(preloadBonusChooserPictures);
                    break;
                default:
                    m_dSpinWin += getScoreFromWinInfo(symbol, index) * getLineWinFactor();
                    break;
            }
        }
        m_pWinInfoArray->release();
    }
    const double lineBet = getLineBetInCurrentCurrency();
    if (m_bFreeSpinMode) {
        // Up to here the sum is in line bets. For example, 15 line bets at a line bet of 200,
        // doubled, make 6000; external wins of 500 add 1000; an external multiplier of 1.5 then
        // gives 10500.
        m_dSpinWin = m_dSpinWin * (lineBet * freeSpinWinMultiplier());
        m_dSpinWin += getAdditionalWinsFromExternalSources() * freeSpinWinMultiplier();
    } else {
        m_dSpinWin = lineBet * m_dSpinWin;
        m_dSpinWin += getAdditionalWinsFromExternalSources();
    }
    m_dSpinWin *= getExternalWinMultiplier();
    // The factors come from outside (rates replies, features): a win they made no amount pays nothing, and a
    // finite one past the wallet's limit pays the limit, so its whole count is always defined.
    if (!std::isfinite(m_dSpinWin) || m_dSpinWin < 0.0) {
        SmartLogger::log("BaseStage::calcWinScore - error: a win of %g on %s is no amount: nothing is paid", m_dSpinWin,
                         m_sThemeTag.c_str());
        // Has to come before the limit: std::min would let a NaN through and would turn an
        // infinite win into the full limit instead of nothing.
        m_dSpinWin = 0.0;
    }
    m_dSpinWin = std::min(m_dSpinWin, static_cast<double>(AppSettings::kMaxWalletAmount));
    m_dLineWin = m_dSpinWin;
    if (m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS) {
        int64_t count = 0;
        // Black diamonds are credited as an integer count, so the amount is converted first and
        // nothing is credited when the conversion fails.
        if (Wallet::wholeCountOf(m_dSpinWin, count)) {
            addToBlackDiamondsAndSave(count, "BaseStage::calcWinScore spin win");
        }
    } else {
        addToBalanceAndSave(m_dSpinWin, "BaseStage::calcWinScore spin win");
    }
    addToCurrentWin(m_dSpinWin);
    if (m_bShouldCalcFreeSpinsWinSum) m_dFreeSpinsWinSum += m_dSpinWin;
}

// A coin machine needs bet index 7 or higher; in any other currency every bet qualifies.
bool BaseStage::isEligibleToWinJackpot() {
    return m_nBetIndex >= 7 || m_eBetCurrencyType != CURRENCY_COINS;
}

void BaseStage::handleJackpotWinInfo(SymbolInfo* symbol, int index) {
    // Stops the ticking first, so that g_rJackpot no longer grows while the prize is taken from
    // it.
    unschedule(schedule_selector(BaseStage::onJackPot));
    m_bJackpotCounting = false;
    m_bJackpotWinPending = true;
    // Already asked for as the reels started, unless the machine laid its result out in its own way: the
    // screen opens a phase of the win display later.
    if (!isMiniJackpotWin(m_nJackpotSymbolCount)) preloadForThisSpin(preloadJackpotWinPictures);
    calculateJackpotPrize(symbol, index);
    // Sent after the calculation. At this moment m_dSpinWin is still in line bets; calcWinScore
    // applies the bet and the multipliers later.
    NotificationCenter::getInstance()->postNotification(kJackpotWinAmountCalculatedEvent);
}

// Stores the prize in line bets, because calcWinScore multiplies the sum by the line bet again.
// With factor 1, a jackpot of 50000, a score of 2 and a line bet of 100, it stores 1000, which
// becomes 100000. Without eligibility or a symbol, m_dSpinWin stays as it was.
void BaseStage::calculateJackpotPrize(SymbolInfo* symbol, int index) {
    double factor = getJackpotFactor();
    if (AppSettings::isVipTheme(m_sThemeTag) || AppSettings::isVipLoungeTheme(m_sThemeTag)) factor *= 5.0;
    if (!symbol || !isEligibleToWinJackpot()) return;
    const double lineBet = getLineBetInCurrentCurrency();
    // Written as a negation so that a NaN line bet is refused as well as zero and negative ones.
    if (!(lineBet > 0.0)) {
        SmartLogger::log("BaseStage::calculateJackpotPrize - no line bet (%f): no jackpot prize", lineBet);
        return;
    }
    m_dSpinWin = factor * g_rJackpot * symbol->returnScoreInfo(index) / lineBet;
}

// One tick of the running jackpot: raises the shared value by a fixed step, whatever time has
// passed, then stores and shows it.
void BaseStage::onJackPot(float) {
    g_rJackpot += m_fJackpotIncrement;
    AppSettings::setJackpot(static_cast<float>(g_rJackpot));
    dispJackpotLabel();
}

// Takes the amount in currency and keeps it in line bets. Without a line bet the old m_dSpinWin
// stays, but the flags still change: a win stops the counting and holds the spin open through
// m_bJackpotWinPending.
void BaseStage::setDidWinJackpot(bool won, double amount) {
    const double lineBet = getLineBetInCurrentCurrency();
    if (lineBet > 0.0) {
        m_dSpinWin = amount / lineBet;
    } else {
        SmartLogger::log("BaseStage::setDidWinJackpot - no line bet (%f)", lineBet);
    }
    m_bJackpotCounting = !won;
    m_bJackpotWinPending = won;
}

// Grows linearly with the total bet. At the lowest bet the formula gives 0.5, which is raised to
// 1; at 100 times nBetArray[18] it gives (99999 + 1) x 0.5 = 50000. There is no upper cap, so a
// larger bet goes beyond that.
double BaseStage::getJackpotFactor() {
    const double low = nBetArray[0];
    const double high = 100.0 * nBetArray[18];
    const double factor = ((m_dTotalBet - low) / (high - low) * 99999.0 + 1.0) * 0.5;
    return factor < 1.0 ? 1.0 : factor;
}

// Needs the amount calcWinScore left in currency and divides it back into line bets: 6000 at a
// line bet of 200 is 30, compared with the scaled threshold.
void BaseStage::processBigWin() {
    const double lineBet = getLineBetInCurrentCurrency();
    if (!(lineBet > 0.0)) return;
    if (m_dSpinWin / lineBet >= m_fBigWinFactor * kBigWinFromLineBets) {
        m_bBigWinBalanceHold = true;
        // While the scatter flag is set the layer is not opened here, yet the win is still marked
        // pending below, which keeps isContinueFreeSpin false.
        if (!m_bScatterIsDisplayed) {
            nonVisibleLineSys();
            dispBigWinLayer(m_dSpinWin);
        }
        m_bBigWinPending = true;
    }
}

// m_dLastWin is the running total behind the win meter. The level-up bonus is added through here
// too, and endOfSpin copies the total into the last spin's result.
void BaseStage::addToCurrentWin(double amount) {
    m_dLastWin += amount;
    dispWinLabel(m_dLastWin);
}

// Any match count other than 4 or 5 gives the base of 5. The external addition is not multiplied:
// with an addition of 3, four matches give 13 spins, or 43 on a mega free-spins machine.
int BaseStage::getNumberOfFreeSpinsFromMatchNumber(int matchNum) {
    int base = 5;
    if (matchNum == 4) base = 10;
    if (matchNum == 5) base = 15;
    const int multiplier = AppSettings::isMegaFreeSpinsMachine(m_sThemeTag) ? 4 : 1;
    return m_nExternalFreeSpinsAddition + multiplier * base;
}

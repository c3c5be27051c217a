/*
 * Draws sets of symbols by weighted chance from a table that is filled from an array and retained
 * entry by entry. The batch call asks the index draw for one table position per cell. That draw
 * lays out each symbol's weight, measured against the rates service's total, as consecutive shares
 * of 100 and picks the share a random point lands in. A special kind already recorded for the set
 * goes through a bounded redraw with a fixed fallback. The table has to be filled first: an empty
 * one gives index -1 and empty sets.
 */
#include "machines/reels/SpinResultGenerator.h"

#include <new>

#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"

using namespace qx;

namespace {

// Wild is not listed, so it may repeat within a set like a normal symbol.
bool isSpecialKind(int type) {
    return type == SCATTER_SYMBOL || type == MYSTERYBOX_SYMBOL || type == BONUS_SYMBOL || type == JACKPOT_SYMBOL;
}

}  // namespace

SpinResultGenerator* SpinResultGenerator::createWithSymbolInfoArray(Array* symbols, SymbolRatesService* rates) {
    auto* generator = new (std::nothrow) SpinResultGenerator();
    if (generator && generator->initWithSymbolInfoArray(symbols, rates)) {
        generator->autorelease();
        return generator;
    }
    // Reached after a failed allocation too, where deleting null does nothing. The object is not
    // autoreleased yet, so the pool will not release it again.
    delete generator;
    return nullptr;
}

bool SpinResultGenerator::initWithSymbolInfoArray(Array* symbols, SymbolRatesService* rates) {
    if (!symbols) {
        SmartLogger::log("SpinResultGenerator::initWithSymbolInfoArray - no symbol table");
        return false;
    }
    // A repeated init replaces the old table instead of adding to it; a call without an array has
    // returned before this and leaves the old one in place.
    releaseTable();
    for (Ref* object : *symbols) {
        auto* symbol = dynamic_cast<SymbolInfo*>(object);
        // Null entries and objects of another type are left out, so table indexes can differ from
        // positions in the array.
        if (!symbol) continue;
        symbol->retain();
        m_vSymbolTable.push_back(symbol);
    }
    m_pRatesService = rates;
    return true;
}

SpinResultGenerator::~SpinResultGenerator() {
    releaseTable();
    m_pRatesService = nullptr;
}

void SpinResultGenerator::releaseTable() {
    for (SymbolInfo* symbol : m_vSymbolTable) symbol->release();
    m_vSymbolTable.clear();
}

int SpinResultGenerator::weightOf(size_t index) const {
    if (!m_pRatesService) return 0;
    const int type = m_vSymbolTable[index]->getNType();
    // Normal symbols are weighed by their place in the table, the others by type alone. The range
    // test relies on the normal types being consecutive values.
    if (type >= NORMAL_SYMBOL1 && type <= NORMAL_SYMBOL10) {
        return m_pRatesService->returnNormalSymbolRate(static_cast<int>(index));
    }
    switch (type) {
        case SCATTER_SYMBOL:
            return m_pRatesService->returnScatterSymbolRate();
        case BONUS_SYMBOL:
            return m_pRatesService->returnBonusSymbolRate();
        case JACKPOT_SYMBOL:
            return m_pRatesService->returnJackpotSymbolRate();
        case MYSTERYBOX_SYMBOL:
            return m_pRatesService->returnMysteryboxSymbolRate();
        case WILD_SYMBOL:
            return m_pRatesService->returnWildSymbolRate();
        default:
            return 0;
    }
}

int SpinResultGenerator::generateRandomIdx() {
    if (m_vSymbolTable.empty()) return -1;
    const int last = static_cast<int>(m_vSymbolTable.size()) - 1;
    const float point = static_cast<float>(RandomSource::next() % 100u);
    const int total = m_pRatesService ? m_pRatesService->returnRateTotalNum() : 0;
    // Weights that sum to nothing give no symbol a share.
    if (total <= 0) return last;
    float bound = 0.f;
    for (size_t i = 0; i < m_vSymbolTable.size(); ++i) {
        // With weights 50 and 150 and a total of 200 the shares end at 25 and 100: point 25 gives
        // index 0, point 26 index 1. The total is the service's own figure, so the shares need not
        // reach 100.
        const float upper = static_cast<float>(bound + 100.0 / total * weightOf(i));
        if (bound <= point && point <= upper) return static_cast<int>(i);
        bound = upper;
    }
    return last;
}

SymbolInfo* SpinResultGenerator::firstNormalSymbol() const {
    for (SymbolInfo* symbol : m_vSymbolTable) {
        const int type = symbol->getNType();
        if (type >= NORMAL_SYMBOL1 && type <= NORMAL_SYMBOL10) return symbol;
    }
    return m_vSymbolTable.empty() ? nullptr : m_vSymbolTable.back();
}

std::vector<SpinResultGenerator::ResultSet> SpinResultGenerator::generateResultSet(int count, int size) {
    std::vector<ResultSet> sets;
    if (count < 1) return sets;
    sets.resize(static_cast<size_t>(count));
    if (size < 1 || m_vSymbolTable.empty()) return sets;
    for (ResultSet& set : sets) {
        set.reserve(static_cast<size_t>(size));
        std::vector<int> seen;
        bool seenScatter = false;
        bool seenMystery = false;
        bool seenBonus = false;
        bool seenJackpot = false;
        for (int cell = 0; cell < size; ++cell) {
            SymbolInfo* symbol = m_vSymbolTable[static_cast<size_t>(generateRandomIdx())];
            const int type = symbol->getNType();
            if (isSpecialKind(type)) {
                bool& flag = type == SCATTER_SYMBOL      ? seenScatter
                             : type == MYSTERYBOX_SYMBOL ? seenMystery
                             : type == BONUS_SYMBOL      ? seenBonus
                                                         : seenJackpot;
                if (!flag) {
                    flag = true;
                    seen.push_back(type);
                } else {
                    // A second one of a kind is drawn again, a bounded number of times.
                    SymbolInfo* redrawn = nullptr;
                    for (int attempt = 0; attempt < kMaxRedraws && !redrawn; ++attempt) {
                        SymbolInfo* candidate = m_vSymbolTable[static_cast<size_t>(generateRandomIdx())];
                        // Only special types are recorded in seen, so a normal or wild candidate
                        // is accepted at once.
                        if (!isSymbolExistsInResults(candidate->getNType(), seen)) redrawn = candidate;
                    }
                    // In a table of scatters alone all 100 redraws fail, and the fallback then
                    // returns the last entry, a scatter again.
                    symbol = redrawn ? redrawn : firstNormalSymbol();
                }
            }
            set.push_back(symbol);
        }
    }
    return sets;
}

bool SpinResultGenerator::isSymbolExistsInResults(int type, const std::vector<int>& types) {
    for (int seen : types) {
        if (seen == type) return true;
    }
    return false;
}

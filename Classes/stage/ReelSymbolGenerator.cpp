/*
 * Prepares the look-up tables that the inline draws read. setEntries sorts the symbol entries into
 * special kinds, and setWeights spreads the weights over one slot per random value; both finish
 * with markSpecials, because the marked table depends on the two of them. Where no table can be
 * built, draws go through drawByWalk instead.
 */
#include "stage/ReelSymbolGenerator.h"

#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "stage/WeightedSymbolDraw.h"
#include "tools/RandomSource.h"

ReelSymbolGenerator::Special ReelSymbolGenerator::specialOfType(int type) {
    switch (type) {
        case SCATTER_SYMBOL:
            return SPECIAL_SCATTER;
        case MYSTERYBOX_SYMBOL:
            return SPECIAL_MYSTERYBOX;
        case BONUS_SYMBOL:
            return SPECIAL_BONUS;
        case JACKPOT_SYMBOL:
            return SPECIAL_JACKPOT;
        default:
            return SPECIAL_COUNT;
    }
}

void ReelSymbolGenerator::setEntries(const std::vector<int>& types, const std::vector<bool>& jackpotSymbols) {
    if (types == _types && jackpotSymbols == _jackpotSymbols) return;
    _types = types;
    _jackpotSymbols = jackpotSymbols;
    _specials.assign(types.size(), SPECIAL_COUNT);
    for (size_t i = 0; i < types.size(); ++i) {
        // A flag list shorter than the types counts as false for the rest.
        const bool jackpot = i < jackpotSymbols.size() && jackpotSymbols[i];
        // The flag decides, not the type: a flagged entry is a jackpot whatever its type, and an
        // unflagged one of type JACKPOT_SYMBOL stays ordinary.
        if (jackpot) {
            _specials[i] = SPECIAL_JACKPOT;
        } else if (types[i] != JACKPOT_SYMBOL) {
            _specials[i] = specialOfType(types[i]);
        }
    }
    markSpecials();
}

void ReelSymbolGenerator::markSpecials() {
    // Starts from the unmarked table, so marks of an earlier symbol set cannot linger. A special
    // entry 3 becomes 0x8003, and fillReelRows masks it back to 3.
    _markedByValue = _entryByValue;
    for (uint16_t& value : _markedByValue) {
        if (specialOf(value) != SPECIAL_COUNT) value = static_cast<uint16_t>(value | kSpecialMark);
    }
}

namespace {

// Larger totals walk the weights instead of keeping a table.
constexpr int kMaxTableValues = 1 << 16;

}  // namespace

void ReelSymbolGenerator::setWeights(const std::vector<int>& weights, int total, bool networkOdds) {
    // _weightsSet lets the first call through even when its arguments equal the members' initial
    // values.
    if (_weightsSet && weights == _weights && total == _total && networkOdds == _network) return;
    _weightsSet = true;
    _weights = weights;
    _total = total;
    _network = networkOdds;
    // Cleared before the checks, so that an early return leaves empty tables and draws take the
    // walk.
    _entryByValue.clear();
    _markedByValue.clear();
    _bound = RandomBound();
    // Entries below kSpecialMark, so that the mark can go beside them.
    if (weights.empty() || total <= 0 || weights.size() >= static_cast<size_t>(kSpecialMark)) return;
    const int values = networkOdds ? total : 100;
    if (values > kMaxTableValues) return;
    _bound = RandomBound(static_cast<uint32_t>(values));
    _entryByValue.assign(static_cast<size_t>(values), 0);
    if (networkOdds) {
        // Whole numbers: the sum is exact whatever the weights (a float sum rounds past 2^24).
        std::vector<int64_t> sums(weights.size());
        int64_t sum = 0;
        for (size_t i = 0; i < weights.size(); ++i) sums[i] = sum += weights[i];
        for (int v = 0; v < values; ++v) {
            for (size_t i = 0; i < sums.size(); ++i) {
                // The first sum above the value wins. Weights 2, 3, 5 give sums 2, 5, 10: values 0
                // and 1 draw entry 0, 2 to 4 entry 1, 5 to 9 entry 2. A weight of 0 adds no value.
                if (sums[i] > v) {
                    _entryByValue[v] = static_cast<uint16_t>(i);
                    break;
                }
            }
        }
    } else {
        for (int v = 0; v < values; ++v) {
            const float p = static_cast<float>(v);
            float lower = 0.f;
            // The last entry takes a value that no range covers, as when float bounds end short of
            // it.
            uint16_t entry = static_cast<uint16_t>(weights.size() - 1);
            for (size_t i = 0; i < weights.size(); ++i) {
                const float upper = lower + (100.f / static_cast<float>(total)) * static_cast<float>(weights[i]);
                // Both ends count, so a shared bound goes to the earlier entry: weights 1 and 1 of
                // total 2 give 0 to 50 to entry 0 and 51 to 99 to entry 1.
                if (lower <= p && p <= upper) {
                    entry = static_cast<uint16_t>(i);
                    break;
                }
                lower = upper;
            }
            _entryByValue[v] = entry;
        }
    }
    markSpecials();
}

int ReelSymbolGenerator::entryForType(int type) const {
    for (size_t i = 0; i < _types.size(); ++i) {
        if (_types[i] == type) return static_cast<int>(i);
    }
    return 0;
}

int ReelSymbolGenerator::drawByWalk() const {
    return _network ? WeightedSymbolDraw::drawNetwork(_weights, _total)
                    : WeightedSymbolDraw::drawClassic(_weights, _total);
}

void ReelSymbolGenerator::logRedrawLimit() {
    SmartLogger::log("ReelSymbolGenerator - %d redraws found no symbol missing from the reel; the last one stays",
                     kMaxRedraws);
}

// The grid needs room for 15 entries, the last at 10 + 4. Entries and weights have to be set
// beforehand.
void ReelSymbolGenerator::fillGrid(int* grid) {
    for (int reel = 0; reel < 5; ++reel) fillReelRows(reel, grid, [](int, int) { return kNoForcedSymbol; });
}

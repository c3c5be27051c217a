/*
 * Turns the figures of the odds service into one weight per entry of the symbol table and draws an
 * entry with them. The result is a position in that table, not a symbol type. drawForSymbolTypes()
 * runs the whole path; the two draws can also be called with weights made elsewhere.
 */
#include "stage/WeightedSymbolDraw.h"

#include <cstdint>

#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"

int WeightedSymbolDraw::drawNetwork(const std::vector<int>& weights, int total) {
    if (weights.empty() || total <= 0) {
        SmartLogger::log("WeightedSymbolDraw::drawNetwork - no weights to draw from (total %d)", total);
        return 0;
    }
    // With weights 5, 3, 2 and total 10, v = 4 stops at entry 0 (5 > 4), while v = 5 goes on to
    // entry 1 (8 > 5). An entry of weight 0 never raises the sum and so is never picked by it.
    const uint32_t v = RandomSource::nextModulo(static_cast<uint32_t>(total));
    // Whole numbers: the sum is exact whatever the weights (a float sum rounds past 2^24).
    int64_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (sum > v) return static_cast<int>(i);
    }
    return 0;
}

int WeightedSymbolDraw::drawClassic(const std::vector<int>& weights, int total) {
    if (weights.empty() || total <= 0) {
        SmartLogger::log("WeightedSymbolDraw::drawClassic - no weights to draw from (total %d)", total);
        return 0;
    }
    const float p = static_cast<float>(RandomSource::nextModulo(100));
    float lower = 0.f;
    for (size_t i = 0; i < weights.size(); ++i) {
        // With weights 1 and 3 and total 4 the bounds are 0 to 25 and 25 to 100: p = 25 gives
        // entry 0, p = 26 gives entry 1.
        const float upper = lower + (100.f / static_cast<float>(total)) * static_cast<float>(weights[i]);
        if (lower <= p && p <= upper) return static_cast<int>(i);
        lower = upper;
    }
    return static_cast<int>(weights.size()) - 1;
}

std::vector<int> WeightedSymbolDraw::weightsForSymbolTypes(const SymbolRatesService* rates,
                                                           const std::vector<int>& types) {
    std::vector<int> weights;
    weightsForSymbolTypes(rates, types, weights);
    return weights;
}

void WeightedSymbolDraw::weightsForSymbolTypes(const SymbolRatesService* rates, const std::vector<int>& types,
                                               std::vector<int>& weights) {
    // Old contents are overwritten with zeros first, so a call without a service leaves zeros of
    // the right length.
    weights.assign(types.size(), 0);
    if (!rates) return;
    for (size_t i = 0; i < types.size(); ++i) {
        const int type = types[i];
        if (type >= NORMAL_SYMBOL1 && type <= NORMAL_SYMBOL10) {
            // The service is asked by position, not by type, so the order of the table's normal
            // symbols must match the order of the service's rates.
            weights[i] = rates->returnNormalSymbolRate(static_cast<int>(i));
        } else {
            switch (type) {
                case SCATTER_SYMBOL:
                    weights[i] = rates->returnScatterSymbolRate();
                    break;
                case BONUS_SYMBOL:
                    weights[i] = rates->returnBonusSymbolRate();
                    break;
                case JACKPOT_SYMBOL:
                    weights[i] = rates->returnJackpotSymbolRate();
                    break;
                case MYSTERYBOX_SYMBOL:
                    weights[i] = rates->returnMysteryboxSymbolRate();
                    break;
                case WILD_SYMBOL:
                    weights[i] = rates->returnWildSymbolRate();
                    break;
                default:
                    break;
            }
        }
    }
}

int WeightedSymbolDraw::drawForSymbolTypes(const SymbolRatesService* rates, const std::vector<int>& types,
                                           bool networkOdds) {
    if (!rates) {
        SmartLogger::log("WeightedSymbolDraw::drawForSymbolTypes - no odds service");
        return 0;
    }
    const std::vector<int> weights = weightsForSymbolTypes(rates, types);
    // The total is the service's own, not the sum of these weights; where they differ, the
    // fallback entry of each draw takes the rest.
    const int total = rates->returnRateTotalNum();
    return networkOdds ? drawNetwork(weights, total) : drawClassic(weights, total);
}

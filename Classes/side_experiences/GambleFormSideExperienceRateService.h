#pragma once
// The multipliers of the three side bets, derived once from the machine's odds when the side experience
// registers: with W the wild weight, T the total weight and N7 the weight of symbol 7 (single precision),
//   exactly two wilds on the 15 cells: 1 / (p^2 (1 - p)^13) - 1 with p = W / T,
//   symbol 7 on cell 14:                T / N7 - 1,
// each truncated toward zero and capped at 50 (a zero weight makes the quotient infinite: 50), and 2 for a
// line win.
//
// It reads the stage's odds service without owning it: the side experience makes it at registration and
// asks for the gambles at once, while the stage still holds that service.

#include "base/Ref.h"

namespace qx {
class Array;
}

class SymbolRatesService;

class GambleFormSideExperienceRateService : public qx::Ref {
public:
    static constexpr int kMaxMultiplier = 50;
    static constexpr int kLineWinMultiplier = 2;
    static constexpr int kWildCount = 2;
    static constexpr int kPositionSymbol = 7;
    static constexpr int kPosition = 14;

    static GambleFormSideExperienceRateService* create(SymbolRatesService* rates);
    bool init(SymbolRatesService* rates);

    // The count gamble (index 0), the position gamble (1) and the line-win gamble (2), unplaced, in a new
    // autoreleased array. Without odds the two derived multipliers are the cap.
    qx::Array* getDefaultGambleArray() const;

    // The two formulas on the weights.
    static int countMultiplier(int wildWeight, int totalWeight);
    static int positionMultiplier(int totalWeight, int symbolWeight);

protected:
    GambleFormSideExperienceRateService() = default;

private:
    SymbolRatesService* m_pSymbolRates = nullptr;
};

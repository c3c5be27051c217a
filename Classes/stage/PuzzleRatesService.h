#pragma once
// The odds of the puzzle side feature: per puzzle the rate N of each of its pieces (one chance in N per
// spin) and the total-bet factor of the prize for completing a puzzle. Compiled-in defaults (ten rates of
// 50 per puzzle, factor 0.1); "getpuzzlerates.php" may replace them. Nothing is saved.
//
// A reply's rates are taken only when all three lists hold integers of 1 or more (a rate is a modulus),
// and its factor only when it is a number of 0 or more; anything else keeps the values in force (logged).
// Game thread only.

#include <vector>

#include "base/Ref.h"
#include "stage/PuzzleType.h"

class PuzzleRatesService : public qx::Ref {
public:
    static constexpr int kDefaultRate = 50;
    static constexpr int kNeverRate = 2147483647;
    static constexpr float kMaxTotalBetFactor = 0.1f;
    static constexpr const char* kReplyTag = "POLL_SERVER";

    static PuzzleRatesService* create();

    bool init();
    void loadDefaultRates();
    void pollServer();
    void responseServer(qx::Ref* reply);

    float getPuzzleItemRateForAppearanceForPuzzle(PUZZLE puzzle, int item) const;
    float getPuzzleTotalBetFactorForCompletionReward() const;
    float getStoredTotalBetFactor() const { return m_fTotalBetFactor; }
    static int getPuzzleItemsCount(PUZZLE puzzle);
    static int getDefaultRateForItem(int item, PUZZLE puzzle);

private:
    PuzzleRatesService() = default;

    float m_fTotalBetFactor = kMaxTotalBetFactor;
    std::vector<std::vector<int>> m_vPuzzleItemRates;
};

/*
 * Creates spin records and lets the first result grid given to a record stand.
 */
#include "data/LastSpinResultData.h"

LastSpinResultData* LastSpinResultData::create() {
    return qx::createWith(new (std::nothrow) LastSpinResultData());
}

bool LastSpinResultData::init() {
    oddsID.clear();
    totalBet = 0.0;
    winAmount = 0.0;
    lines = 0;
    multiplier = 0;
    resultSymbolsSet = false;
    return true;
}

void LastSpinResultData::setResultSymbols(const std::vector<int>& symbols) {
    // The flag decides, not the vector's size, so an empty grid also counts as set.
    if (resultSymbolsSet) return;
    resultSymbolsSet = true;
    resultSymbols = symbols;
}

/*
 * Counts the result symbols that equal the collectible type and passes the number to countSteps,
 * so three wilds in one spin add three steps, whether or not they won.
 */
#include "side_experiences/SideExperienceChallengeCollectSymbol.h"

#include <algorithm>

bool SideExperienceChallengeCollectSymbol::shouldFireSideExperienceWithResultSet(const std::vector<int>& resultSymbols,
                                                                                 qx::Array* winInfos) {
    (void)winInfos;
    const int collected =
        static_cast<int>(std::count(resultSymbols.begin(), resultSymbols.end(), getCollectibleSymbolType()));
    return countSteps(collected);
}

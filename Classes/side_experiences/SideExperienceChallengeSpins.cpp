/*
 * Adds one step per call without looking at the result, so losing spins count too.
 */
#include "side_experiences/SideExperienceChallengeSpins.h"

bool SideExperienceChallengeSpins::shouldFireSideExperienceWithResultSet(const std::vector<int>& resultSymbols,
                                                                         qx::Array* winInfos) {
    (void)resultSymbols;
    (void)winInfos;
    return countSteps(1);
}

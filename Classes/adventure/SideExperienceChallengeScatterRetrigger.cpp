/*
 * Counts one step for each win record whose symbol has type number 11, skipping records without a
 * symbol.
 */
#include "adventure/SideExperienceChallengeScatterRetrigger.h"

#include "data/Array.h"
#include "stage/SymbolInfo.h"
#include "stage/WinInfo.h"

bool SideExperienceChallengeScatterRetrigger::shouldFireSideExperienceWithResultSet(
    const std::vector<int>& resultSymbols, qx::Array* winInfos) {
    (void)resultSymbols;
    int scatterWins = 0;
    for (size_t i = 0; winInfos && i < winInfos->count(); ++i) {
        auto* win = dynamic_cast<WinInfo*>(winInfos->objectAtIndex(i));
        SymbolInfo* symbol = win ? win->getSymInfo() : nullptr;
        if (symbol && static_cast<int>(symbol->getNType()) == 11) ++scatterWins;
    }
    // Called even with 0, so that the previous spin's steps don't linger.
    return countSteps(scatterWins);
}

/*
 * Counts the scatter records among the spin's wins and passes the sum to countSteps.
 */
#include "side_experiences/SideExperienceChallengeScatterRetrigger.h"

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
        // An empty record ends the machine's list.
        if (!symbol) break;
        if (symbol->getNType() == SCATTER_SYMBOL) ++scatterWins;
    }
    // Reached with 0 as well, for a null list or no scatter, so that the last spin's steps are
    // reset.
    return countSteps(scatterWins);
}

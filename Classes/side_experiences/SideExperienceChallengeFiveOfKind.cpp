/*
 * Walks the spin's wins until one qualifies and passes 1 or 0 to countSteps.
 */
#include "side_experiences/SideExperienceChallengeFiveOfKind.h"

#include "data/Array.h"
#include "stage/SymbolInfo.h"
#include "stage/WinInfo.h"

bool SideExperienceChallengeFiveOfKind::shouldFireSideExperienceWithResultSet(const std::vector<int>& resultSymbols,
                                                                              qx::Array* winInfos) {
    (void)resultSymbols;
    bool fiveOfKind = false;
    for (size_t i = 0; winInfos && i < winInfos->count() && !fiveOfKind; ++i) {
        auto* win = dynamic_cast<WinInfo*>(winInfos->objectAtIndex(i));
        SymbolInfo* symbol = win ? win->getSymInfo() : nullptr;
        // An empty record ends the machine's list.
        if (!symbol) break;
        if (win->getNMatchNum() != 5) continue;
        const int type = static_cast<int>(symbol->getNType());
        // The types from SCATTER_SYMBOL to MYSTERYBOX_SYMBOL, both included, are ruled out as one
        // range, so this test depends on the numeric order of the symbol types.
        fiveOfKind = type < SCATTER_SYMBOL || type > MYSTERYBOX_SYMBOL;
    }
    return countSteps(fiveOfKind ? 1 : 0);
}

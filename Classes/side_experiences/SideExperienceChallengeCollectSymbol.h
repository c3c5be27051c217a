#pragma once
// Collect a number of wilds: every wild among a spin's result symbols is a step.

#include <new>
#include <vector>

#include "data/SymbolType.h"
#include "side_experiences/SideExperienceChallenge.h"

class SideExperienceChallengeCollectSymbol : public SideExperienceChallenge {
public:
    static SideExperienceChallengeCollectSymbol* create() {
        return qx::createWith(new (std::nothrow) SideExperienceChallengeCollectSymbol());
    }
    bool init() {
        return initWithKind(SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL, 0.15f, 300, "COLLECT %d WILD SYMBOLS");
    }
    // The symbol type whose result symbols count (the wild).
    int getCollectibleSymbolType() const { return WILD_SYMBOL; }

    bool shouldFireSideExperienceWithResultSet(const std::vector<int>& resultSymbols, qx::Array* winInfos) override;

protected:
    SideExperienceChallengeCollectSymbol() = default;
};

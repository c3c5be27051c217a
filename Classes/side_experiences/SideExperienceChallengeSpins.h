/*
 * Supplies the factor, time limit and title of the spin challenge, while the base class holds the
 * goal and the count.
 */
#pragma once
// Reach a number of spins: every spin is a step.

#include <new>
#include <vector>

#include "side_experiences/SideExperienceChallenge.h"

class SideExperienceChallengeSpins : public SideExperienceChallenge {
public:
    static SideExperienceChallengeSpins* create() {
        return qx::createWith(new (std::nothrow) SideExperienceChallengeSpins());
    }
    // 480 seconds are eight minutes; the title shows 150 unless the player data sets another goal.
    bool init() { return initWithKind(SIDE_EXPERIENCE_CHALLENGE_SPINS, 0.1f, 480, "REACH %d SPINS"); }

    bool shouldFireSideExperienceWithResultSet(const std::vector<int>& resultSymbols, qx::Array* winInfos) override;

protected:
    SideExperienceChallengeSpins() = default;
};

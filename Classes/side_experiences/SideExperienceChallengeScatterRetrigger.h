#pragma once
// Trigger the scatter a number of times: every scatter win of a spin is a step.

#include <new>
#include <vector>

#include "side_experiences/SideExperienceChallenge.h"

class SideExperienceChallengeScatterRetrigger : public SideExperienceChallenge {
public:
    static SideExperienceChallengeScatterRetrigger* create() {
        return qx::createWith(new (std::nothrow) SideExperienceChallengeScatterRetrigger());
    }
    bool init() {
        return initWithKind(SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER, 4.f, 750, "TRIGGER SCATTER EVENT %d TIMES");
    }

    bool shouldFireSideExperienceWithResultSet(const std::vector<int>& resultSymbols, qx::Array* winInfos) override;

protected:
    SideExperienceChallengeScatterRetrigger() = default;
};

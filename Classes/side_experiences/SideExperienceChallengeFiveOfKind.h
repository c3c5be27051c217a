#pragma once
// Five of a kind a number of times: a spin whose wins hold a five-symbol match of a normal symbol, a wild or
// a random symbol is one step (never more in one spin); scatter, bonus, jackpot and mystery matches do not count.

#include <new>
#include <vector>

#include "side_experiences/SideExperienceChallenge.h"

class SideExperienceChallengeFiveOfKind : public SideExperienceChallenge {
public:
    static SideExperienceChallengeFiveOfKind* create() {
        return qx::createWith(new (std::nothrow) SideExperienceChallengeFiveOfKind());
    }
    bool init() {
        return initWithKind(SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, 5.f, 660, "GET FIVE OF A KIND %d TIMES");
    }

    bool shouldFireSideExperienceWithResultSet(const std::vector<int>& resultSymbols, qx::Array* winInfos) override;

protected:
    SideExperienceChallengeFiveOfKind() = default;
};

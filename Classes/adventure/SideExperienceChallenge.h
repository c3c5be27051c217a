#pragma once
// One timed challenge of the challenge side experience: a kind, a goal, a time limit, a reward factor per
// step and the count of steps made so far. Each kind decides what a spin's result counts
// (shouldFireSideExperienceWithResultSet); the side experience holds the challenge it plays (retained) and
// asks it once per spin.
//
// The goal of a kind can be replaced by the player data ("sideExperienceChallengesInfo"); it is read once,
// when the challenge is made, so a challenge keeps the goal it was shown with.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Array;
}  // namespace qx

enum SIDE_EXPERIENCE_CHALLENGE {
    SIDE_EXPERIENCE_CHALLENGE_SPINS = 0,
    SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL = 1,
    SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND = 2,
    SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER = 3,
};

class SideExperienceChallenge : public qx::Ref {
public:
    static constexpr int kKindCount = 4;
    static constexpr const char* kGoalsKey = "sideExperienceChallengesInfo";

    // The goal of a kind when the player data names none (or one that is not a positive number).
    static int defaultGoal(SIDE_EXPERIENCE_CHALLENGE kind);
    // The player-data key of the kind's goal ("spinsGoal", ...).
    static const char* goalKey(SIDE_EXPERIENCE_CHALLENGE kind);
    // A new challenge of the kind, autoreleased; nullptr for a value outside the four kinds.
    static SideExperienceChallenge* createOfKind(int kind);

    virtual SIDE_EXPERIENCE_CHALLENGE getChallengeType() { return m_eType; }
    // count / goal x 100, at most 100.
    virtual float getChallengeProgress();
    // "%d / %d" of count and goal.
    virtual std::string getChallengeProgressAsText();
    // The kind's title with the goal, e.g. "REACH 150 SPINS".
    virtual std::string getGoalTitle();
    // The time limit, in seconds.
    virtual float getTime() { return m_fTime; }
    virtual void resetProgress();
    // The goal of the kind from the player data, else its default.
    virtual int getSideExperienceChallengeGoal();
    // Counts the steps of one spin (its result symbol types, grid order, and its WinInfo records) and
    // answers whether any was counted. Each spin is passed once.
    virtual bool shouldFireSideExperienceWithResultSet(const std::vector<int>& resultSymbols, qx::Array* winInfos) = 0;
    virtual int getNumberOfStepsAchievedDuringLastSpin() { return m_nStepsDuringLastSpin; }
    virtual float getRewardFactor() { return m_fRewardFactor; }

    int getCount() const { return m_nCount; }
    // The goal this challenge plays to (fixed when it was made).
    int getGoal() const { return m_nGoal; }

protected:
    SideExperienceChallenge() = default;
    bool initWithKind(SIDE_EXPERIENCE_CHALLENGE type, float rewardFactor, float time, const char* titleFormat);
    // The spin's steps become the last spin's and are added to the count; whether there were any.
    bool countSteps(int steps);

private:
    SIDE_EXPERIENCE_CHALLENGE m_eType = SIDE_EXPERIENCE_CHALLENGE_SPINS;
    int m_nGoal = 1;
    float m_fTime = 0.f;
    float m_fRewardFactor = 0.f;
    int m_nCount = 0;
    int m_nStepsDuringLastSpin = 0;
    const char* m_pTitleFormat = "";
};

#pragma once
// One timed challenge of the challenge side experience: a kind, a goal, a time limit, a reward factor per
// step and the count of steps made so far. Each kind decides what a spin's result counts
// (shouldFireSideExperienceWithResultSet); the side experience holds the challenge it plays (retained) and
// asks it once per spin.
//
// This base alone is the challenge of no kind (createWithChallengeType): it counts nothing and shows no title
// and no progress. The four kinds (createOfKind) give it their title, which gives it its count.
//
// The goal of a kind can be replaced by the player data ("sideExperienceChallengesInfo"); it is read once,
// when the challenge is made, so a challenge keeps the goal it was shown with. A goal of 0 or below (set
// later with setGoal) reads as reached: the progress is 100 % rather than a division by it.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Array;
class Dictionary;
}  // namespace qx

// Of int, so that a type outside the four kinds (from the player data or a caller) is a value it holds.
enum SIDE_EXPERIENCE_CHALLENGE : int {
    SIDE_EXPERIENCE_CHALLENGE_SPINS = 0,
    SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL = 1,
    SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND = 2,
    SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER = 3,
};

class SideExperienceChallenge : public qx::Ref {
public:
    static constexpr int kKindCount = 4;
    static constexpr const char* kGoalsKey = "sideExperienceChallengesInfo";
    // The goal of a type outside the four kinds.
    static constexpr int kOtherTypeGoal = 5;

    // The goal of a type when the player data names none (or one that is not a positive number).
    static int defaultGoal(int type);
    // The player-data key of the type's goal ("spinsGoal", ...); "" outside the four kinds.
    static const char* goalKey(int type);
    // A new challenge of the kind, autoreleased; nullptr for a value outside the four kinds.
    static SideExperienceChallenge* createOfKind(int kind);
    // A challenge of no kind with that type, factor and time (autoreleased): it never counts a step.
    static SideExperienceChallenge* createWithChallengeType(SIDE_EXPERIENCE_CHALLENGE type, float rewardFactor,
                                                            int time);
    // Stores the goals dictionary in the player data, for the challenges made from now on.
    static void setSideExperienceChallengesInfo(qx::Dictionary* goals);

    virtual SIDE_EXPERIENCE_CHALLENGE getChallengeType() { return m_eType; }
    // count / goal x 100, at most 100; 100 for a goal of 0 or below. No kind: 0.
    virtual float getChallengeProgress();
    // "%d / %d" of count and goal. No kind: "".
    virtual std::string getChallengeProgressAsText();
    // The kind's title with the goal, e.g. "REACH 150 SPINS". No kind: "".
    virtual std::string getGoalTitle();
    // The time limit, in seconds.
    virtual int getTime() { return m_nTime; }
    // The count back to 0. No kind has none.
    virtual void resetProgress();
    // The goal of the type from the player data, else its default.
    virtual int getSideExperienceChallengeGoal();
    // Counts the steps of one spin (its result symbol types, grid order, and its WinInfo records) and
    // answers whether any was counted. Each spin is passed once. No kind: no step.
    virtual bool shouldFireSideExperienceWithResultSet(const std::vector<int>& resultSymbols, qx::Array* winInfos);
    virtual int getNumberOfStepsAchievedDuringLastSpin() { return m_nStepsInLastSpin; }
    virtual float getRewardFactor() { return m_fRewardFactor; }
    // The steps counted so far.
    int getCount() const { return m_nProgress; }

    // The goal this challenge plays to (fixed when it was made, unless set).
    int getGoal() const { return m_nGoal; }
    void setGoal(int goal) { m_nGoal = goal; }
    // Type, factor and time stored, the goal looked up, nothing counted yet.
    bool initWithChallengeType(SIDE_EXPERIENCE_CHALLENGE type, float rewardFactor, int time);

protected:
    SideExperienceChallenge() = default;
    // A kind's init: the challenge with its title format (a "%d" for the goal), which gives it its count,
    // progress and title.
    bool initWithKind(SIDE_EXPERIENCE_CHALLENGE type, float rewardFactor, int time, const char* titleFormat);
    // The spin's steps become the last spin's and are added to the count; whether there were any.
    bool countSteps(int steps);

private:
    SIDE_EXPERIENCE_CHALLENGE m_eType = SIDE_EXPERIENCE_CHALLENGE_SPINS;
    int m_nTime = 0;
    int m_nStepsInLastSpin = 0;
    float m_fRewardFactor = 0.f;
    int m_nGoal = 1;
    int m_nProgress = 0;
    // nullptr for the challenge of no kind.
    const char* m_pTitleFormat = nullptr;
};

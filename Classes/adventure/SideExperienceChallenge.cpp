/*
 * Keeps the score of one challenge: a goal fixed at the start and a count that grows spin by spin.
 * createOfKind picks the subclass, and initWithKind stores the kind's settings and looks up the
 * goal. After a spin the subclass works out its steps and hands them to countSteps, and the
 * progress methods read the count and goal from there.
 */
#include "adventure/SideExperienceChallenge.h"

#include <algorithm>
#include <cstdio>

#include "adventure/SideExperienceChallengeCollectSymbol.h"
#include "adventure/SideExperienceChallengeFiveOfKind.h"
#include "adventure/SideExperienceChallengeScatterRetrigger.h"
#include "adventure/SideExperienceChallengeSpins.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "net/SmartLogger.h"

using namespace qx;

int SideExperienceChallenge::defaultGoal(SIDE_EXPERIENCE_CHALLENGE kind) {
    switch (kind) {
        case SIDE_EXPERIENCE_CHALLENGE_SPINS:
            return 150;
        case SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL:
            return 70;
        case SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND:
            return 4;
        case SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER:
            return 5;
    }
    // A value outside the four kinds gets 1, so the goal stays a usable divisor.
    return 1;
}

const char* SideExperienceChallenge::goalKey(SIDE_EXPERIENCE_CHALLENGE kind) {
    switch (kind) {
        case SIDE_EXPERIENCE_CHALLENGE_SPINS:
            return "spinsGoal";
        case SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL:
            return "symbolsGoal";
        case SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND:
            return "fiveOfKindGoal";
        case SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER:
            return "scatterRetriggerGoal";
    }
    return "";
}

SideExperienceChallenge* SideExperienceChallenge::createOfKind(int kind) {
    switch (kind) {
        case SIDE_EXPERIENCE_CHALLENGE_SPINS:
            return SideExperienceChallengeSpins::create();
        case SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL:
            return SideExperienceChallengeCollectSymbol::create();
        case SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND:
            return SideExperienceChallengeFiveOfKind::create();
        case SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER:
            return SideExperienceChallengeScatterRetrigger::create();
        default:
            SmartLogger::log("SideExperienceChallenge::createOfKind - no kind %d", kind);
            return nullptr;
    }
}

bool SideExperienceChallenge::initWithKind(SIDE_EXPERIENCE_CHALLENGE type, float rewardFactor, float time,
                                           const char* titleFormat) {
    m_eType = type;
    m_fRewardFactor = rewardFactor;
    m_fTime = time;
    // Only the pointer is kept, so the text must outlive the challenge, as a string literal does.
    // A null becomes an empty title.
    m_pTitleFormat = titleFormat ? titleFormat : "";
    m_nCount = 0;
    m_nStepsDuringLastSpin = 0;
    // Must come after m_eType is set, because the lookup picks both the default and the
    // player-data key by kind.
    m_nGoal = getSideExperienceChallengeGoal();
    return true;
}

int SideExperienceChallenge::getSideExperienceChallengeGoal() {
    const int fallback = defaultGoal(m_eType);
    Dictionary* goals = AppSettings::getSideExperienceChallengesInfo();
    // Missing player data or a missing key is an ordinary case and gives the default without a log
    // line, unlike a bad stored value below.
    if (!goals || !goals->objectForKey(goalKey(m_eType))) return fallback;
    const int goal = ParseUtils::parseInt(goals, goalKey(m_eType));
    // The progress divides by the goal: a stored goal that is no positive number gives the default.
    if (goal <= 0) {
        SmartLogger::log(
            "SideExperienceChallenge::getSideExperienceChallengeGoal - stored %s is not a positive "
            "number, %d stands",
            goalKey(m_eType), fallback);
        return fallback;
    }
    return goal;
}

float SideExperienceChallenge::getChallengeProgress() {
    if (m_nGoal <= 0) return 100.f;
    // With a goal of 4, a count of 3 gives 75 and a count of 5 would give 125, cut to 100. Only
    // the percentage is capped: the count runs on, so the text then reads "5 / 4".
    return std::min(100.f, 100.f * static_cast<float>(m_nCount) / static_cast<float>(m_nGoal));
}

std::string SideExperienceChallenge::getChallengeProgressAsText() {
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", m_nCount, m_nGoal);
    return text;
}

std::string SideExperienceChallenge::getGoalTitle() {
    char text[96];
    // The format may take one int at most, the goal. A title longer than 95 characters is cut, not
    // overrun.
    std::snprintf(text, sizeof text, m_pTitleFormat, m_nGoal);
    return text;
}

// Goal, time limit and reward factor stay, so the same challenge can be played again from zero.
void SideExperienceChallenge::resetProgress() {
    m_nCount = 0;
    m_nStepsDuringLastSpin = 0;
}

bool SideExperienceChallenge::countSteps(int steps) {
    // Replaced on every call, so a spin without steps sets it back to 0. A negative number counts
    // as 0 and can't lower the count.
    m_nStepsDuringLastSpin = std::max(0, steps);
    m_nCount += m_nStepsDuringLastSpin;
    return m_nStepsDuringLastSpin > 0;
}

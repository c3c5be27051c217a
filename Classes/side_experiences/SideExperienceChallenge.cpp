/*
 * Builds challenges and keeps their count. A kind's init passes its title format, factor and time
 * down to initWithChallengeType, which looks up the goal in the player data or takes the default.
 * After each spin a kind works out its steps and hands them to countSteps, the one place where
 * progress grows; the progress, its text and the title are derived from count and goal on request.
 * The title format doubles as the mark of a real kind: while it is null, those getters give zero
 * or empty text.
 */
#include "side_experiences/SideExperienceChallenge.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "side_experiences/SideExperienceChallengeCollectSymbol.h"
#include "side_experiences/SideExperienceChallengeFiveOfKind.h"
#include "side_experiences/SideExperienceChallengeScatterRetrigger.h"
#include "side_experiences/SideExperienceChallengeSpins.h"

using namespace qx;

int SideExperienceChallenge::defaultGoal(int type) {
    switch (type) {
        case SIDE_EXPERIENCE_CHALLENGE_SPINS:
            return 150;
        case SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL:
            return 70;
        case SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND:
            return 4;
        case SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER:
            return 5;
        default:
            return kOtherTypeGoal;
    }
}

const char* SideExperienceChallenge::goalKey(int type) {
    switch (type) {
        case SIDE_EXPERIENCE_CHALLENGE_SPINS:
            return "spinsGoal";
        case SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL:
            return "symbolsGoal";
        case SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND:
            return "fiveOfKindGoal";
        case SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER:
            return "scatterRetriggerGoal";
        default:
            // Not null, so that the goal lookup can test the first character without a null check.
            return "";
    }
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

SideExperienceChallenge* SideExperienceChallenge::createWithChallengeType(SIDE_EXPERIENCE_CHALLENGE type,
                                                                          float rewardFactor, int time) {
    auto* challenge = new (std::nothrow) SideExperienceChallenge();
    if (!challenge) return nullptr;
    // The title format stays null on this path, so the challenge is treated as one of no kind
    // whatever type it carries.
    challenge->initWithChallengeType(type, rewardFactor, time);
    challenge->autorelease();
    return challenge;
}

void SideExperienceChallenge::setSideExperienceChallengesInfo(Dictionary* goals) {
    AppSettings::setSideExperienceChallengesInfo(goals);
}

bool SideExperienceChallenge::initWithChallengeType(SIDE_EXPERIENCE_CHALLENGE type, float rewardFactor, int time) {
    m_eType = type;
    // The type must be stored before this call, which reads it to choose the key and the default.
    m_nGoal = getSideExperienceChallengeGoal();
    m_nTime = time;
    m_fRewardFactor = rewardFactor;
    m_nProgress = 0;
    m_nStepsInLastSpin = 0;
    return true;
}

int SideExperienceChallenge::getSideExperienceChallengeGoal() {
    const int type = static_cast<int>(m_eType);
    const int fallback = defaultGoal(type);
    const char* key = goalKey(type);
    Dictionary* goals = AppSettings::getSideExperienceChallengesInfo();
    // The tests run left to right: the dictionary is checked for null before it is searched, and a
    // missing entry is told apart from one that parses to a bad number, which is logged below.
    if (!*key || !goals || !goals->objectForKey(key)) return fallback;
    const int goal = ParseUtils::parseInt(goals, key);
    // The progress divides by the goal: a stored goal that is no positive number gives the default.
    if (goal <= 0) {
        SmartLogger::log(
            "SideExperienceChallenge::getSideExperienceChallengeGoal - stored %s is not a positive "
            "number, %d stands",
            key, fallback);
        return fallback;
    }
    return goal;
}

bool SideExperienceChallenge::shouldFireSideExperienceWithResultSet(const std::vector<int>&, Array*) {
    m_nStepsInLastSpin = 0;
    return false;
}

bool SideExperienceChallenge::initWithKind(SIDE_EXPERIENCE_CHALLENGE type, float rewardFactor, int time,
                                           const char* titleFormat) {
    // The pointer is kept, not the text, so the format must outlive the challenge; the kinds pass
    // string literals.
    m_pTitleFormat = titleFormat;
    return initWithChallengeType(type, rewardFactor, time);
}

float SideExperienceChallenge::getChallengeProgress() {
    if (!m_pTitleFormat) return 0.f;
    if (m_nGoal <= 0) return 100.f;
    // With a goal of 150, 75 steps give 100 x 75 / 150 = 50, and 200 steps would give 133.3 and
    // are capped at 100. The casts keep the division from being done in integers.
    return std::min(100.f, 100.f * static_cast<float>(m_nProgress) / static_cast<float>(m_nGoal));
}

std::string SideExperienceChallenge::getChallengeProgressAsText() {
    if (!m_pTitleFormat) return std::string();
    char text[32];
    // The count is not capped here: a spin that brings 3 steps at 69 of 70 makes the text read 72
    // / 70 while the progress stays at 100.
    std::snprintf(text, sizeof text, "%d / %d", m_nProgress, m_nGoal);
    return text;
}

std::string SideExperienceChallenge::getGoalTitle() {
    if (!m_pTitleFormat) return std::string();
    char text[96];
    // The format must hold exactly one integer placeholder; a title longer than 95 characters is
    // cut.
    std::snprintf(text, sizeof text, m_pTitleFormat, m_nGoal);
    return text;
}

void SideExperienceChallenge::resetProgress() {
    if (!m_pTitleFormat) return;
    m_nProgress = 0;
    m_nStepsInLastSpin = 0;
}

bool SideExperienceChallenge::countSteps(int steps) {
    // Replaces the last spin's steps while the progress adds up: spins of 3 and then 0 steps leave
    // 0 here and 3 in the progress. A negative number counts as 0, so the progress can't go down.
    m_nStepsInLastSpin = std::max(0, steps);
    m_nProgress += m_nStepsInLastSpin;
    return m_nStepsInLastSpin > 0;
}

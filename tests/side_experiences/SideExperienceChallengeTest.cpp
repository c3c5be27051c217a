// The four challenge kinds of the challenge side experience: their table (kind, reward factor, time limit,
// goal and title), goals replaced by the player data and bad stored goals refused, what a spin counts for
// each kind, the progress, its text and its reset, a goal of 0 or below, and the challenge of no kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "side_experiences/SideExperienceChallenge.h"
#include "side_experiences/SideExperienceChallengeCollectSymbol.h"
#include "stage/SymbolInfo.h"
#include "stage/WinInfo.h"
#include "support/GameTest.h"

namespace {

// Checks the challenges through their common base interface, from creation to a finished count. A
// test gets a challenge from make(), which picks the class by kind, then feeds it spins as a
// window of 15 symbol types plus a list of win records. It reads back the steps of that spin, the
// running count, the progress and its text. Goals are taken from the stored player data when a
// challenge is created, so a test has to store its goals dictionary before it calls make().
class SideExperienceChallengeTest : public qxtest::GameTest {
protected:
    // A win record of `count` symbols of the type.
    static WinInfo* win(int type, int count) {
        SymbolInfo* symbol = SymbolInfo::create();
        symbol->setNType(static_cast<SYMBOL_TYPE>(type));
        WinInfo* record = WinInfo::create();
        record->setSymInfo(symbol);
        record->setNMatchNum(count);
        return record;
    }
    // Each pair is a symbol type and its match number. The records keep the order given, which
    // matters because a scan can end early at an empty record.
    static qx::Array* wins(const std::vector<std::pair<int, int>>& records) {
        qx::Array* array = qx::Array::create();
        for (const auto& r : records) array->addObject(win(r.first, r.second));
        return array;
    }
    // The gtest ASSERT macros cannot be used in a function that returns a value, so a null is
    // reported here with its kind and still handed back.
    static SideExperienceChallenge* make(int kind) {
        SideExperienceChallenge* challenge = SideExperienceChallenge::createOfKind(kind);
        EXPECT_NE(challenge, nullptr) << kind;
        return challenge;
    }

    // Type 3 on all 15 cells: an ordinary symbol, so a spin on this window adds nothing to the
    // wild count.
    const std::vector<int> noSymbols = std::vector<int>(15, 3);
};

TEST_F(SideExperienceChallengeTest, TheFourKindsHaveTheirFactorsTimesGoalsAndTitles) {
    struct Case {
        SIDE_EXPERIENCE_CHALLENGE kind;
        float factor;
        float time;
        int goal;
        const char* title;
    };
    const Case cases[] = {
        {SIDE_EXPERIENCE_CHALLENGE_SPINS, 0.1f, 480.f, 150, "REACH 150 SPINS"},
        {SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL, 0.15f, 300.f, 70, "COLLECT 70 WILD SYMBOLS"},
        {SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, 5.f, 660.f, 4, "GET FIVE OF A KIND 4 TIMES"},
        {SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER, 4.f, 750.f, 5, "TRIGGER SCATTER EVENT 5 TIMES"},
    };
    // A kind added to the class without a row in this table fails here instead of going untested.
    ASSERT_EQ(sizeof cases / sizeof cases[0], static_cast<size_t>(SideExperienceChallenge::kKindCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SideExperienceChallenge* challenge = make(c.kind);
        ASSERT_NE(challenge, nullptr);
        EXPECT_EQ(challenge->getChallengeType(), c.kind);
        EXPECT_FLOAT_EQ(challenge->getRewardFactor(), c.factor);
        EXPECT_FLOAT_EQ(challenge->getTime(), c.time);
        EXPECT_EQ(challenge->getSideExperienceChallengeGoal(), c.goal);
        EXPECT_EQ(challenge->getGoalTitle(), c.title);
        EXPECT_EQ(challenge->getChallengeProgressAsText(), "0 / " + std::to_string(c.goal));
        EXPECT_FLOAT_EQ(challenge->getChallengeProgress(), 0.f);
    }
    // The kinds run from 0 to 3, so 4 and -1 are the nearest values outside at either end. Both
    // give null, not a default challenge.
    EXPECT_EQ(SideExperienceChallenge::createOfKind(4), nullptr);
    EXPECT_EQ(SideExperienceChallenge::createOfKind(-1), nullptr);
    // The symbol type to collect is known only to the subclass, hence the cast. It also proves
    // that the factory picked that class for this kind.
    auto* collect = dynamic_cast<SideExperienceChallengeCollectSymbol*>(make(SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL));
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->getCollectibleSymbolType(), 15);
}

TEST_F(SideExperienceChallengeTest, StoredGoalsReplaceTheDefaultsAndBadOnesAreRefused) {
    // One entry per way a goal can be stored: a number, a number as text, a zero and text that is
    // no number. The first two are taken (3 and 12), the others fall back to the defaults 4 and 5.
    qx::Dictionary* goals = qx::Dictionary::create();
    goals->setObject(qx::Integer::create(3), "spinsGoal");
    goals->setObject(qx::String::create("12"), "symbolsGoal");
    goals->setObject(qx::Integer::create(0), "fiveOfKindGoal");
    goals->setObject(qx::String::create("many"), "scatterRetriggerGoal");
    AppSettings::setSideExperienceChallengesInfo(goals);

    SideExperienceChallenge* spins = make(SIDE_EXPERIENCE_CHALLENGE_SPINS);
    EXPECT_EQ(spins->getGoal(), 3);
    EXPECT_EQ(spins->getGoalTitle(), "REACH 3 SPINS");
    EXPECT_EQ(make(SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL)->getGoal(), 12);
    // A goal of 0 would divide the progress by 0; text that is no number is no goal.
    EXPECT_EQ(make(SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND)->getGoal(), 4);
    EXPECT_EQ(make(SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER)->getGoal(), 5);

    // A goal changed in the player data later leaves a running challenge at the goal it was shown with.
    goals->setObject(qx::Integer::create(9), "spinsGoal");
    // The same dictionary is stored again with 9 in it. The running challenge keeps 3 because it
    // took its goal at creation, while one made afterwards starts with 9.
    AppSettings::setSideExperienceChallengesInfo(goals);
    EXPECT_EQ(spins->getGoal(), 3);
    EXPECT_EQ(make(SIDE_EXPERIENCE_CHALLENGE_SPINS)->getGoal(), 9);
}

TEST_F(SideExperienceChallengeTest, EachKindCountsItsStepsOfASpin) {
    std::vector<int> threeWilds = noSymbols;
    // The first, middle and last cells, so a count that skips either end of the window comes out
    // below 3.
    threeWilds[0] = threeWilds[7] = threeWilds[14] = 15;
    struct Case {
        const char* name;
        SIDE_EXPERIENCE_CHALLENGE kind;
        std::vector<int> symbols;
        std::vector<std::pair<int, int>> wins;
        int steps;
    };
    const std::vector<int> none = noSymbols;
    // Wins are {type, match number}. Five of a kind gives at most one step a spin, however many
    // fives there are; types 11 to 14 do not count, yet one of them does not end the search, as
    // {14, 5} before {0, 5} still gives 1. Scatter gives one step per record of type 11 whatever
    // its match number, so 3 and 4 matches make 2 steps, not 7.
    const Case cases[] = {
        {"every spin", SIDE_EXPERIENCE_CHALLENGE_SPINS, none, {}, 1},
        {"three wilds", SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL, threeWilds, {{15, 3}}, 3},
        {"no wild", SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL, none, {{3, 5}}, 0},
        {"two fives count once", SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, none, {{2, 5}, {7, 5}}, 1},
        {"five wilds", SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, none, {{15, 5}}, 1},
        {"five of type 10", SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, none, {{10, 5}}, 1},
        {"four of a kind", SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, none, {{2, 4}, {3, 3}}, 0},
        {"five specials", SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, none, {{11, 5}, {12, 5}, {13, 5}, {14, 5}}, 0},
        {"a special then a five", SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, none, {{14, 5}, {0, 5}}, 1},
        {"no wins", SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, none, {}, 0},
        {"two scatter wins", SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER, none, {{11, 3}, {2, 3}, {11, 4}}, 2},
        {"no scatter win", SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER, none, {{12, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SideExperienceChallenge* challenge = make(c.kind);
        // The return value says whether the spin gave at least one step.
        EXPECT_EQ(challenge->shouldFireSideExperienceWithResultSet(c.symbols, wins(c.wins)), c.steps > 0);
        EXPECT_EQ(challenge->getNumberOfStepsAchievedDuringLastSpin(), c.steps);
        // The count equals the steps of this spin only because every row starts with a new
        // challenge; on a reused one it would add up.
        EXPECT_EQ(challenge->getCount(), c.steps);
    }
    // An empty record ends the list: what stands behind it is not counted.
    qx::Array* broken = wins({{11, 3}});
    // A record without symbol info. Of the two scatter wins around it only the first counts,
    // giving 1 and not 2.
    broken->addObject(WinInfo::create());
    broken->addObject(win(11, 3));
    SideExperienceChallenge* scatters = make(SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER);
    EXPECT_TRUE(scatters->shouldFireSideExperienceWithResultSet(noSymbols, broken));
    EXPECT_EQ(scatters->getNumberOfStepsAchievedDuringLastSpin(), 1);
    qx::Array* brokenFives = qx::Array::create();
    // With the empty record in front, the five of a kind behind it is never reached.
    brokenFives->addObject(WinInfo::create());
    brokenFives->addObject(win(2, 5));
    EXPECT_FALSE(
        make(SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND)->shouldFireSideExperienceWithResultSet(noSymbols, brokenFives));
    // No win list at all is a spin without wins.
    SideExperienceChallenge* scatter = make(SIDE_EXPERIENCE_CHALLENGE_SCATTER_RETRIGGER);
    EXPECT_FALSE(scatter->shouldFireSideExperienceWithResultSet(noSymbols, nullptr));
    EXPECT_FALSE(
        make(SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND)->shouldFireSideExperienceWithResultSet(noSymbols, nullptr));
}

TEST_F(SideExperienceChallengeTest, ProgressGrowsWithTheCountStopsAtAHundredAndResets) {
    SideExperienceChallenge* wilds = make(SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL);
    // Wilds on all 15 cells give 15 steps a spin, counted from the window alone since no win list
    // is passed.
    std::vector<int> window(15, 15);
    wilds->shouldFireSideExperienceWithResultSet(window, nullptr);
    EXPECT_EQ(wilds->getChallengeProgressAsText(), "15 / 70");
    // 15 of 70 is about 21.43: progress is a percentage, not a fraction of 1.
    EXPECT_NEAR(wilds->getChallengeProgress(), 100.f * 15.f / 70.f, 1e-4);
    // Four more spins bring the count from 15 to 75, past the goal of 70.
    for (int i = 0; i < 4; ++i) wilds->shouldFireSideExperienceWithResultSet(window, nullptr);
    // 75 of 70: the count goes on, the progress stops at a full bar.
    EXPECT_EQ(wilds->getChallengeProgressAsText(), "75 / 70");
    EXPECT_FLOAT_EQ(wilds->getChallengeProgress(), 100.f);
    // A spin without a step leaves the count and makes the last spin's steps 0.
    EXPECT_FALSE(wilds->shouldFireSideExperienceWithResultSet(noSymbols, nullptr));
    EXPECT_EQ(wilds->getNumberOfStepsAchievedDuringLastSpin(), 0);
    EXPECT_EQ(wilds->getCount(), 75);
    wilds->resetProgress();
    EXPECT_EQ(wilds->getCount(), 0);
    EXPECT_FLOAT_EQ(wilds->getChallengeProgress(), 0.f);
}

TEST_F(SideExperienceChallengeTest, AGoalOfZeroOrBelowReadsAsReached) {
    // setGoal() takes a 0 that stored goals would refuse, so the progress itself has to cope with
    // it.
    for (int goal : {0, -3}) {
        SCOPED_TRACE(goal);
        SideExperienceChallenge* spins = make(SIDE_EXPERIENCE_CHALLENGE_SPINS);
        spins->setGoal(goal);
        // Full before any spin: with a count of 0, a plain division would give no number for goal
        // 0 and an empty bar for -3.
        EXPECT_FLOAT_EQ(spins->getChallengeProgress(), 100.f);
        spins->shouldFireSideExperienceWithResultSet(noSymbols, nullptr);
        EXPECT_FLOAT_EQ(spins->getChallengeProgress(), 100.f);
        // The text shows the raw numbers, "1 / 0" and "1 / -3"; only the progress is bounded.
        EXPECT_EQ(spins->getChallengeProgressAsText(), "1 / " + std::to_string(goal));
    }
}

TEST_F(SideExperienceChallengeTest, TheChallengeOfNoKindCountsAndShowsNothing) {
    // Built directly as the base class, it keeps the type, factor and time it is given and still
    // looks up its goal by type, here 4.
    SideExperienceChallenge* plain =
        SideExperienceChallenge::createWithChallengeType(SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND, 2.5f, 90);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getChallengeType(), SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND);
    EXPECT_FLOAT_EQ(plain->getRewardFactor(), 2.5f);
    EXPECT_EQ(plain->getTime(), 90);
    EXPECT_EQ(plain->getGoal(), 4);
    // The same record would be one step for the real five of a kind challenge; the base class
    // counts nothing.
    EXPECT_FALSE(plain->shouldFireSideExperienceWithResultSet(noSymbols, wins({{2, 5}})));
    EXPECT_EQ(plain->getNumberOfStepsAchievedDuringLastSpin(), 0);
    EXPECT_FLOAT_EQ(plain->getChallengeProgress(), 0.f);
    EXPECT_EQ(plain->getChallengeProgressAsText(), "");
    EXPECT_EQ(plain->getGoalTitle(), "");
    // A type outside the four kinds plays to 5, whatever the player data holds.
    qx::Dictionary* goals = qx::Dictionary::create();
    goals->setObject(qx::Integer::create(9), "spinsGoal");
    SideExperienceChallenge::setSideExperienceChallengesInfo(goals);
    EXPECT_EQ(
        SideExperienceChallenge::createWithChallengeType(static_cast<SIDE_EXPERIENCE_CHALLENGE>(7), 1.f, 10)->getGoal(),
        5);
    // Shows that the stored 9 was in force, so the 5 above comes from the unknown type and not
    // from data that was never read.
    EXPECT_EQ(make(SIDE_EXPERIENCE_CHALLENGE_SPINS)->getGoal(), 9);
}

}  // namespace

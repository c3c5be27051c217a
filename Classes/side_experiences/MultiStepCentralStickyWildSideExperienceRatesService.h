#pragma once
// The five numbers of the central sticky wild of "underwater_mystery": the counted lines that complete the
// bar's first and second step (the second counted from the start of the first), the free spins of the third
// step, and the line-win factors while the wild is one and three columns wide. Compiled-in 100, 300, 3,
// 0.125 and 0.125; "getunderwatermysteryrates.php" may replace them, all five together or none.
//
// A reply is taken only when every member is there with its type (the counts JSON integers of at least 1,
// the factors JSON numbers with a fraction or an exponent, above 0 as single-precision floats) and the
// second step's lines are above the first's: the bar divides by their difference. Anything else keeps the
// values in force and logs.
//
// The experience makes one at every registration and keeps it; Instance() names the latest made, until it
// goes. Game thread only.

#include "base/Ref.h"

class MultiStepCentralStickyWildSideExperienceRatesService : public qx::Ref {
public:
    static constexpr int kDefaultLinesRequiredForStateTwo = 100;
    static constexpr int kDefaultLinesRequiredForStateThree = 300;
    static constexpr int kDefaultSpinsInThirdState = 3;
    static constexpr float kDefaultLineWinFactor = 0.125f;
    static constexpr const char* kEndpoint = "getunderwatermysteryrates.php";
    static constexpr const char* kLinesForStateTwoKey =
        "multi_step_sticky_wild_side_experience_lines_required_for_state_two";
    static constexpr const char* kLinesForStateThreeKey =
        "multi_step_sticky_wild_side_experience_lines_required_for_state_three";
    static constexpr const char* kSpinsInThirdStateKey = "multi_step_sticky_wild_side_experience_spins_in_third_state";
    static constexpr const char* kStateTwoFactorKey =
        "multi_step_sticky_wild_side_experience_state_two_line_win_factor";
    static constexpr const char* kStateThreeFactorKey =
        "multi_step_sticky_wild_side_experience_state_three_line_win_factor";

    // Autoreleased, with the defaults, made the Instance(), its poll sent.
    static MultiStepCentralStickyWildSideExperienceRatesService* create();
    // The same without the poll, for replies fed by hand (tests, the fuzz target); not the Instance().
    static MultiStepCentralStickyWildSideExperienceRatesService* createWithoutPoll();
    static MultiStepCentralStickyWildSideExperienceRatesService* Instance();
    ~MultiStepCentralStickyWildSideExperienceRatesService() override;

    bool init();
    void pollServer();
    void responsePollServer(qx::Ref* reply);

    int getMultiStepStickyWildSideExperienceLinesRequiredForStateTwo() const { return m_nLinesForStateTwo; }
    int getMultiStepStickyWildSideExperienceLinesRequiredForStateThree() const { return m_nLinesForStateThree; }
    int getMultiStepStickyWildSideExperienceSpinsInThirdState() const { return m_nSpinsInThirdState; }
    // Step 2: the three-column factor; step 1: the one-column factor; 1 for any other step.
    float getLineWinFactorForStep(int step) const;

protected:
    MultiStepCentralStickyWildSideExperienceRatesService() = default;

private:
    void setDefaults();

    int m_nLinesForStateTwo = kDefaultLinesRequiredForStateTwo;
    int m_nLinesForStateThree = kDefaultLinesRequiredForStateThree;
    int m_nSpinsInThirdState = kDefaultSpinsInThirdState;
    float m_fStateTwoFactor = kDefaultLineWinFactor;
    float m_fStateThreeFactor = kDefaultLineWinFactor;
};

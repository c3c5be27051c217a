#pragma once
// The prize factor of the eight-look bar: a completed bar pays the total bets made while it filled times
// this factor. Compiled-in 0.13 (held in single precision, as the server's figure is); the game server's
// "getCollectSymbolWithMultipleVisualStatesSideExperienceRates.php" may replace it once per process. A reply
// changes the factor only with a number above 0; anything else keeps the factor in force (logged).
// Game thread only; the single service lives as long as the process.

#include "base/Ref.h"

class CollectSymbolWithMultipleVisualStatesSideExperienceRatesService : public qx::Ref {
public:
    static constexpr float kDefaultPrizeFactor = 0.13f;
    static constexpr const char* kEndpoint = "getCollectSymbolWithMultipleVisualStatesSideExperienceRates.php";
    static constexpr const char* kFactorKey =
        "collect_symbol_with_multiple_visual_states_side_experience_total_bet_prize_factor";

    // Made on first use, with its default and its one poll sent.
    static CollectSymbolWithMultipleVisualStatesSideExperienceRatesService* instance();
    // A service of its own for a test or a fuzz target, not the instance(), polling nothing.
    static CollectSymbolWithMultipleVisualStatesSideExperienceRatesService* create();

    // The default factor and the poll.
    bool init();
    void pollServer();
    void responsePollServer(qx::Ref* reply);
    double getPrizeFactor() const { return m_dPrizeFactor; }

protected:
    CollectSymbolWithMultipleVisualStatesSideExperienceRatesService() = default;

private:
    double m_dPrizeFactor = static_cast<double>(kDefaultPrizeFactor);
};

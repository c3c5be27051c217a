#pragma once
// The odds of the migrating tall wilds of "luxurious_ladies": a tall wild comes with chance 1 in the
// appearance odds per spin (compiled-in 6), and one that comes lands in the window with chance 1 in the
// result-set odds (compiled-in 3). A service starts from the compiled-in odds, asks the game server once
// ("getmigratingtallwildsideexperiencerates.php") and, on a reply that parses, posts kReceivedEvent.
//
// Each member of the reply is taken on its own, only as an integer of 0 or more: a missing, null or
// non-integer member, and a negative one (a 1-in-N draw below 0 has no meaning), keeps the odds in force
// (logged). 0 is kept as the server's "practically never": the draws treat it without a modulo by zero.
// Game thread only.

#include "base/Ref.h"

class MigratingTallWildsSideExperienceRatesService : public qx::Ref {
public:
    static constexpr int kDefaultAppearanceOdds = 6;
    static constexpr int kDefaultResultSetOdds = 3;
    static constexpr const char* kEndpoint = "getmigratingtallwildsideexperiencerates.php";
    static constexpr const char* kAppearanceKey = "odds_for_tall_wild_appearance";
    static constexpr const char* kResultSetKey = "odds_for_tall_wild_appearance_on_result_set";
    static constexpr const char* kReceivedEvent = "MIGRATING_TALL_WILDS_RECEIVED_ODDS_FROM_SERVER";

    // The defaults and the one poll; autoreleased.
    static MigratingTallWildsSideExperienceRatesService* create();

    bool init();
    void pollServer();
    void responsePollServer(qx::Ref* reply);

    int getOddsForTallWildAppearence() const { return m_nAppearanceOdds; }
    int getOddsForTallWildAppearenceOnResultSet() const { return m_nResultSetOdds; }

protected:
    MigratingTallWildsSideExperienceRatesService() = default;

private:
    int m_nAppearanceOdds = kDefaultAppearanceOdds;
    int m_nResultSetOdds = kDefaultResultSetOdds;
};

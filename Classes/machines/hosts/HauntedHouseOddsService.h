#pragma once
// The tunable numbers of the haunted-house machine: how rare a ghost is on a spin (one in N, by the number of
// ghosts the lantern already holds, between the odds at the 50,000-coin bet and above and those at the lowest
// bet), the weights of the special ghost a full lantern blows out, and the range of the balance ghost's prize
// as multiples of the total bet. One service belongs to the stage.
//
// create() hands the caller the only reference (not autoreleased). The service observes the two reply
// notifications of the request hub from creation until it is destroyed: the reply body (a qx::String) on
// success, anything on failure (which puts the defaults back).
//
// A reply is a JSON object whose "data" object may hold "odds" (at least five integers: the weights of ghost
// types 0 to 4; 0 and 3 are always 0, so the server steers the sack, bonus and balance ghosts only),
// "minProbabilityForGhost" and "maxProbabilityForGhost" (at least six integers each, one in N by lantern
// count 0 to 5) and "maxBalanceGhostWin" / "minBalanceGhostWin" (an integer, or a text of one). Each member is
// taken whole or not at all, and a missing one keeps what is in force: a table that is shorter, holds
// another kind, or holds an odds value below 1 (a modulus of the spin's draw) or a negative weight is
// refused and logged; a balance multiplier below 1 is ignored, and a pair whose minimum would be above its
// maximum keeps the previous pair (the prize's range would wrap). Game thread only.

#include <array>
#include <cstdint>

#include "base/Ref.h"

// The ghost a spin or a blown-out lantern brings; shared by the stage, the ghost and the service.
enum GHOST_TYPES : int { NO_GHOST = 0, FLYING_SACK_GHOST = 1, BONUS_GHOST = 2, PLAIN_GHOST = 3, BALANCE_GHOST = 4 };

class HauntedHouseOddsService : public qx::Ref {
public:
    static constexpr const char* kSuccessNotification = "HAUNTED_HOUSE_POLL_SERVICE_SUCCESS";
    static constexpr const char* kFailureNotification = "HAUNTED_HOUSE_POLL_SERVICE_FAILURE";
    static constexpr const char* kEndpoint = "haunted/gethauntedodds.php";
    static constexpr int kGhostTypeCount = 5;
    // Lantern counts 0 to 5 (a full lantern of 6 never waits for another ghost: it reads entry 5).
    static constexpr int kOddsCount = 6;

    static HauntedHouseOddsService* create();
    ~HauntedHouseOddsService() override;

    void loadDefaults();
    // Asks the endpoint with the common parameters and "deviceid"; the answer comes as one of the two
    // notifications in a later frame.
    void pollServer();
    // Observer of kSuccessNotification: the reply body as a qx::String.
    void pollServerSuccess(qx::Ref* body);
    // Observer of kFailureNotification.
    void pollServerFailure(qx::Ref* body);

    // One in N for a lantern count; a count below 0 reads entry 0, one of 6 or more entry 5.
    int getMinGhostForXSpins(int count) const;
    int getMaxGhostForXSpins(int count) const;
    int getMinBalanceGhostWin() const { return m_nMinBalanceGhostWin; }
    int getMaxBalanceGhostWin() const { return m_nMaxBalanceGhostWin; }
    int getGhostWeight(int type) const;

    // A ghost type drawn by the weights; a permission withheld takes its type out of this draw only (bonus:
    // type 2, plain: type 3, sack: type 1). Type 0 (none), without a draw, when the weights left sum to 0.
    int getRandomGhost(bool allowBonusGhost, bool allowPlainGhost, bool allowSackGhost);

private:
    HauntedHouseOddsService() = default;

    std::array<int, kGhostTypeCount> m_nGhostWeights = {};
    std::array<int, kOddsCount> m_nMinGhostOdds = {};
    std::array<int, kOddsCount> m_nMaxGhostOdds = {};
    int m_nMinBalanceGhostWin = 0;
    int m_nMaxBalanceGhostWin = 0;
};

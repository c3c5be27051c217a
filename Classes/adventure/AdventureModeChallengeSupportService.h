#pragma once
// Challenges that customer support granted the player as completed. Each time the game becomes active it
// asks "adventuremode/getadventuremodesupport.php" (the player's social-network id and the device id); a reply
// {"status": "success", "challenges": ["<UUID>", ...]} completes those challenges on every map through the
// challenge manager's completion rules (their rewards are not paid) and leaves the player on the map that was
// current. A reply that is no success, has no list, or holds an element that is not a text completes nothing.
// While a challenge runs the completions wait until it is over (each map is loaded in turn, which a run must
// not see). Made on first use and kept for the life of the process. Game thread only.

#include <new>

#include "base/Ref.h"

namespace qx {
class Array;
}  // namespace qx

class AdventureModeChallengeManager;

class AdventureModeChallengeSupportService : public qx::Ref {
public:
    static constexpr const char* kEndpoint = "adventuremode/getadventuremodesupport.php";
    static constexpr const char* kReplyTag = "ADVENTURE_MODE_CHALLENGE_SUPPORT_SERVICE";

    // The shared service, made on first use; it observes its reply tag.
    static AdventureModeChallengeSupportService* Instance();
    // Makes the shared service on first use, then pollService.
    static void pollServer();
    void pollService();
    void pollServerResponse(qx::Ref* reply);
    // Completes the UUIDs on every map of the manager (the shared one when none is given).
    void onGotChallengesFromSupport(qx::Array* list, AdventureModeChallengeManager* manager = nullptr);

    ~AdventureModeChallengeSupportService() override;
    bool init();

protected:
    AdventureModeChallengeSupportService() = default;

private:
    void completeOnEveryMap(qx::Array* list, AdventureModeChallengeManager* manager);
};

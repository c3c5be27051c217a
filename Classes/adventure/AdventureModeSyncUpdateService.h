#pragma once
// Uploads the adventure progress so that it follows the player to other devices: each time a challenge is
// completed the progress of every unlocked challenge of the current map goes to
// "adventuremode/updatesyncchallenges.php" as form fields of their own, "challenges[<UUID>][<key>]=<value>"
// ("UUID", "state" and the kind's count; a find-item challenge sends "findItem", the number of items found).
// The reply is only logged. One listener, made with the first upload, serves every upload for the life of
// the process. Game thread only.

#include <new>
#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

class AdventureModeChallengeManager;

class AdventureModeSyncUpdateService : public qx::Ref {
public:
    static constexpr const char* kEndpoint = "adventuremode/updatesyncchallenges.php";
    static constexpr const char* kReplyTag = "UPDATE_SERVER_SYNC_DATA";

    // An autoreleased service that observes the reply tag until it is destroyed.
    static AdventureModeSyncUpdateService* create() {
        return qx::createWith(new (std::nothrow) AdventureModeSyncUpdateService());
    }
    ~AdventureModeSyncUpdateService() override;
    bool init();

    // Sends the manager's (the shared one when none is given) unlocked challenges.
    static void updateServerSyncData(AdventureModeChallengeManager* manager = nullptr);
    // The form text of the upload: the manager's serialised unlocked challenges, find-item records with
    // their count of found items in place of the dictionary of items.
    static std::string challengesFormText(AdventureModeChallengeManager* manager);
    void responseUpdateServerSyncData(qx::Ref* reply);

protected:
    AdventureModeSyncUpdateService() = default;
};

#pragma once
// Restores a map's adventure progress from the game server's challenge records (the "challenges" of the
// sync-information reply: one dictionary of texts per challenge, "UUID" and "state" required, the progress
// under "eventCount", "score" or "symbolCount"; a find-item record counts through its state only). Made for
// one map's restore and dropped after it; it holds its own collection of the map, apart from the manager's.
//
// The restore never loses local progress: it starts from the map's own progress (the manager's, when the map
// is the current one; else the map's progress file; the definitions alone when there is none), takes a
// server count only when it is larger, and completes the challenges the server lists as completed in stage
// and mark order, within the unlock rules (a challenge whose previous one is not completed is passed over; a
// chapter whose medals are not reached ends the pass). A map none of whose challenges has a record is not
// written. A map other than the current one records its own highest restored stage as its last active one.
// While a challenge runs on the current map, that map's restore waits until the run is over (the manager
// saves its own progress on every event of the run, which would undo it).
// Game thread only.

#include <functional>
#include <new>
#include <string>

#include "base/Ref.h"

namespace qx {
class Array;
class Dictionary;
}  // namespace qx

class AdventureModeChallenge;
class AdventureModeChallengeCollection;
class AdventureModeChallengeManager;

class AdventureModeSyncService : public qx::Ref {
public:
    // A service of the shared manager, or of the given one.
    static AdventureModeSyncService* create(AdventureModeChallengeManager* manager = nullptr);
    ~AdventureModeSyncService() override;
    bool init(AdventureModeChallengeManager* manager);

    // g_nPageState while the adventure map is on show.
    static constexpr int kAdventureMapPageState = 4;

    // The restore of the sync-information reply: every map of AppSettings::getAllChallengeMapTags in turn
    // through restoreMap, with a service of its own.
    static void restoreEveryMap(qx::Array* records, AdventureModeChallengeManager* manager = nullptr);
    // syncChallengesForMap, then "SYNC_EXISTS_FOR_<map>" is 1 (the manager reloads the map when it next
    // becomes current) and, when the player is on that very map, the manager reloads it now.
    void restoreMap(const std::string& mapTag, qx::Array* records);
    // Restores one map from the records; true when the map's progress was written (or waits for a run).
    bool syncChallengesForMap(const std::string& mapTag, qx::Array* records);
    // Completes the listed challenges of the service's collection, in stage and mark order and within the
    // unlock rules, then saves the map.
    void completeChallengesForMap(const std::string& mapTag, qx::Array* uuids);
    // Writes the service's collection as the map's progress file.
    void saveDataForMap(const std::string& mapTag);
    AdventureModeChallengeCollection* getCollection() const { return _collection; }

    // The record's count of the challenge's kind, when present and larger than the challenge's own; true when
    // the challenge took it. Find-item challenges take nothing (a count cannot name the items found).
    static bool restoreCountFromRecord(AdventureModeChallenge* challenge, qx::Dictionary* record);
    // Runs work now when the manager runs no challenge, else once the run is over (looked at every half
    // second on the owner, which must outlive the wait).
    static void runWhenNoChallengeRuns(AdventureModeChallengeManager* manager, qx::Ref* owner, const std::string& key,
                                       std::function<void()> work);

protected:
    AdventureModeSyncService() = default;

private:
    // The map's own progress into the collection; the file's last active stage, 0 without one.
    int loadLocalProgress(const std::string& mapTag);
    bool isCurrentMap(const std::string& mapTag) const;

    AdventureModeChallengeManager* _manager = nullptr;
    AdventureModeChallengeCollection* _collection = nullptr;
    // The last active stage written for a map other than the manager's current one.
    int _lastActiveStageIndex = 0;
};

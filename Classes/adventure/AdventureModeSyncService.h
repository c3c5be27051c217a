#pragma once
// Keeps the adventure progress in step between devices: the server's challenge records (one dictionary of
// texts per challenge, keyed by "UUID") restore a map's progress. Made for one map's restore and dropped
// after it. Game thread only.

#include <string>

#include "base/Ref.h"

namespace qx {
class Array;
}  // namespace qx

class AdventureModeSyncService : public qx::Ref {
public:
    static AdventureModeSyncService* create();
    bool init() { return true; }

    // Restores the map's progress from the records. The challenge definitions and the progress file the
    // records are merged into come with the challenge manager's maps; until then the records are only counted.
    void syncChallengesForMap(const std::string& mapTag, qx::Array* records);

protected:
    AdventureModeSyncService() = default;
};

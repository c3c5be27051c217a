#include "adventure/AdventureModeSyncService.h"

#include <new>

#include "data/Array.h"
#include "net/SmartLogger.h"

AdventureModeSyncService* AdventureModeSyncService::create() {
    return qx::createWith(new (std::nothrow) AdventureModeSyncService());
}

void AdventureModeSyncService::syncChallengesForMap(const std::string& mapTag, qx::Array* records) {
    SmartLogger::log("AdventureModeSyncService::syncChallengesForMap - %s: %d challenge records, no progress file yet",
                     mapTag.c_str(), records ? static_cast<int>(records->count()) : 0);
}

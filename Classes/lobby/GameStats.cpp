/*
 * Keeps a spin counter in persistent storage; each increment reads the stored value, adds one and
 * flushes, with no copy held in memory.
 */
#include "lobby/GameStats.h"

#include "platform/KeyValueStore.h"

namespace {
const char* const kTotalSpinsEverKey = "totalSpinsEver";
}  // namespace

int GameStats::getTotalSpinsEver() {
    return qx::KeyValueStore::getInstance()->getIntegerForKey(kTotalSpinsEverKey, 0);
}

void GameStats::incrementTotalSpinsEver() {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setIntegerForKey(kTotalSpinsEverKey, getTotalSpinsEver() + 1);
    store->flush();
}

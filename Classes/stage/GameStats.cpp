/*
 * Reads and raises counters in the key-value store; the spin methods only supply their key to the
 * two general ones.
 */
#include "stage/GameStats.h"

#include "platform/KeyValueStore.h"

namespace {
const char* const kTotalSpinsEverKey = "totalSpinsEver";
}  // namespace

int64_t GameStats::getTotalSpinsEver() {
    return getLongFromDefaults(kTotalSpinsEverKey);
}

void GameStats::incrementTotalSpinsEver() {
    incrementLongValueInDefaults(kTotalSpinsEverKey, 1);
}

int64_t GameStats::getLongFromDefaults(const std::string& key) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // Earlier versions kept the counter through the 32-bit accessor; its value still counts.
    if (store->getTypeForKey(key) == qx::KeyValueType::INTEGER) return store->getIntegerForKey(key, 0);
    return store->getLongForKey(key, 0);
}

void GameStats::incrementLongValueInDefaults(const std::string& key, int64_t delta) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // Reading through getLongFromDefaults() makes a value still stored as INTEGER the base of the
    // sum: 41 with delta 1 is written as the long 42.
    store->setLongForKey(key, getLongFromDefaults(key) + delta);
    store->flush();
}

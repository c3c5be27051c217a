#pragma once
// The typed reads and the write-and-flush of AppSettings' accessors, shared by its source files: every
// setter of the facade flushes, so a value is on disk when the setter returns. The writes answer whether
// it is: a flush that fails keeps the value queued in the store for the next flush (the store logs the
// failure once), so a caller only needs the answer to avoid saying that something was saved.
//
// A restored backup or a damaged row is outside input too (data/OutsideNumber.h): a stored number that becomes
// money, a price or a count (a pot, a jackpot amount, a goal, a kept prize, a counter) is read back through
// the checked forms below, with its range, never with the plain typed reads. Each answers the stored number
// when the key holds one of its kind (a whole kind, INTEGER or LONG, for the whole forms; FLOAT or DOUBLE
// for readCheckedDouble) that is finite and within [lo, hi]; `fallback` while the key is absent or holds
// another kind, as the typed reads answer; and `fallback` for a number outside the range, its refusal logged
// as "AppSettings - refused stored <key> <value>, <fallback> used".

#include <cstdint>
#include <string>

#include "platform/KeyValueStore.h"

namespace appsettings_store {

inline qx::KeyValueStore* store() {
    return qx::KeyValueStore::getInstance();
}

inline bool readBool(const std::string& key, bool fallback) {
    return store()->getBoolForKey(key, fallback);
}

inline int readInt(const std::string& key, int fallback) {
    return store()->getIntegerForKey(key, fallback);
}

double readCheckedDouble(const std::string& key, double lo, double hi, double fallback);
int readCheckedInt(const std::string& key, int lo, int hi, int fallback);
int64_t readCheckedLong(const std::string& key, int64_t lo, int64_t hi, int64_t fallback);

inline bool writeBool(const std::string& key, bool value) {
    store()->setBoolForKey(key, value);
    return store()->flush();
}

inline bool writeInt(const std::string& key, int value) {
    store()->setIntegerForKey(key, value);
    return store()->flush();
}

inline bool writeFloat(const std::string& key, float value) {
    store()->setFloatForKey(key, value);
    return store()->flush();
}

inline bool writeText(const std::string& key, const std::string& value) {
    store()->setStringForKey(key, value);
    return store()->flush();
}

}  // namespace appsettings_store

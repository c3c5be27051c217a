#pragma once
// The typed reads and the write-and-flush of AppSettings' accessors, shared by its source files: every
// setter of the facade flushes, so a value is on disk when the setter returns. The writes answer whether
// it is: a flush that fails keeps the value queued in the store for the next flush (the store logs the
// failure once), so a caller only needs the answer to avoid saying that something was saved.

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

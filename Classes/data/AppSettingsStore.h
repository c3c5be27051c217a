#pragma once
// The typed reads and the write-and-flush of AppSettings' accessors, shared by its source files: every
// setter of the facade flushes, so a value is on disk when the setter returns.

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

inline void writeBool(const std::string& key, bool value) {
    store()->setBoolForKey(key, value);
    store()->flush();
}

inline void writeInt(const std::string& key, int value) {
    store()->setIntegerForKey(key, value);
    store()->flush();
}

inline void writeFloat(const std::string& key, float value) {
    store()->setFloatForKey(key, value);
    store()->flush();
}

inline void writeText(const std::string& key, const std::string& value) {
    store()->setStringForKey(key, value);
    store()->flush();
}

}  // namespace appsettings_store

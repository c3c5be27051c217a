#include "data/AppSettingsStore.h"

#include <cinttypes>

#include "data/OutsideNumber.h"
#include "data/SmartLogger.h"

namespace appsettings_store {

namespace {

// The kind of number a key holds: a whole kind (INTEGER, LONG) is given in `whole`, a real kind (FLOAT, DOUBLE)
// in `real`. An absent key and a value of another kind hold none, and read as the fallback, as the plain typed
// reads answer them.
enum class Held { None, Whole, Real };

Held storedNumber(const std::string& key, int64_t& whole, double& real) {
    qx::KeyValueStore* kv = store();
    switch (kv->getTypeForKey(key)) {
        case qx::KeyValueType::INTEGER:
            whole = kv->getIntegerForKey(key, 0);
            return Held::Whole;
        case qx::KeyValueType::LONG:
            whole = kv->getLongForKey(key, 0);
            return Held::Whole;
        case qx::KeyValueType::FLOAT:
            real = kv->getFloatForKey(key, 0.f);
            return Held::Real;
        case qx::KeyValueType::DOUBLE:
            real = kv->getDoubleForKey(key, 0.0);
            return Held::Real;
        default:
            return Held::None;
    }
}

void refuse(const std::string& key, double number, double fallback) {
    SmartLogger::log("AppSettings - refused stored %s %g, %g used", key.c_str(), number, fallback);
}

}  // namespace

double readCheckedDouble(const std::string& key, double lo, double hi, double fallback) {
    int64_t whole = 0;
    double number = 0.0;
    if (storedNumber(key, whole, number) != Held::Real) return fallback;
    if (OutsideNumber::inRange(number, lo, hi)) return number;
    refuse(key, number, fallback);
    return fallback;
}

int64_t readCheckedLong(const std::string& key, int64_t lo, int64_t hi, int64_t fallback) {
    int64_t whole = 0;
    double number = 0.0;
    if (storedNumber(key, whole, number) != Held::Whole) return fallback;
    if (whole >= lo && whole <= hi) return whole;
    SmartLogger::log("AppSettings - refused stored %s %" PRId64 ", %" PRId64 " used", key.c_str(), whole, fallback);
    return fallback;
}

int readCheckedInt(const std::string& key, int lo, int hi, int fallback) {
    return static_cast<int>(readCheckedLong(key, lo, hi, fallback));
}

}  // namespace appsettings_store

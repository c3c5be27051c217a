/*
 * Keeps the server's parameters for an hourly collect boost and reads the multiplier and the time
 * left from them on demand. Activation and deactivation run the base class first, then change the
 * global flag, then post the refresh event. HourlyCollectLayer reads that flag when it is built,
 * which is why the flag has to change before the post.
 */
#include "store/HourlyCollectBundleBoost.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"

bool g_fIsHourlyCollectBoosted = false;

HourlyCollectBundleBoost* HourlyCollectBundleBoost::createWithParameters(qx::Dictionary* parameters) {
    auto* boost = new (std::nothrow) HourlyCollectBundleBoost();
    if (boost && boost->initWithParameters(parameters)) {
        boost->autorelease();
        return boost;
    }
    delete boost;
    return nullptr;
}

HourlyCollectBundleBoost* HourlyCollectBundleBoost::create(int multiplier, int64_t remainingSeconds) {
    // Builds the same keys a server entry has, so both ways of creating a boost share one init and
    // one pair of getters.
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create("hourly_collect"), "boost_type");
    parameters->setObject(qx::Double::create(multiplier), "multiplier");
    parameters->setObject(qx::Number::createWithLong(remainingSeconds), "remaining");
    HourlyCollectBundleBoost* boost = createWithParameters(parameters);
    if (boost) boost->setBoostType(BUNDLE_BOOST_TYPE_HOURLY_COLLECT);
    return boost;
}

bool HourlyCollectBundleBoost::initWithParameters(qx::Dictionary* parameters) {
    if (!BundleBoost::initWithParameters(parameters)) return false;
    keepParameters(parameters);
    return true;
}

int64_t HourlyCollectBundleBoost::getRemainingSeconds() const {
    if (!getParameters()) return 0;
    const long long remaining = ParseUtils::parseLongLong(getParameters(), "remaining");
    // A stored -5 gives 0, so callers can count down from the result without a check of their own.
    return remaining > 0 ? remaining : 0;
}

int HourlyCollectBundleBoost::getMultiplier() const {
    if (!getParameters()) return 0;
    double multiplier = 0.0;
    // A multiplier that cannot be read gives 0, a value HourlyCollectLayer::setMultiplier refuses.
    return ParseUtils::readFactor(getParameters(), "multiplier", multiplier) ? OutsideNumber::toInt(multiplier) : 0;
}

void HourlyCollectBundleBoost::activate() {
    BundleBoost::activate();
    g_fIsHourlyCollectBoosted = true;
    SmartLogger::log("HourlyCollectBundleBoost::activate - multiplier %d, %lld s left", getMultiplier(),
                     static_cast<long long>(getRemainingSeconds()));
    // Posted last: a wheel rebuilt during the delivery takes its look from the flag just set.
    qx::NotificationCenter::getInstance()->postNotification(kRefreshEvent, this);
}

void HourlyCollectBundleBoost::deactivate() {
    BundleBoost::deactivate();
    g_fIsHourlyCollectBoosted = false;
    SmartLogger::log("HourlyCollectBundleBoost::deactivate");
    qx::NotificationCenter::getInstance()->postNotification(kRefreshEvent, this);
}

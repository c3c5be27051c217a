#include "events/christmas/ChristmasTools.h"

#include <ctime>

#include "base/WallClock.h"
#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "platform/KeyValueStore.h"

namespace {

void writeFlag(const char* key, bool value) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setBoolForKey(key, value);
    store->flush();
}

}  // namespace

bool ChristmasTools::isNowChristmas2014Period() {
    const std::time_t now = qx::WallClock::now();
    std::tm local{};
    if (!localtime_r(&now, &local)) return false;
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    return (year == 2014 && month == 12 && local.tm_mday >= 24) || (year == 2015 && month == 1 && local.tm_mday <= 6);
}

bool ChristmasTools::getDidEnterChristmas2014Home() {
    return qx::KeyValueStore::getInstance()->getBoolForKey(kDidEnterHomeKey, false);
}

void ChristmasTools::setDidEnterChristmas2014Home(bool entered) {
    writeFlag(kDidEnterHomeKey, entered);
}

bool ChristmasTools::getHasExperiencedChristmas2014Morning() {
    return qx::KeyValueStore::getInstance()->getBoolForKey(kHasExperiencedMorningKey, false);
}

void ChristmasTools::setHasExperiencedChristmas2014Morning(bool experienced) {
    writeFlag(kHasExperiencedMorningKey, experienced);
}

void ChristmasTools::addChristmasGiftCount(int n) {
    AppSettings::setNumberOfChristmasGifts(AppSettings::getNumberOfChristmasGifts() + n);
    SmartLogger::log("ChristmasTools ADD %i", n);
}

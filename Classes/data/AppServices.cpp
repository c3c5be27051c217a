/*
 * Reads the advertising id straight from the key-value store and gives two of the null answers:
 * the connection, which is still asked of the device, and the purchase report, which is only
 * logged.
 */
#include "data/AppServices.h"

#include "data/DeviceBridge.h"
#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"

std::string AppServices::advertiserId() {
    return qx::KeyValueStore::getInstance()->getStringForKey("advertiseID", "");
}

bool NullAppServices::isConnectedToInternet() {
    return DeviceBridge::canDownloadThemes();
}

void NullAppServices::reportPurchaseWithItemId(const std::string& itemId, const std::string&, const std::string&,
                                               int64_t, int, int64_t, const std::string&, const std::string&,
                                               const std::string&) {
    SmartLogger::log("AppServices - no application: the report of %s waits", itemId.c_str());
}

#include "data/AppServices.h"

#include "platform/KeyValueStore.h"

AppServices* AppServices::registered = nullptr;

std::string AppServices::advertiserId() {
    return qx::KeyValueStore::getInstance()->getStringForKey("advertiseID", "");
}

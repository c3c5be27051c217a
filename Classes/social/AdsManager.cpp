#include "social/AdsManager.h"

#include "net/SmartLogger.h"

AdsManager* AdsManager::shared() {
    static AdsManager* instance = [] {
        SmartLogger::log("AdsManager::shared - created");
        return new AdsManager();
    }();
    return instance;
}

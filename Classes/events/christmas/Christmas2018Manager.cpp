#include "events/christmas/Christmas2018Manager.h"

#include "net/SmartLogger.h"

Christmas2018Manager* Christmas2018Manager::sharedManager() {
    static Christmas2018Manager* instance = [] {
        SmartLogger::log("Christmas2018Manager::sharedManager - created");
        return new Christmas2018Manager();
    }();
    return instance;
}

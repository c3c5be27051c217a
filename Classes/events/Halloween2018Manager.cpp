#include "events/Halloween2018Manager.h"

#include "net/SmartLogger.h"

Halloween2018Manager* Halloween2018Manager::sharedManager() {
    static Halloween2018Manager* instance = [] {
        SmartLogger::log("Halloween2018Manager::sharedManager - created");
        return new Halloween2018Manager();
    }();
    return instance;
}

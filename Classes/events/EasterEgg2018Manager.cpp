#include "events/EasterEgg2018Manager.h"

#include "net/SmartLogger.h"

EasterEgg2018Manager* EasterEgg2018Manager::sharedManager() {
    static EasterEgg2018Manager* instance = [] {
        SmartLogger::log("EasterEgg2018Manager::sharedManager - created");
        return new EasterEgg2018Manager();
    }();
    return instance;
}

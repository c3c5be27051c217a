#include "events/WorldCup2018Manager.h"

#include "net/SmartLogger.h"

WorldCup2018Manager* WorldCup2018Manager::sharedManager() {
    static WorldCup2018Manager* instance = [] {
        SmartLogger::log("WorldCup2018Manager::sharedManager - created");
        return new WorldCup2018Manager();
    }();
    return instance;
}

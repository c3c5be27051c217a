#include "store/inbox/InboxManager.h"

#include "net/SmartLogger.h"

InboxManager* InboxManager::sharedManager() {
    static InboxManager* instance = [] {
        SmartLogger::log("InboxManager::sharedManager - created");
        return new InboxManager();
    }();
    return instance;
}

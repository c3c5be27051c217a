#include "collections/DragonEggsCollectionManager.h"

DragonEggsCollectionManager* DragonEggsCollectionManager::sharedManager() {
    static DragonEggsCollectionManager* instance = new DragonEggsCollectionManager();
    return instance;
}

bool DragonEggsCollectionManager::doesStageManagerHandleTheme(std::string tag) {
    // The feature's machine list comes with the feature; until then it serves no machine.
    (void)tag;
    return false;
}

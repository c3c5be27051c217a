#include "vip/VipCollectionManager.h"

VipCollectionManager* VipCollectionManager::sharedManager() {
    static VipCollectionManager* instance = new VipCollectionManager();
    return instance;
}

bool VipCollectionManager::doesStageManagerHandleTheme(std::string tag) {
    // The feature's machine list comes with the feature; until then it serves no machine.
    (void)tag;
    return false;
}

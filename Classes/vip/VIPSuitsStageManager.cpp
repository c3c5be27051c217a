#include "vip/VIPSuitsStageManager.h"

VIPSuitsStageManager* VIPSuitsStageManager::sharedManager() {
    static VIPSuitsStageManager* instance = new VIPSuitsStageManager();
    return instance;
}

bool VIPSuitsStageManager::doesStageManagerHandleTheme(std::string tag) {
    // The feature's machine list comes with the feature; until then it serves no machine.
    (void)tag;
    return false;
}

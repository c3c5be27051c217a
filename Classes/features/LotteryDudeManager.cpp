#include "features/LotteryDudeManager.h"

LotteryDudeManager* LotteryDudeManager::sharedManager() {
    static LotteryDudeManager* instance = new LotteryDudeManager();
    return instance;
}

bool LotteryDudeManager::doesStageManagerHandleTheme(std::string tag) {
    // The feature's machine list comes with the feature; until then it serves no machine.
    (void)tag;
    return false;
}

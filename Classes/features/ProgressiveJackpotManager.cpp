#include "features/ProgressiveJackpotManager.h"

#include <set>

ProgressiveJackpotManager* ProgressiveJackpotManager::sharedManager() {
    static ProgressiveJackpotManager* instance = new ProgressiveJackpotManager();
    return instance;
}

bool ProgressiveJackpotManager::doesStageManagerHandleTheme(std::string tag) {
    static const std::set<std::string> kThemes = {"alien_spinvasion", "birds",        "howlingwolves",
                                                  "jungle_adventure", "lucky_ladies", "monster_trucks"};
    return kThemes.count(tag) > 0;
}

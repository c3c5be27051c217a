#include "features/RainbowJackpotManager.h"

#include <set>

RainbowJackpotManager* RainbowJackpotManager::sharedManager() {
    static RainbowJackpotManager* instance = new RainbowJackpotManager();
    return instance;
}

bool RainbowJackpotManager::doesStageManagerHandleTheme(std::string tag) {
    static const std::set<std::string> kThemes = {"cleopatras_dream"};
    return kThemes.count(tag) > 0;
}

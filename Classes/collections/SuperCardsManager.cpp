#include "collections/SuperCardsManager.h"

#include "data/AppSettings.h"

SuperCardsManager* SuperCardsManager::sharedManager() {
    static SuperCardsManager* instance = new SuperCardsManager();
    return instance;
}

bool SuperCardsManager::doesStageManagerHandleTheme(std::string tag) {
    // The feature's machine list comes with the feature; until then it serves no machine.
    (void)tag;
    return false;
}

bool SuperCardsManager::isSuperCardsFeatureAvailable() {
    return AppSettings::getFeatureAssetsAvailable("super_cards");
}

#include "events/ValentineStageManager.h"

ValentineStageManager* ValentineStageManager::sharedManager() {
    static ValentineStageManager* instance = new ValentineStageManager();
    return instance;
}

bool ValentineStageManager::doesStageManagerHandleTheme(std::string tag) {
    // The collection's machine list comes with the event; until then it serves no machine.
    (void)tag;
    return false;
}

void ValentineStageManager::registerStageManager(qx::Scene* scene) {
    _scene = scene;
    StageManager::registerStageManager();
}

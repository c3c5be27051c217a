#include "stage/StageManager.h"

#include "net/SmartLogger.h"
#include "tools/Tools.h"

void StageManager::registerStageManager() {
    if (!_registered) {
        retain();
        _registered = true;
    }
    _registeredTheme = g_sCurrentTheme;
    ++_registrationCount;
    SmartLogger::log("%s::registerStageManager - attached to %s", getManagerName(), _registeredTheme.c_str());
}

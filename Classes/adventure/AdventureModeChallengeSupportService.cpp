#include "adventure/AdventureModeChallengeSupportService.h"

#include "net/SmartLogger.h"

void AdventureModeChallengeSupportService::pollServer() {
    // The support changes come with the challenges' own sync; nothing is asked before it exists.
    SmartLogger::log("AdventureModeChallengeSupportService::pollServer - support changes are not asked yet");
}

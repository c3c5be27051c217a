#include "adventure/AdventureModeChallengeManager.h"

#include "adventure/AdventureModeChallenge.h"
#include "data/Dictionary.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

AdventureModeChallengeManager* AdventureModeChallengeManager::sharedManager() {
    static AdventureModeChallengeManager* instance = new AdventureModeChallengeManager();
    return instance;
}

AdventureModeChallengeManager::~AdventureModeChallengeManager() {
    QX_SAFE_RELEASE_NULL(_activeChallenge);
}

void AdventureModeChallengeManager::clearActiveChallenge() {
    QX_SAFE_RELEASE_NULL(_activeChallenge);
}

bool AdventureModeChallengeManager::openChallenge(AdventureModeChallenge* challenge) {
    if (!challenge || challenge->getThemeTag().empty()) {
        SmartLogger::log("AdventureModeChallengeManager::openChallenge - no challenge machine to open");
        return false;
    }
    if (challenge != _activeChallenge) {
        challenge->retain();
        QX_SAFE_RELEASE(_activeChallenge);
        _activeChallenge = challenge;
    }
    g_isInChallenge = true;
    _openingChallenge = true;
    Tools::openStageWithoutEntryChecks(challenge->getThemeTag());
    _openingChallenge = false;
    return true;
}

Dictionary* AdventureModeChallengeManager::getAllUnlockedChallengesSerialised() {
    // The challenge definitions and their progress come with the adventure mode; none is unlocked yet.
    return Dictionary::create();
}

void AdventureModeChallengeManager::applyChangesFromServer() {
    SmartLogger::log("AdventureModeChallengeManager::applyChangesFromServer - no changes received");
}

void AdventureModeChallengeManager::pollServerForChanges() {
    // The challenges' sync with the server comes with the adventure map; nothing is asked before it exists.
    SmartLogger::log("AdventureModeChallengeManager::pollServerForChanges - challenge changes are not asked yet");
}

void AdventureModeChallengeManager::setCurrentActiveMap(const std::string& mapTag) {
    _currentActiveMap = mapTag;
    SmartLogger::log("AdventureModeChallengeManager::setCurrentActiveMap - %s", mapTag.c_str());
}

#include "collections/PuzzleExperienceManager.h"

#include <set>

#include "adventure/AdventureModeChallengeManager.h"

PuzzleExperienceManager* PuzzleExperienceManager::sharedManager() {
    static PuzzleExperienceManager* instance = new PuzzleExperienceManager();
    return instance;
}

bool PuzzleExperienceManager::doesStageManagerHandleTheme(std::string tag) {
    static const std::set<std::string> kThemes = {"japan", "ladybug", "texas"};
    if (!kThemes.count(tag)) return false;
    return AdventureModeChallengeManager::sharedManager()->getActiveChallenge() == nullptr;
}

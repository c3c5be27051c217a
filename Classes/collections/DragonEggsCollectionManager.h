#pragma once
// The dragon eggs collected on some machines: the seven eggs of the "dragonEggsCollection" catalogue and
// the reward for the whole set.
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches
// it to the machines it serves.

#include <string>
#include <vector>

#include "stage/StageManager.h"

class AdventureModeFindItemChallenge;

class DragonEggsCollectionManager : public StageManager {
public:
    static constexpr const char* kCollectionTag = "dragonEggsCollection";
    static constexpr double kCompleteWinCap = 100000000.0;

    static DragonEggsCollectionManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "DragonEggsCollectionManager"; }

    // Every egg of the catalogue is held (an empty catalogue is complete).
    bool hasFinishedCollection() const;
    // The reward for the set: the challenge rewards of the volcano chapter's stages (indexes 49 to 55,
    // challenges 0 to 2 of each) times the chapter-complete reward factor, at most kCompleteWinCap.
    double getCollectionCompleteWin() const;
    static double completeWinFor(const std::vector<double>& challengeRewards, double chapterRewardFactor);
    // The egg the player found in a find-item challenge: added to the challenge's collection (the item key
    // is the catalogue item) and marked found in the challenge.
    void addCurrentItemToCollectionForChallenge(AdventureModeFindItemChallenge* challenge, const std::string& itemKey);

private:
    DragonEggsCollectionManager() = default;
};

/*
 * Tracks the dragon egg set through the shared record in Collections, so the manager keeps no egg
 * list of its own. Finding an egg updates that record and the challenge, and the completion check
 * reads the record back. The reward for the set is worked out by a static function that depends on
 * its arguments alone.
 */
#include "collections/DragonEggsCollectionManager.h"

#include <algorithm>

#include "adventure/AdventureModeFindItemChallenge.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "net/SmartLogger.h"

DragonEggsCollectionManager* DragonEggsCollectionManager::sharedManager() {
    static DragonEggsCollectionManager* instance = [] {
        auto* manager = new DragonEggsCollectionManager();
        Collections::getCollectionByTag(kCollectionTag);  // its record, made with the manager
        return manager;
    }();
    return instance;
}

bool DragonEggsCollectionManager::doesStageManagerHandleTheme(std::string tag) {
    // The feature's machine list comes with the feature; until then it serves no machine.
    (void)tag;
    return false;
}

bool DragonEggsCollectionManager::hasFinishedCollection() const {
    Collection* eggs = Collections::getCollectionByTag(kCollectionTag);
    // A record that could not be made counts as an unfinished set.
    return eggs && eggs->isComplete();
}

double DragonEggsCollectionManager::completeWinFor(const std::vector<double>& challengeRewards,
                                                   double chapterRewardFactor) {
    double sum = 0.0;
    for (double reward : challengeRewards) {
        // Zero and negative rewards are left out, so they cannot lower the sum: 100, -5 and 50
        // with a factor of 2 give 300.
        if (reward > 0.0) sum += reward;
    }
    const double win = sum * std::max(chapterRewardFactor, 0.0);
    return std::min(win, kCompleteWinCap);
}

double DragonEggsCollectionManager::getCollectionCompleteWin() const {
    // The adventure map keeps no challenge rewards on the device yet: the set pays nothing until it does.
    SmartLogger::log("DragonEggsCollectionManager::getCollectionCompleteWin - no challenge rewards on the device");
    return completeWinFor({}, 1.0);
}

void DragonEggsCollectionManager::addCurrentItemToCollectionForChallenge(AdventureModeFindItemChallenge* challenge,
                                                                         const std::string& itemKey) {
    if (!challenge) return;
    if (Collection* collection = Collections::getCollectionByTag(challenge->getCollectionTag())) {
        // A key outside the collection is not added, yet the challenge below still marks it as
        // found.
        if (collection->isItemPartOfCollection(itemKey)) collection->addItemToCollection(itemKey);
    }
    challenge->setItemFound(itemKey);
}

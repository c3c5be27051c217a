/*
 * Cheats adventure progress from a column of buttons and restarts the map so the change shows. The
 * handlers share one pattern: change the progress in the shared challenge manager, save it, then
 * call restartMap. The mode and map tag given to init decide which buttons exist, which are
 * enabled and which stored flags a clear resets.
 */
#include "adventure/AdventureModeDebugMenu.h"

#include <algorithm>
#include <new>
#include <vector>

#include "adventure/AdventureModeChallengeManager.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "menus/MenuItem.h"
#include "platform/KeyValueStore.h"

using namespace qx;

namespace {

constexpr const char* kWorldMap = "adventure_world";
constexpr const char* kEasterMap = "adventure_easter";
constexpr const char* kEasterCollection = "EASTER_2015_COLLECTION_TAG";

}  // namespace

AdventureModeDebugMenu* AdventureModeDebugMenu::create(int mode, const std::string& mapTag) {
    return createWith(new (std::nothrow) AdventureModeDebugMenu(), mode, mapTag);
}

bool AdventureModeDebugMenu::init(int mode, const std::string& mapTag) {
    if (!initColumn()) return false;
    _mode = mode;
    _mapTag = mapTag;
    // The reduced form keeps its buttons on screen but disables and dims them, so the column looks
    // the same in both modes.
    const bool reduced = mode == AdventureModeDebugMenuModeReduced;
    if (MenuItem* clear =
            addButton("Clear Progress", menu_selector(AdventureModeDebugMenu::clearProgress), kClearProgressTag)) {
        if (reduced) setMenuItemEnabled(clear, false);
    }
    addButton("Complete Challenge", menu_selector(AdventureModeDebugMenu::endChallenge), kCompleteChallengeTag);
    if (mapTag != kEasterMap) {
        if (MenuItem* stage =
                addButton("Complete Stage", menu_selector(AdventureModeDebugMenu::completeStage), kCompleteStageTag)) {
            if (reduced) setMenuItemEnabled(stage, false);
        }
    }
    return true;
}

void AdventureModeDebugMenu::clearProgress(Ref*) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // The manager's progress is cleared and saved for whatever map tag the menu has; the branches
    // below only add the flags kept outside the manager.
    manager->clearProgressData();
    manager->saveProgressData();
    KeyValueStore* store = KeyValueStore::getInstance();
    if (_mapTag == kWorldMap) {
        store->setBoolForKey("didEnterAdventureEasterMap", false);
        store->setBoolForKey("didEnterAdventureMapOnEaster", false);
        store->setBoolForKey("didSeeBronzeChallengesForFirstChapterCompletedPopup", false);
        // The key is built from the map tag and reads "maxChapterSeenAtMap_adventure_world".
        store->setIntegerForKey(std::string("maxChapterSeenAtMap_") + kWorldMap, 0);
        store->flush();
    } else if (_mapTag == kEasterMap) {
        // The collected Easter items live in a collection of their own, apart from the challenge
        // progress, so they are deleted separately. No collection under the tag means nothing to
        // delete.
        if (Collection* bunnies = Collections::getCollectionByTag(kEasterCollection)) {
            bunnies->deleteCollection(kEasterCollection);
        }
        store->setBoolForKey("didEnterAdventureEasterMap", false);
        store->setBoolForKey("didEnterAdventureMapOnEaster", false);
        store->flush();
    }
    restartMap();
}

void AdventureModeDebugMenu::endChallenge(Ref*) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    manager->simulateActiveChallengeCompletion();
    manager->saveProgressData();
    // In any mode but the map's the work ends with the save: nothing is read back and no screen is
    // rebuilt.
    if (_mode != AdventureModeDebugMenuModeMap) return;
    // The save above has to come first, so that this read finds the new completion.
    manager->loadProgressData();
    restartMap();
}

void AdventureModeDebugMenu::completeChallenge(Ref* sender) {
    endChallenge(sender);
}

void AdventureModeDebugMenu::completeStage(Ref*) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    manager->simulateStageCompletion();
    manager->saveProgressData();
    restartMap();
}

void AdventureModeDebugMenu::restartMap() {
    const std::vector<std::string> maps = AppSettings::getAllChallengeMapTags();
    // The manager's restartMap is given no tag, so this check is what stops a menu with an unknown
    // tag from rebuilding a map.
    if (std::find(maps.begin(), maps.end(), _mapTag) == maps.end()) return;
    AdventureModeChallengeManager::sharedManager()->restartMap();
}

void AdventureModeDebugMenu::setMenuItemEnabled(MenuItem* item, bool enabled) {
    if (!item) return;
    item->setEnabled(enabled);
    item->setOpacity(enabled ? 255 : 128);
}

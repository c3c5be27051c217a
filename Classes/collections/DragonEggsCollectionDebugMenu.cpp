/*
 * Builds a column of three debug buttons, each bound by selector to its own handler.
 */
#include "collections/DragonEggsCollectionDebugMenu.h"

#include <new>

using namespace qx;

DragonEggsCollectionDebugMenu* DragonEggsCollectionDebugMenu::create() {
    // With nothrow, a failed allocation reaches createWith() as a null pointer instead of an
    // exception.
    return createWith(new (std::nothrow) DragonEggsCollectionDebugMenu());
}

bool DragonEggsCollectionDebugMenu::init() {
    // Buttons are added only once the column itself is set up.
    if (!initColumn()) return false;
    addButton("Add Egg", menu_selector(DragonEggsCollectionDebugMenu::addNextEggToCollection), INVALID_TAG);
    addButton("Complete Eggs", menu_selector(DragonEggsCollectionDebugMenu::completeCollection), INVALID_TAG);
    addButton("Clear Eggs", menu_selector(DragonEggsCollectionDebugMenu::clearCollection), INVALID_TAG);
    return true;
}

void DragonEggsCollectionDebugMenu::addNextEggToCollection(Ref*) {}

void DragonEggsCollectionDebugMenu::completeCollection(Ref*) {}

void DragonEggsCollectionDebugMenu::clearCollection(Ref*) {}

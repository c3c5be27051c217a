/*
 * Asks by dynamic_cast whether a node also implements a screen interface.
 */
#include "stage/StageScreens.h"

#include "nodes/Node.h"

BonusGame* BonusGame::of(qx::Node* node) {
    return dynamic_cast<BonusGame*>(node);
}

ChristmasMachine* ChristmasMachine::of(qx::Node* node) {
    return dynamic_cast<ChristmasMachine*>(node);
}

/*
 * Reads a closing store's answer, where null or a non-Bool object means no, and clears a popup's
 * slot before removing the popup.
 */
#include "data/StoreHooks.h"

#include "data/Values.h"
#include "nodes/Node.h"

bool StoreHooks::isSwitching(qx::Ref* closedObject) {
    const qx::Bool* switching = dynamic_cast<qx::Bool*>(closedObject);
    return switching && switching->getValue();
}

void StoreHooks::removeFromScreen(qx::RefPtr<qx::Node>& slot) {
    qx::RefPtr<qx::Node> popup = slot;
    slot = nullptr;
    if (popup) popup->removeFromParentAndCleanup(true);
}

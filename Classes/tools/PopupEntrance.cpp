/*
 * Sets the small scale at once, then animates it to 1.
 */
#include "tools/PopupEntrance.h"

#include "actions/Actions.h"
#include "nodes/Node.h"

void PopupEntrance::run(qx::Node* popup) {
    if (!popup) return;
    popup->setScale(kStartScale);
    popup->runAction(qx::ScaleTo::create(kDuration, 1.f));
}

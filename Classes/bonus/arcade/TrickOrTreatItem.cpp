/*
 * Swaps the node's picture: the old child leaves before the new one is added, and the current one
 * is left alone.
 */
#include "bonus/arcade/TrickOrTreatItem.h"

#include <new>

#include "sprites/Sprite.h"

TrickOrTreatItem* TrickOrTreatItem::create() {
    return qx::createWith(new (std::nothrow) TrickOrTreatItem());
}

void TrickOrTreatItem::setSprite(qx::Sprite* picture) {
    if (picture == sprite) return;
    if (sprite) sprite->removeFromParentAndCleanup(true);
    sprite = picture;
    if (sprite) addChild(sprite, 0);
}

/*
 * Builds an autoreleased reward node and swaps its picture child: the old sprite leaves first, the
 * same one again changes nothing, and null leaves the node bare.
 */
#include "bonus/arcade/DragonReward.h"

#include <new>

#include "sprites/Sprite.h"

using namespace qx;

DragonReward* DragonReward::create() {
    auto* reward = new (std::nothrow) DragonReward();
    if (reward && reward->init()) {
        reward->autorelease();
        return reward;
    }
    delete reward;
    return nullptr;
}

void DragonReward::setSprite(Sprite* picture) {
    if (sprite == picture) return;
    if (sprite) sprite->removeFromParentAndCleanup(true);
    sprite = picture;
    if (!sprite) return;
    sprite->setPosition(Vec2::ZERO);
    addChild(sprite);
}

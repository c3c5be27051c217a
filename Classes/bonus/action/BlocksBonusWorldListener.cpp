/*
 * Passes block contacts to the game, which it finds as the parent of block A's sprite.
 */
#include "bonus/action/BlocksBonusWorldListener.h"

#include "bonus/action/VelloraBlocksBonus.h"
#include "bonus/common/BonusPhysics.h"
#include "sprites/Sprite.h"

void BlocksBonusWorldListener::BeginContact(b2Contact* contact) {
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    const TowerBlock* blockA = BonusPhysics::userDataOf<TowerBlock>(bodyA);
    const TowerBlock* blockB = BonusPhysics::userDataOf<TowerBlock>(bodyB);
    if (!blockA || !blockB || !blockA->sprite) return;
    // Box2D locks the world during this callback, so onBlockHitTower must not create or destroy
    // bodies directly.
    if (auto* game = dynamic_cast<VelloraBlocksBonus*>(blockA->sprite->getParent()))
        game->onBlockHitTower(bodyA, bodyB);
}

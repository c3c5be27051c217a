/*
 * Sorts each new Box2D contact by the records of its two bodies and passes the game at most one
 * call, a wall hit or a bubble hit. Box2D may give the two bodies in either order, so both are
 * tried.
 */
#include "bonus/arcade/BubblesCannonWorldListener.h"

#include "bonus/arcade/BubblesCannon.h"
#include "bonus/common/BonusPhysics.h"

namespace {

bool isFlying(const BubbleBodyData* record) {
    return record->kind == BUBBLE_TYPE_FLYING && !record->isWall;
}

bool isFlyingUnlanded(const BubbleBodyData* record) {
    return isFlying(record) && !record->hasLanded;
}

// A bubble a ball can come to rest against: one of the grid, not a wall.
bool isGridBubble(const BubbleBodyData* record) {
    return record->kind == BUBBLE_TYPE_GRID && !record->isWall;
}

}  // namespace

void BubblesCannonWorldListener::BeginContact(b2Contact* contact) {
    if (!m_game) return;
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    const BubbleBodyData* a = BonusPhysics::userDataOf<BubbleBodyData>(bodyA);
    const BubbleBodyData* b = BonusPhysics::userDataOf<BubbleBodyData>(bodyB);
    if (!a || !b) return;
    if (a->isWall && b->isWall) return;
    if (a->isWall || b->isWall) {
        b2Body* wall = a->isWall ? bodyA : bodyB;
        b2Body* ball = a->isWall ? bodyB : bodyA;
        const BubbleBodyData* record = a->isWall ? b : a;
        // Both tests stand here because onWallHit() makes neither. A ball that meets a bubble and
        // then a wall in one step would otherwise be set moving again.
        if (isFlyingUnlanded(record) && !m_game->isHitHandled()) m_game->onWallHit(wall, ball);
        return;
    }
    if (isFlyingUnlanded(a) && isGridBubble(b))
        m_game->onBubbleHit(bodyB);
    else if (isFlyingUnlanded(b) && isGridBubble(a))
        m_game->onBubbleHit(bodyA);
}

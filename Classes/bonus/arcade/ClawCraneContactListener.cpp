/*
 * Moves the claw's and the cupcake's states on in their body records and does no more, since Box2D
 * locks the world during contact callbacks.
 */
#include "bonus/arcade/ClawCraneContactListener.h"

#include "bonus/arcade/ClawCraneBodyData.h"
#include "bonus/common/BonusPhysics.h"

void ClawCraneContactListener::EndContact(b2Contact* contact) {
    auto* a = BonusPhysics::userDataOf<ClawCraneBodyData>(contact->GetFixtureA()->GetBody());
    auto* b = BonusPhysics::userDataOf<ClawCraneBodyData>(contact->GetFixtureB()->GetBody());
    if (!a || !b) return;
    // Box2D may report the two in either order; from here a is the claw.
    if (b->category == ClawCraneBodyData::kClaw) std::swap(a, b);
    if (a->category != ClawCraneBodyData::kClaw || b->category != ClawCraneBodyData::kCupcake) return;
    if (a->state != ClawCraneBodyData::kDropping || b->state != ClawCraneBodyData::kFree) return;
    a->state = ClawCraneBodyData::kHasCaught;
    b->state = ClawCraneBodyData::kCaught;
}

/*
 * Turns Box2D contacts into state changes on the records of the two bodies. BeginContact disables
 * contacts between a spent ball and a ship or another ball, and EndContact decides whether a ship
 * was hit. No body is created or destroyed here, since Box2D locks its world during these
 * callbacks.
 */
#include "bonus/arcade/PiratesCannonContactListener.h"

#include "bonus/common/BonusPhysics.h"
#include "sprites/Sprite.h"

namespace {

using Data = PiratesCannonBodyData;

Data* recordOf(b2Fixture* fixture) {
    return fixture ? BonusPhysics::userDataOf<Data>(fixture->GetBody()) : nullptr;
}

}  // namespace

void PiratesCannonContactListener::BeginContact(b2Contact* contact) {
    Data* a = recordOf(contact->GetFixtureA());
    Data* b = recordOf(contact->GetFixtureB());
    if (!a || !b) return;
    const bool spentA = a->type == Data::kCannonBall && a->state == Data::kSpent;
    const bool spentB = b->type == Data::kCannonBall && b->state == Data::kSpent;
    const bool shipAndSpentBall = (a->type == Data::kShip && spentB) || (b->type == Data::kShip && spentA);
    const bool twoBalls = a->type == Data::kCannonBall && b->type == Data::kCannonBall && (spentA || spentB);
    if (shipAndSpentBall || twoBalls) contact->SetEnabled(false);
}

void PiratesCannonContactListener::EndContact(b2Contact* contact) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    Data* a = recordOf(fixtureA);
    Data* b = recordOf(fixtureB);
    if (!a || !b) return;
    // Either fixture may be the ship. Two balls leave ship null and two ships leave a ship in
    // ball, so the next test drops both pairs.
    Data* ship = a->type == Data::kShip ? a : b->type == Data::kShip ? b : nullptr;
    Data* ball = ship == a ? b : a;
    if (!ship || ball->type != Data::kCannonBall) return;
    const b2Body* ballBody = ball == a ? fixtureA->GetBody() : fixtureB->GetBody();
    if (ball->state != Data::kInFlight || ship->state != Data::kSailing) return;
    // The depth test is strict: a ship at 300 is missed at depth 300 and hit at 301.
    if (!(ballBody->GetLinearVelocity().y < 0.f) || !(ship->depth < ball->depth)) return;
    if (ball->sprite) ball->sprite->setVisible(false);
    // Once spent, the ball fails the in-flight test above, so its next ending contact cannot hit a
    // second ship.
    ball->state = Data::kSpent;
    ship->state = Data::kHit;
}

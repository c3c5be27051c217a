/*
 * Follows the ball's contacts with pegs by the hit mark in the peg's record: the first touch
 * counts and sounds, its end sets the mark, and a marked body no longer stops the ball. The
 * running count is global and grows until ResetPegsNumber clears it.
 */
#include "bonus/common/MyContactListener.h"

#include "bonus/common/BonusBallLayer.h"
#include "bonus/common/BonusPhysics.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"

int pegsHit = 0;

namespace {

// The ball's record and the other body's, when the contact is the ball's with a body that has a record.
bool ballAndOther(b2Contact* contact, bodyUserData*& ball, bodyUserData*& other) {
    auto* a = BonusPhysics::userDataOf<bodyUserData>(contact->GetFixtureA()->GetBody());
    auto* b = BonusPhysics::userDataOf<bodyUserData>(contact->GetFixtureB()->GetBody());
    if (!a || !b) return false;
    // Either fixture of a contact can be the ball's, so both orders are tried.
    if (a->kind == BonusBallLayer::kKindBall) {
        ball = a;
        other = b;
        return true;
    }
    if (b->kind == BonusBallLayer::kKindBall) {
        ball = b;
        other = a;
        return true;
    }
    return false;
}

// A removed picture is gone, not merely hidden: its record forgets it.
bool ballShows(const bodyUserData* ball) {
    return ball->sprite && ball->sprite->isVisible();
}

}  // namespace

void MyContactListener::BeginContact(b2Contact* contact) {
    bodyUserData* ball = nullptr;
    bodyUserData* other = nullptr;
    if (!ballAndOther(contact, ball, other)) return;
    if (other->hit == 1) contact->SetEnabled(false);
    if (ballShows(ball) && other->kind == BonusBallLayer::kKindPeg && other->hit == 0) {
        pegsHit += 1;
        // The division is a whole-number one, so the level rises in steps: 39 pegs give 1, 40 give
        // 2 and 85 give 3.
        getSharedSoundHelper()->playFeatureEffect("ball_Collision.mp3", BonusBallLayer::kFeature,
                                                  1.f + static_cast<float>(pegsHit / 40));
    }
}

void MyContactListener::EndContact(b2Contact* contact) {
    bodyUserData* ball = nullptr;
    bodyUserData* other = nullptr;
    if (!ballAndOther(contact, ball, other)) return;
    // Marked only as the touch ends, so the ball still bounces off the peg during its first
    // contact.
    if (ballShows(ball) && other->kind == BonusBallLayer::kKindPeg) other->hit = 1;
}

void MyContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    bodyUserData* ball = nullptr;
    bodyUserData* other = nullptr;
    if (!ballAndOther(contact, ball, other)) return;
    if (other->hit == 1) contact->SetEnabled(false);
}

void MyContactListener::ResetPegsNumber() {
    pegsHit = 0;
}

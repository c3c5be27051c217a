/*
 * Sorts the contacts Box2D reports by the kinds in the two bodies' records and answers by changing
 * those records: score goes to the edges, a coin turns gone, a bell turns rung. The begin and
 * pre-solve callbacks only disable contacts; the end callback alone writes state. No body is
 * created or destroyed here, because Box2D makes these calls with its world locked during a step.
 * Destroying a touching body also ends its contacts, so its record must still be readable then.
 */
#include "bonus/arcade/CoinFlowContactListener.h"

#include "bonus/common/BonusPhysics.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"

using namespace qx;

namespace {

CoinFlowBodyData* recordOf(b2Fixture* fixture) {
    return BonusPhysics::userDataOf<CoinFlowBodyData>(fixture->GetBody());
}

// The picture's rectangle of its own size about its position; none without a picture.
bool pictureRect(const Sprite* sprite, Rect& rect) {
    if (!sprite) return false;
    const Size size = sprite->getContentSize();
    const Vec2 at = sprite->getPosition();
    // Scale and rotation play no part: a 40 x 20 picture at (100, 50) gives the rectangle from
    // (80, 40) to (120, 60). Two such rectangles compare correctly only when the sprites' parents
    // share coordinates.
    rect = Rect(at.x - size.width * 0.5f, at.y - size.height * 0.5f, size.width, size.height);
    return true;
}

// The pair in the order (first of kind `a`, second of kind `b`); false when the contact is not such a pair.
bool pairOf(CoinFlowBodyData* x, CoinFlowBodyData* y, int a, int b, CoinFlowBodyData*& first,
            CoinFlowBodyData*& second) {
    if (x->kind == a && y->kind == b) {
        first = x;
        second = y;
        return true;
    }
    // Box2D fixes no order of kinds within a contact, so a glass as x and a coin as y, asked for
    // as coin then glass, is matched here and handed back swapped.
    if (y->kind == a && x->kind == b) {
        first = y;
        second = x;
        return true;
    }
    return false;
}

// Two coins, one of them gone, or a side edge and a gone coin.
bool passesThrough(b2Contact* contact) {
    CoinFlowBodyData* a = recordOf(contact->GetFixtureA());
    CoinFlowBodyData* b = recordOf(contact->GetFixtureB());
    if (!a || !b) return false;
    CoinFlowBodyData* first = nullptr;
    CoinFlowBodyData* second = nullptr;
    const bool gone = (a->kind == CoinFlowBodyData::kCoin && a->state == CoinFlowBodyData::kGone) ||
                      (b->kind == CoinFlowBodyData::kCoin && b->state == CoinFlowBodyData::kGone);
    // In a pair with the edges the gone one must be the coin. A gone coin against a glass, the
    // bell or the tube matches neither pair, so that contact is left as it is.
    return gone && (pairOf(a, b, CoinFlowBodyData::kCoin, CoinFlowBodyData::kCoin, first, second) ||
                    pairOf(a, b, CoinFlowBodyData::kEdges, CoinFlowBodyData::kCoin, first, second));
}

}  // namespace

int CoinFlowContactListener::scoreLeavingCoin(b2World* world, const CoinFlowBodyData& coin) {
    Rect coinRect;
    if (!world || !pictureRect(coin.sprite, coinRect)) return 0;
    int score = 0;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        auto* glass = BonusPhysics::userDataOf<CoinFlowBodyData>(body);
        Rect glassRect;
        if (!glass || glass->kind != CoinFlowBodyData::kPlatform || !pictureRect(glass->sprite, glassRect)) continue;
        // A coin of value 1 over an x2 and an x3 glass adds 1 * 2 + 1 * 3 = 5.
        if (glassRect.intersectsRect(coinRect)) score += coin.value * glass->value;
    }
    return score;
}

void CoinFlowContactListener::BeginContact(b2Contact* contact) {
    if (passesThrough(contact)) contact->SetEnabled(false);
}

void CoinFlowContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (passesThrough(contact)) contact->SetEnabled(false);
}

void CoinFlowContactListener::EndContact(b2Contact* contact) {
    CoinFlowBodyData* a = recordOf(contact->GetFixtureA());
    CoinFlowBodyData* b = recordOf(contact->GetFixtureB());
    if (!a || !b) return;
    CoinFlowBodyData* coin = nullptr;
    CoinFlowBodyData* other = nullptr;
    if (pairOf(a, b, CoinFlowBodyData::kEdges, CoinFlowBodyData::kCoin, other, coin)) {
        // The state is tested before it turns gone below, so a coin scores once: a later end of
        // contact with the edges finds it gone and adds nothing.
        if (coin->state == CoinFlowBodyData::kInPlay) {
            other->value += scoreLeavingCoin(contact->GetFixtureA()->GetBody()->GetWorld(), *coin);
        }
        coin->state = CoinFlowBodyData::kGone;
        return;
    }
    if (pairOf(a, b, CoinFlowBodyData::kCoin, CoinFlowBodyData::kPlatform, coin, other)) {
        if (coin->state != CoinFlowBodyData::kInPlay) return;
        // The pair gives records, not bodies, so the coin's body is found by which fixture its
        // record came from.
        b2Body* coinBody = a == coin ? contact->GetFixtureA()->GetBody() : contact->GetFixtureB()->GetBody();
        // This is the speed after the bounce, in any direction: (3, 4) has length 5 and stays
        // silent, (3, 5) is about 5.8 and sounds.
        if (coinBody->GetLinearVelocity().Length() > kGlassHitSpeed) getSharedSoundHelper()->playEffect(kGlassHitSound);
        return;
    }
    if (pairOf(a, b, CoinFlowBodyData::kCoin, CoinFlowBodyData::kBell, coin, other)) {
        if (coin->state == CoinFlowBodyData::kInPlay) other->state = CoinFlowBodyData::kRung;
    }
}

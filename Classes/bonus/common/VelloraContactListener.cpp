/*
 * Decides during the physics step which coins the box has caught. The end of a contact between box
 * and coin marks the coin and adds its value; the beginning of a later contact reads that mark to
 * let the coin pass through.
 */
#include "bonus/common/VelloraContactListener.h"

#include "bonus/common/BonusPhysics.h"
#include "bonus/common/BonusVaultLayer.h"
#include "tools/SoundHelper.h"

namespace {

bool records(b2Contact* contact, bodyUserData*& a, bodyUserData*& b) {
    a = BonusPhysics::userDataOf<bodyUserData>(contact->GetFixtureA()->GetBody());
    b = BonusPhysics::userDataOf<bodyUserData>(contact->GetFixtureB()->GetBody());
    return a && b;
}

bool isBox(const bodyUserData* data) {
    return data->kind == BonusVaultLayer::kKindBox;
}

bool isCaughtCoin(const bodyUserData* data) {
    return data->kind == BonusVaultLayer::kKindCoin && data->hit == 1;
}

}  // namespace

void VelloraContactListener::BeginContact(b2Contact* contact) {
    bodyUserData* a = nullptr;
    bodyUserData* b = nullptr;
    if (!records(contact, a, b)) return;
    const bool caughtOnBox = (isCaughtCoin(a) && isBox(b)) || (isCaughtCoin(b) && isBox(a));
    const bool coins = a->kind == BonusVaultLayer::kKindCoin && b->kind == BonusVaultLayer::kKindCoin;
    // Box2D enables a contact again at its next update, so this holds for one step, which is
    // enough because caught coins are removed right after it.
    if (caughtOnBox || (coins && (isCaughtCoin(a) || isCaughtCoin(b)))) contact->SetEnabled(false);
}

void VelloraContactListener::EndContact(b2Contact* contact) {
    bodyUserData* a = nullptr;
    bodyUserData* b = nullptr;
    if (!records(contact, a, b)) return;
    // Either body may be the box; two boxes, or none, fail the test below.
    bodyUserData* box = isBox(a) ? a : (isBox(b) ? b : nullptr);
    bodyUserData* coin = box == a ? b : a;
    if (!box || coin->kind != BonusVaultLayer::kKindCoin) return;
    // A caught coin's contact can end once more (it touched the box again within its step, and ends when the
    // coin is destroyed): it counts once.
    if (coin->hit == 1) return;
    coin->hit = 1;
    box->value += coin->value;
    // A coin worth exactly 10 still gets the plain sound.
    getSharedSoundHelper()->playEffect(coin->value > kBagValueAbove ? "Sound/BonusVault/vault_coin_sack.mp3"
                                                                    : "Sound/BonusVault/vault_coin.mp3");
}

/*
 * Moves an item left while its picture bobs. The node carries the flight and its child sprite the
 * bobbing, so the two movements never overwrite each other.
 */
#include "bonus/action/Collectable.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "bonus/action/FlyingSantaBonusLayer.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

Collectable* Collectable::create() {
    return createWith(new (std::nothrow) Collectable());
}

Collectable* Collectable::createGift() {
    Collectable* item = create();
    if (!item) return nullptr;
    item->m_nValue = kGiftValue;
    item->setLook(kGiftPicture, Size(80.f, 80.f), kBobPeriod);
    return item;
}

Collectable* Collectable::createPowerUp() {
    Collectable* item = create();
    if (!item) return nullptr;
    item->m_nValue = kPowerUpValue;
    item->m_bPowerUp = true;
    item->setLook(kPowerUpPicture, Size(80.f, 90.f), kBobPeriod);
    return item;
}

bool Collectable::init() {
    if (!Node::init()) return false;
    m_nValue = 0;
    m_bPowerUp = false;
    m_bBonusSpawned = false;
    m_fSpeed = 0.f;
    scheduleUpdate();
    return true;
}

// May be called again: the old picture goes first. With no new picture the item still flies, but
// getBounds returns an empty rectangle.
void Collectable::setLook(const std::string& image, const Size& fallbackSize, float bobPeriod) {
    if (m_pSprite) m_pSprite->removeFromParentAndCleanup(true);
    m_pSprite = FlyingSantaBonusLayer::createPicture(Tools::imageBonusNameByStage(image), fallbackSize);
    if (!m_pSprite) return;
    m_pSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(m_pSprite);
    const float half = bobPeriod / 2.f;
    // Equal and opposite moves bring the picture back to its start, so it does not drift: with a
    // period of 2 s it rises 25 points in 1 s and sinks 25 in the next.
    auto* up = EaseInOut::create(MoveBy::create(half, Vec2(0.f, kBobRise)), 2.f);
    auto* down = EaseInOut::create(MoveBy::create(half, Vec2(0.f, -kBobRise)), 2.f);
    m_pSprite->runAction(RepeatForever::create(Sequence::create(up, down, nullptr)));
}

void Collectable::update(float dt) {
    setPositionX(getPositionX() - m_fSpeed * dt);
}

void Collectable::stop() {
    stopAllActions();
    // The bobbing runs on the sprite, so stopping the node's own actions would not end it.
    if (m_pSprite) m_pSprite->stopAllActions();
    unscheduleUpdate();
}

Rect Collectable::getBounds() const {
    if (!m_pSprite) return Rect();
    const Size size = m_pSprite->getContentSize();
    const Vec2 a = m_pSprite->convertToWorldSpace(Vec2(0.f, 0.f));
    const Vec2 b = m_pSprite->convertToWorldSpace(Vec2(size.width, size.height));
    // Min and fabs keep the size positive when a mirrored parent swaps the two corners.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

/*
 * Runs a Santa node that chases a target point while its sprite bobs. The two motions are kept
 * apart: the bob is an action on the child sprite, and the chase moves the node itself in update.
 * Collision tests read the sprite's bounds in world space, so they follow both.
 */
#include "bonus/action/Santa.h"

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

Santa* Santa::create() {
    return createWith(new (std::nothrow) Santa());
}

bool Santa::init() {
    if (!Node::init()) return false;
    m_pSprite = FlyingSantaBonusLayer::createPicture(Tools::imageBonusNameByStage(kPicture), Size(220.f, 150.f));
    if (!m_pSprite) return false;
    m_pSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The sprite's centre sits above the node's origin: 45 points for a picture 150 high.
    m_pSprite->setPosition(Vec2(0.f, 0.3f * m_pSprite->getContentSize().height));
    addChild(m_pSprite);
    startFlyingAnimation(2.f);
    scheduleUpdate();
    return true;
}

void Santa::startFlyingAnimation(float period) {
    const float half = period / 2.f;
    auto* up = EaseInOut::create(MoveBy::create(half, Vec2(0.f, kBobRise)), 2.f);
    auto* down = EaseInOut::create(MoveBy::create(half, Vec2(0.f, -kBobRise)), 2.f);
    m_pSprite->runAction(RepeatForever::create(Sequence::create(up, down, nullptr)));
}

void Santa::update(float dt) {
    const Vec2 position = getPosition();
    const float dx = m_target.x - position.x;
    const float dy = m_target.y - position.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // At the target this skips both the division by zero and the acceleration.
    if (distance > 0.f) {
        m_fSpeed += m_fAcceleration * dt;
        if (distance <= m_fSpeed) {
            setPosition(m_target);
        } else {
            setPosition(Vec2(position.x + dx / distance * m_fSpeed, position.y + dy / distance * m_fSpeed));
        }
    }
    // The speed is a step a frame, damped every frame: it never builds up past one frame's acceleration.
    m_fSpeed = m_fSpeed * 0.9f * dt;
}

// The bob runs on the sprite, so stopping the node's own actions would not end it.
void Santa::stop() {
    stopAllActions();
    if (m_pSprite) m_pSprite->stopAllActions();
    unscheduleUpdate();
}

Rect Santa::getBounds() const {
    if (!m_pSprite) return Rect();
    const Size size = m_pSprite->getContentSize();
    // Two opposite corners give the rectangle while nothing is rotated; min and fabs keep its size
    // positive under mirroring.
    const Vec2 a = m_pSprite->convertToWorldSpace(Vec2(0.f, 0.f));
    const Vec2 b = m_pSprite->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool Santa::checkCollision(const Rect& rect) const {
    return getBounds().intersectsRect(rect);
}

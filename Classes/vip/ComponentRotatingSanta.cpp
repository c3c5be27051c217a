/*
 * Places a Santa picture and hangs two particle emitters around it, one behind and one in front.
 * The emitters are positioned from the picture, so it is loaded first, and without it neither
 * emitter is made.
 */
#include "vip/ComponentRotatingSanta.h"

#include <new>

#include "data/SmartLogger.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"
#include "vip/LoungeOrnamentMotion.h"

using namespace qx;

ComponentRotatingSanta* ComponentRotatingSanta::createWithCenterPosition(const Vec2& center) {
    auto* ornament = new (std::nothrow) ComponentRotatingSanta();
    if (!ornament || !ornament->init()) {
        delete ornament;
        return nullptr;
    }
    ornament->loadMainBody(center);
    ornament->loadParticles(center);
    ornament->scheduleUpdate();
    return ornament;
}

void ComponentRotatingSanta::loadMainBody(const Vec2& center) {
    m_santa = Sprite::create(Tools::imageNameForName("Others/RotatingSanta/santa-lounge-indication"));
    if (!m_santa) {
        SmartLogger::log("ComponentRotatingSanta - no santa picture");
        return;
    }
    if (Texture2D* texture = m_santa->getTexture()) texture->setAntiAliasTexParameters();
    const float height = m_santa->getContentSize().height;
    // A picture 380 high is raised by 100 above the given centre.
    m_santa->setPosition(Vec2(center.x, center.y + height / 3.8f));
    addChild(m_santa, 1);
    LoungeOrnamentMotion::bobAndSway(m_santa, height / 10.f, 1.5f, 3.f);
}

// The centre goes unused: both offsets start from Santa's position, which already includes it.
void ComponentRotatingSanta::loadParticles(const Vec2&) {
    if (!m_santa) return;
    const Vec2 santa = m_santa->getPosition();
    const Size size = m_santa->getContentSize();
    m_glitter = Tools::emitterForName("snow_glitter");
    if (m_glitter) {
        // Grouped particles move together with their emitter. The emitter is a child of the
        // ornament and not of Santa, so it doesn't take part in his bobbing.
        m_glitter->setPositionType(ParticleSystem::PositionType::GROUPED);
        m_glitter->setPosition(Vec2(santa.x, santa.y - 0.2f * size.height));
        addChild(m_glitter, -1);
    }
    m_gifts = Tools::emitterForName("falling_gifts");
    if (m_gifts) {
        m_gifts->setPositionType(ParticleSystem::PositionType::GROUPED);
        m_gifts->setPosition(Vec2(santa.x - 0.1f * size.width, santa.y));
        addChild(m_gifts, 2);
    }
}

/*
 * Builds autoreleased particle systems and keeps, beside the texture held by the base class, the
 * rectangle of it that a particle shows. Each factory allocates without throwing, runs one init
 * and deletes the object when that init fails, so a caller gets an autoreleased system or nullptr.
 * The whole-texture setter and the sprite-frame setter both end in the two-argument setTexture,
 * which stores texture and rectangle together.
 */
#include "particles/ParticleSystemQuad.h"

#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "sprites/SpriteFrame.h"

namespace qx {

ParticleSystemQuad* ParticleSystemQuad::create() {
    ParticleSystemQuad* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->init()) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    ParticleSystemQuad* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles) {
    ParticleSystemQuad* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    const Size size = texture ? texture->getContentSize() : Size();
    setTexture(texture, Rect(0.f, 0.f, size.width, size.height));
}

void ParticleSystemQuad::setTexture(Texture2D* texture, const Rect& rect) {
    // The qualified name matters: an unqualified one-argument call would dispatch to the override
    // above, which calls this function again without end.
    ParticleSystem::setTexture(texture);
    _textureRect = rect;
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        log("ParticleSystemQuad::setDisplayFrame - frame is null");
        return;
    }
    setTexture(frame->getTexture(), frame->getRect());
}

}  // namespace qx

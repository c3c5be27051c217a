/*
 * Draws a sprite clipped to a rectangle; loading resets tag and hit, while mask and origin are
 * left to their setters.
 */
#include "bonus/action/BeamSprite.h"

#include <new>

#include "renderer/Renderer.h"

using namespace qx;

BeamSprite* BeamSprite::create(const std::string& imageFile) {
    auto* beam = new (std::nothrow) BeamSprite();
    if (beam && beam->initWithFile(imageFile)) {
        beam->autorelease();
        return beam;
    }
    delete beam;
    return nullptr;
}

bool BeamSprite::initWithFile(const std::string& filename) {
    if (!Sprite::initWithFile(filename)) return false;
    beamTag.clear();
    hit = false;
    return true;
}

void BeamSprite::visit() {
    if (!isVisible()) return;
    Renderer* renderer = Renderer::getInstance();
    // Without a target nothing is drawn, and there is nothing to clip.
    if (!renderer->isActive()) {
        Sprite::visit();
        return;
    }
    // Push and pop must stay paired: a return between them would leave the clip on whatever is
    // drawn next.
    renderer->pushScissor(maskRect);
    Sprite::visit();
    renderer->popScissor();
}

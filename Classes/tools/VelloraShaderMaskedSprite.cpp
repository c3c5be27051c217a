/*
 * Runs a moving mask over an existing sprite from a child node. Creation attaches the node,
 * installs the program, and looks up the two uniform locations that the frame update writes. Each
 * update advances the phase and turns it into a texture offset, after checking that the parent
 * still uses the program installed here.
 */
#include "tools/VelloraShaderMaskedSprite.h"

#include <cmath>
#include <new>

#include "data/SmartLogger.h"
#include "renderer/GLProgram.h"
#include "sprites/Sprite.h"

using namespace qx;

VelloraShaderMaskedSprite* VelloraShaderMaskedSprite::createWithSprite(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* node = new (std::nothrow) VelloraShaderMaskedSprite();
    if (node && node->initWithSprite(sprite)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool VelloraShaderMaskedSprite::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    _timeScale = 1.f;
    sprite->addChild(this);
    scheduleUpdate();
    _phase = -1.f;
    GLProgram* program = buildProgram(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR, kFragmentShaderFile,
                                      "VelloraShaderMaskedSprite::createWithSprite");
    // The node stays attached with a null program, so the check in update unschedules it at its
    // first frame. The sprite's blending is left untouched.
    if (!program) return true;
    sprite->setShaderProgram(program);
    sprite->setBlendFunc(kBlendFuncAdditive);
    _program = program;
    _offsetLocation = program->getUniformLocationForName("u_texture2_offset");
    _scaleLocation = program->getUniformLocationForName("u_texture2_scale");
    program->use();
    program->setUniformInt("u_texture2", 1);
    bindTexture(program, "u_texture2", kMaskTextureFile, 1, false, "VelloraShaderMaskedSprite::createWithSprite");
    return true;
}

VelloraShaderMaskedSprite::~VelloraShaderMaskedSprite() {
    unscheduleUpdate();
}

void VelloraShaderMaskedSprite::setTimeScaleFactor(float factor) {
    // A NaN or infinite factor would enter the phase and stay there, as later additions cannot
    // bring it back to a finite value.
    if (!std::isfinite(factor)) {
        SmartLogger::log("VelloraShaderMaskedSprite::setTimeScaleFactor - bad factor");
        return;
    }
    _timeScale = factor;
}

void VelloraShaderMaskedSprite::update(float dt) {
    auto* sprite = dynamic_cast<Sprite*>(getParent());
    GLProgram* program = sprite ? sprite->getShaderProgram() : nullptr;
    // Writing the mask's uniforms into another program would move every sprite that shares it.
    if (!program || program != _program) {
        unscheduleUpdate();
        return;
    }
    _phase += _timeScale * dt;
    // Subtracting the full range keeps the overshoot: 1.02 goes on from -0.98, so the sweep does
    // not lose time at the wrap.
    if (_phase >= 1.f) _phase -= 2.f;
    program->use();
    program->setUniformLocationWith2f(_offsetLocation, -_phase, 0.25f);
    program->setUniformLocationWith2f(_scaleLocation, 0.5f, 0.5f);
}

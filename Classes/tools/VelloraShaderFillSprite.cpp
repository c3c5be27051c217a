/*
 * Puts a fill shader and its second picture on an existing sprite, then attaches itself to that
 * sprite as a child node. All the work happens once, during creation: the program is installed,
 * made current and given its texture unit before the picture is bound. The frame update has
 * nothing to change afterwards.
 */
#include "tools/VelloraShaderFillSprite.h"

#include <new>

#include "renderer/GLProgram.h"
#include "sprites/Sprite.h"

using namespace qx;

VelloraShaderFillSprite* VelloraShaderFillSprite::createWithSprite(Sprite* sprite, const std::string& image, int unit) {
    if (!sprite) return nullptr;
    auto* node = new (std::nothrow) VelloraShaderFillSprite();
    if (node && node->initWithSprite(sprite, image, unit)) {
        node->autorelease();
        return node;
    }
    // Initialisation fails only before the node is added to the sprite, so the sprite holds no
    // pointer to what is deleted here.
    delete node;
    return nullptr;
}

bool VelloraShaderFillSprite::initWithSprite(Sprite* sprite, const std::string& image, int unit) {
    if (!Node::init()) return false;
    _sprite = sprite;
    sprite->addChild(this);
    scheduleUpdate();
    GLProgram* program = buildProgram(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR, kFragmentShaderFile,
                                      "VelloraShaderFillSprite::createWithSprite");
    if (!program) return true;
    sprite->setShaderProgram(program);
    _program = program;
    program->use();
    program->setUniformInt("u_texture2", unit);
    bindTexture(program, "u_texture2", image, unit, false, "VelloraShaderFillSprite::createWithSprite");
    return true;
}

VelloraShaderFillSprite::~VelloraShaderFillSprite() {
    unscheduleUpdate();
}

void VelloraShaderFillSprite::update(float dt) {
    (void)dt;
}

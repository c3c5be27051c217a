/*
 * Builds a program from the fragment shader file, puts it on the sprite and writes the tint into
 * it once; the autoreleased node keeps no pointer to the sprite.
 */
#include "tools/ShaderHighlight.h"

#include <new>

#include "renderer/GLProgram.h"
#include "sprites/Sprite.h"

using namespace qx;

ShaderHighlight* ShaderHighlight::createWithSprite(Sprite* sprite, float r, float g, float b, float a) {
    if (!sprite) return nullptr;
    auto* node = new (std::nothrow) ShaderHighlight();
    if (node && node->initWithSprite(sprite, r, g, b, a)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool ShaderHighlight::initWithSprite(Sprite* sprite, float r, float g, float b, float a) {
    if (!Node::init()) return false;
    GLProgram* program = buildProgram(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR, kFragmentShaderFile,
                                      "ShaderHighlight::createWithSprite");
    // A failed build still returns true, so the caller gets a node and the sprite keeps its
    // earlier program.
    if (!program) return true;
    sprite->setShaderProgram(program);
    // OpenGL writes uniforms to the program in use, so it is bound before the tint is set.
    program->use();
    program->setUniformVec4("u_tint_color", r, g, b, a);
    return true;
}

ShaderHighlight::~ShaderHighlight() = default;

#pragma once
// Tints a sprite once: installs "Shaders/SpriteHighlightShader.fsh" on it with the tint colour in
// "u_tint_color". The lobby highlights machine buttons with it. The node is not attached to the sprite and
// does nothing after creation; the sprite keeps the program.

#include "tools/IVelloraShader.h"

namespace qx {
class Sprite;
}  // namespace qx

class ShaderHighlight : public IVelloraShader {
public:
    static constexpr const char* kFragmentShaderFile = "Shaders/SpriteHighlightShader.fsh";

    // Nothing without a sprite. Without the shader file the sprite stays a plain picture.
    static ShaderHighlight* createWithSprite(qx::Sprite* sprite, float r, float g, float b, float a);
    ~ShaderHighlight() override;

protected:
    ShaderHighlight() = default;

private:
    bool initWithSprite(qx::Sprite* sprite, float r, float g, float b, float a);
};

#pragma once
// Fills a sprite from a second picture: installs "Shaders/FillSpriteShader.fsh" on the sprite with the
// picture on a texture unit of the caller's choice (sampler "u_texture2"). The node rides along as a child of
// the sprite. An interactive video promotion fills its sprite with it.

#include <string>

#include "tools/IVelloraShader.h"

namespace qx {
class Sprite;
}  // namespace qx

class VelloraShaderFillSprite : public IVelloraShader {
public:
    static constexpr const char* kFragmentShaderFile = "Shaders/FillSpriteShader.fsh";

    // Nothing without a sprite. Without the shader file the sprite stays a plain picture.
    static VelloraShaderFillSprite* createWithSprite(qx::Sprite* sprite, const std::string& image, int unit);
    ~VelloraShaderFillSprite() override;

    void update(float dt) override;

    qx::Sprite* getSprite() const { return _sprite; }
    // The program installed on the sprite, or nullptr when it could not be built.
    qx::GLProgram* getFillProgram() const { return _program; }

protected:
    VelloraShaderFillSprite() = default;

private:
    bool initWithSprite(qx::Sprite* sprite, const std::string& image, int unit);

    qx::Sprite* _sprite = nullptr;  // the parent, not retained
    qx::GLProgram* _program = nullptr;
};

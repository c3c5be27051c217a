#pragma once
// A bright band that sweeps across a sprite through a moving mask: installs
// "Shaders/MaskedSpriteShader.fsh" on the sprite with additive blending and the band picture
// "Shaders/shine_linaer_64-hd.png" on unit 1, and rides along as a child of the sprite, moving the mask
// each frame. The phase runs from -1 to 1 at the time scale per second and starts over (two seconds at
// scale 1). A rotating-wheel side game animates its mask with it.
//
// The node stops for good at the first frame it finds itself without its sprite or the sprite without the
// mask's program (removed from the sprite, or another program installed).

#include "tools/IVelloraShader.h"

namespace qx {
class Sprite;
}  // namespace qx

class VelloraShaderMaskedSprite : public IVelloraShader {
public:
    static constexpr const char* kFragmentShaderFile = "Shaders/MaskedSpriteShader.fsh";
    static constexpr const char* kMaskTextureFile = "Shaders/shine_linaer_64-hd.png";

    // Nothing without a sprite. Without the shader file the sprite stays a plain picture.
    static VelloraShaderMaskedSprite* createWithSprite(qx::Sprite* sprite);
    ~VelloraShaderMaskedSprite() override;

    void setTimeScaleFactor(float factor);
    float getTimeScaleFactor() const { return _timeScale; }
    float getPhase() const { return _phase; }
    qx::GLProgram* getMaskProgram() const { return _program; }

    void update(float dt) override;

protected:
    VelloraShaderMaskedSprite() = default;

private:
    bool initWithSprite(qx::Sprite* sprite);

    float _phase = -1.f;
    int _offsetLocation = -1;
    int _scaleLocation = -1;
    float _timeScale = 1.f;
    // Owned through the sprite's shader program; compared with it, never released here.
    qx::GLProgram* _program = nullptr;
};

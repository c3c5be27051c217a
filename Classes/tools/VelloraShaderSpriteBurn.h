#pragma once
// A sprite that burns away along a scrolling cut-off: "Shaders/SpriteBurnShader.fsh" with three pictures of
// the current machine on units 1 to 3 ("phoenix_red_bird_BIG_mask1" as "CC_Texture1",
// "phoenix_bonus_grey_cutout2" as "CC_Texture2" with repeat wrapping, "flow_mirrored" as "CC_Texture3").
// A collection bar burns with it.
//
// The phase climbs from -1 to 0 once, then cycles from 0 to 1 (fmod), at the time scale per second: 5 s a
// cycle at the default 0.2. The update is scheduled at creation and runs once the sprite is in a running
// scene; it stops for good without a parent or without the burn's own program.

#include <string>

#include "sprites/Sprite.h"

class VelloraShaderSpriteBurn : public qx::Sprite {
public:
    static constexpr const char* kFragmentShaderFile = "Shaders/SpriteBurnShader.fsh";
    static constexpr float kDefaultTimeScale = 0.2f;

    // Nothing when the picture cannot be loaded. Without the shader file it is a plain picture.
    static VelloraShaderSpriteBurn* create(const std::string& file);
    ~VelloraShaderSpriteBurn() override;

    void setTimeScaleFactor(float factor);
    float getTimeScaleFactor() const { return _timeScale; }
    float getPhase() const { return _phase; }
    qx::GLProgram* getBurnProgram() const { return _burnProgram; }

    void update(float dt) override;

protected:
    VelloraShaderSpriteBurn() = default;

private:
    bool initBurn();

    float _phase = -1.f;
    int _cutOffColorLocation = -1;
    int _texture2STLocation = -1;
    float _timeScale = kDefaultTimeScale;
    // Owned through the sprite's shader program; compared with it, never released here.
    qx::GLProgram* _burnProgram = nullptr;
};

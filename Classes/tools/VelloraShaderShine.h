#pragma once
// A sprite that a bright band sweeps across now and then: store buttons, badges of unseen items and the
// loading-screen logo blink with it. The band is a second texture ("Shaders/shine_linaer_64-hd.png", on
// unit 1) added over the picture by the fragment shader "Shaders/TwoTextureAdditiveShader.fsh"; the sprite
// keeps its own program, so each shine runs its own phase.
//
// The phase runs from -1 to 1 at the time scale per second, which moves the band across the picture; when
// it reaches 1 it drops back by 2 plus the repeat delay, so the band rests outside the picture for
// repeat delay / time scale seconds between two passes of 2 / time scale seconds.
//
// Lifecycle: the per-frame update is scheduled when the sprite enters the running scene (after the
// sprite's own entry) and unscheduled when it leaves (before the sprite's own exit), so a shine off the
// scene costs nothing and one added again carries on from its phase. Without its shine program (the
// shader could not be read, or another program was installed later) the sprite is a plain picture and
// the update unschedules itself.

#include <string>

#include "sprites/Sprite.h"

namespace qx {
class GLProgram;
}  // namespace qx

class VelloraShaderShine : public qx::Sprite {
public:
    static constexpr const char* kFragmentShaderFile = "Shaders/TwoTextureAdditiveShader.fsh";
    static constexpr const char* kShineTextureFile = "Shaders/shine_linaer_64-hd.png";

    // Nothing when the picture cannot be loaded.
    static VelloraShaderShine* create(const std::string& file);

    // Speed of the sweep (1.0: a pass takes two seconds).
    void setTimeScaleFactor(float factor);
    float getTimeScaleFactor() const { return _timeScale; }
    // Rest between two passes, in seconds of phase (divided by the time scale on the clock).
    void setRepeatDelay(float seconds);
    float getRepeatDelay() const { return _repeatDelay; }
    // Below -1 while the band rests, -1 to 1 during a pass.
    float getPhase() const { return _phase; }
    // The program the shine writes its uniforms to, or nullptr when it could not be built.
    qx::GLProgram* getShineProgram() const { return _shineProgram; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    VelloraShaderShine() = default;

private:
    bool initShine();

    float _timeScale = 1.f;
    float _repeatDelay = 0.f;
    float _phase = -1.f;
    // Owned through the sprite's shader program; compared with it, never released here.
    qx::GLProgram* _shineProgram = nullptr;
    int _offsetLocation = -1;
    int _scaleLocation = -1;
    int _tintLocation = -1;
};

#pragma once
// Moves the effects volume of the audio engine (one volume for every effect) from a start to a target
// volume over its duration. When it arrives it either pauses its effect (pause-at-end with an effect id) or
// stops it: a fade-out that ends the sound it faded. Effect id -1 means no effect of its own.

#include "actions/Action.h"

class SoundFader : public qx::ActionInterval {
public:
    static constexpr int NO_EFFECT = -1;

    static SoundFader* create(float duration, float startVolume, float targetVolume, bool pauseAtEnd,
                              int effectId = NO_EFFECT);
    bool init(float duration, float startVolume, float targetVolume, bool pauseAtEnd, int effectId);
    ~SoundFader() override;

    SoundFader* clone() const override;
    void update(float t) override;
    void startWithTarget(qx::Node* target) override;
    // As for the music fader, only a fade that arrived pauses or stops its effect.
    void stop() override;

    int getEffectId() const { return _effectId; }
    float getStartVolume() const { return _startVolume; }
    float getTargetVolume() const { return _targetVolume; }
    bool getPauseAtEnd() const { return _pauseAtEnd; }

private:
    int _effectId = NO_EFFECT;
    float _targetVolume = 0.f;
    float _startVolume = 0.f;
    bool _pauseAtEnd = false;
    bool _arrived = false;
};

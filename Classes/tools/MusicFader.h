#pragma once
// Moves the music volume of the audio engine from a start to a target volume over its duration, optionally
// pausing the music once it has arrived (a fade-out that leaves the track ready to resume). The target node
// only carries the action: the volume is the audio engine's one music volume, whatever node runs it.

#include "actions/Action.h"

class MusicFader : public qx::ActionInterval {
public:
    static MusicFader* create(float duration, float startVolume, float targetVolume, bool pauseAtEnd);
    bool init(float duration, float startVolume, float targetVolume, bool pauseAtEnd);
    ~MusicFader() override;

    MusicFader* clone() const override;
    void update(float t) override;
    void startWithTarget(qx::Node* target) override;
    // The pause belongs to a fade that arrived: a fade that is removed or replaced half-way (a new fade on
    // the same node, the node's clean-up) leaves the music playing at the volume it reached.
    void stop() override;

    float getStartVolume() const { return _startVolume; }
    float getTargetVolume() const { return _targetVolume; }
    bool getPauseAtEnd() const { return _pauseAtEnd; }

private:
    float _targetVolume = 0.f;
    float _startVolume = 0.f;
    bool _pauseAtEnd = false;
    bool _arrived = false;
};

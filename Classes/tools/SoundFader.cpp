/*
 * Moves the shared effects volume in a straight line with the action's progress, then pauses or
 * stops one effect when the action is stopped. update() notes the arrival in _arrived, stop() acts
 * on it, and startWithTarget() clears it, so a run cut short leaves its effect alone.
 */
#include "tools/SoundFader.h"

#include <new>

#include "platform/AudioEngine.h"

using namespace qx;

SoundFader* SoundFader::create(float duration, float startVolume, float targetVolume, bool pauseAtEnd, int effectId) {
    return createWith(new (std::nothrow) SoundFader(), duration, startVolume, targetVolume, pauseAtEnd, effectId);
}

bool SoundFader::init(float duration, float startVolume, float targetVolume, bool pauseAtEnd, int effectId) {
    if (!initWithDuration(duration)) return false;
    _startVolume = startVolume;
    _targetVolume = targetVolume;
    _pauseAtEnd = pauseAtEnd;
    _effectId = effectId;
    return true;
}

SoundFader::~SoundFader() = default;

SoundFader* SoundFader::clone() const {
    SoundFader* copy = SoundFader::create(_duration, _startVolume, _targetVolume, _pauseAtEnd, _effectId);
    // create() takes no tag, so it is copied separately.
    if (copy) copy->setTag(getTag());
    return copy;
}

void SoundFader::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _arrived = false;
}

void SoundFader::update(float t) {
    // From 1 to 0.2, t = 0.5 sets 0.6; from t = 1 on the target itself is set, free of rounding.
    AudioEngine::getInstance()->setEffectsVolume(t >= 1.f ? _targetVolume
                                                          : _startVolume + (_targetVolume - _startVolume) * t);
    if (t >= 1.f) _arrived = true;
}

void SoundFader::stop() {
    if (_arrived && _effectId != NO_EFFECT) {
        const unsigned int id = static_cast<unsigned int>(_effectId);
        if (_pauseAtEnd) {
            AudioEngine::getInstance()->pauseEffect(id);
        } else {
            AudioEngine::getInstance()->stopEffect(id);
        }
    }
    // Cleared so that a second stop() does not touch the effect again.
    _arrived = false;
    ActionInterval::stop();
}

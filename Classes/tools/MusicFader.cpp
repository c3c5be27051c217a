/*
 * Moves the background music's volume in a straight line from one level to another over the
 * action's duration, and can pause the music at the end. update records in _arrived that the
 * target was reached, and stop pauses only then, so a fade cut short leaves the music playing.
 */
#include "tools/MusicFader.h"

#include <new>

#include "platform/AudioEngine.h"

using namespace qx;

MusicFader* MusicFader::create(float duration, float startVolume, float targetVolume, bool pauseAtEnd) {
    return createWith(new (std::nothrow) MusicFader(), duration, startVolume, targetVolume, pauseAtEnd);
}

bool MusicFader::init(float duration, float startVolume, float targetVolume, bool pauseAtEnd) {
    if (!initWithDuration(duration)) return false;
    _startVolume = startVolume;
    _targetVolume = targetVolume;
    _pauseAtEnd = pauseAtEnd;
    return true;
}

MusicFader::~MusicFader() = default;

MusicFader* MusicFader::clone() const {
    MusicFader* copy = MusicFader::create(_duration, _startVolume, _targetVolume, _pauseAtEnd);
    if (copy) copy->setTag(getTag());
    return copy;
}

void MusicFader::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _arrived = false;
}

void MusicFader::update(float t) {
    // From 1.0 to 0.2, t = 0.5 gives 0.6. At the end the target itself is set, free of rounding.
    AudioEngine::getInstance()->setBackgroundMusicVolume(t >= 1.f ? _targetVolume
                                                                  : _startVolume + (_targetVolume - _startVolume) * t);
    if (t >= 1.f) _arrived = true;
}

void MusicFader::stop() {
    if (_arrived && _pauseAtEnd) AudioEngine::getInstance()->pauseBackgroundMusic();
    _arrived = false;
    ActionInterval::stop();
}

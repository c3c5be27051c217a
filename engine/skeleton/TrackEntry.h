#pragma once
// One animation played on a track of a skeleton: made by setAnimation or addAnimation, retained by
// the skeleton while it is current or queued. Keep a reference of your own to use it after it ended.
//
// Listeners (each optional, replaced by setting again):
//  - start(track): when the entry begins playing on its track (for a queued entry, after the one
//    before it has run to its end); an entry discarded before that never starts;
//  - complete(track, loopCount): each time the animation reaches its end (each loop);
//  - end(track): once, when the entry leaves its track: replaced, cleared (queued entries too), or a
//    non-looping animation finished with nothing queued after it;
//  - event(track, event): keyed events of the animation (the stand-in has none to send).

#include <functional>
#include <string>

#include "base/Ref.h"

namespace qx {

struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    float time = 0.f;
};

class TrackEntry : public Ref {
public:
    using StartListener = std::function<void(int trackIndex)>;
    using EndListener = std::function<void(int trackIndex)>;
    using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
    using EventListener = std::function<void(int trackIndex, const SkeletonEvent& event)>;

    const std::string& getAnimationName() const { return _name; }
    float getDuration() const { return _duration; }
    bool getLoop() const { return _loop; }
    float getDelay() const { return _delay; }
    int getTrackIndex() const { return _trackIndex; }
    // Seconds played (scaled by the skeleton's time scale); negative while a delay is still running.
    float getTime() const { return _time; }
    // The mix duration from the previous entry (kept; poses are not blended).
    float getMixDuration() const { return _mixDuration; }
    bool isStarted() const { return _started; }
    bool isEnded() const { return _ended; }
    int getLoopCount() const { return _completions; }

    void setStartListener(StartListener listener) { _onStart = std::move(listener); }
    void setEndListener(EndListener listener) { _onEnd = std::move(listener); }
    void setCompleteListener(CompleteListener listener) { _onComplete = std::move(listener); }
    void setEventListener(EventListener listener) { _onEvent = std::move(listener); }

private:
    friend class SkeletonAnimation;
    TrackEntry(std::string name, float duration, bool loop, float delay, int trackIndex)
        : _name(std::move(name)), _duration(duration), _loop(loop), _delay(delay), _trackIndex(trackIndex) {}

    std::string _name;
    float _duration;
    bool _loop;
    float _delay;
    int _trackIndex;
    float _time = 0.f;
    float _mixDuration = 0.f;
    // Where the delay counts from on the previous entry's clock (the moment it was queued, or 0 when
    // that entry had not started yet).
    float _queuedAt = 0.f;
    bool _started = false;
    bool _ended = false;
    int _completions = 0;

    StartListener _onStart;
    EndListener _onEnd;
    CompleteListener _onComplete;
    EventListener _onEvent;
};

}  // namespace qx

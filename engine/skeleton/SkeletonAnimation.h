#pragma once
// The skeletal-animation stand-in: a node made from a skeleton export and its atlas (both looked up
// in the package; nothing when either is missing) that plays named animations on tracks and calls
// listeners at the times the animations' durations give. Poses are not computed: the node draws the
// atlas's first page picture (the file its first line names, beside the atlas) fitted into the setup bounds,
// keeping its proportions; a placeholder box of the setup bounds when that picture cannot be had.
//
// Tracks (clock: the per-frame update while the node is running, times multiplied by the time scale):
//  - setAnimation(track, name, loop) replaces the track's current and queued entries and starts the
//    new one at once (its start listener fires in the next update, so a listener set right after the
//    call is heard).
//  - addAnimation(track, name, loop, delay) queues the entry behind the last one on the track. The delay
//    counts from the moment it was added, or from the start of the entry before it when that one has
//    not started yet. The entry starts when the one before it reaches its end after the delay has
//    passed: a non-looping one at its duration (or when the delay has passed, if later: it holds its
//    last pose until then); a looping one at the end of the loop iteration in which the delay has
//    passed. On an empty track the entry starts once the delay has passed.
//  - At an entry's end the order is: complete, the entry's end, the next entry's start, all in the
//    update in which its time reaches the end. A non-looping entry with nothing queued ends (end
//    listener) when it finishes and leaves the track empty.
//  - clearTrack / clearTracks (and setAnimation) end the current and queued entries with their end
//    listeners, current first then in queue order; start listeners of entries that never started never
//    fire.
//  - Skeleton-wide listeners hear every entry, before the entry's own listener.
//  - stopAllActions does not stop the tracks; leaving the scene pauses them like any node's update.
//
// Bounds: boundingBox() is the content-size box once a non-zero content size is set, otherwise the
// setup bounds of the pose (scaled by the creation scale) in the parent's space. The content size
// stays (0, 0) unless set.

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "nodes/NodeRGBA.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/TrackEntry.h"

namespace qx {

class Texture2D;

class SkeletonAnimation : public NodeRGBA {
public:
    using StartListener = TrackEntry::StartListener;
    using EndListener = TrackEntry::EndListener;
    using CompleteListener = TrackEntry::CompleteListener;
    using EventListener = TrackEntry::EventListener;

    // Tracks 0 to kMaxTracks - 1.
    static constexpr int kMaxTracks = 32;

    // nullptr (logged) when either file is missing.
    static SkeletonAnimation* createWithFile(const std::string& skeletonJson, const std::string& atlasFile,
                                             float scale = 1.f);
    bool initWithFile(const std::string& skeletonJson, const std::string& atlasFile, float scale);
    ~SkeletonAnimation() override;

    void onEnter() override;
    void update(float dt) override;
    void draw() override;
    Rect boundingBox() const override;

    // ---- playback ---------------------------------------------------------------------------------
    void setTimeScale(float scale);
    float getTimeScale() const { return _timeScale; }
    // Mix durations are kept per (from, to) pair and handed to the entries; poses are not blended.
    void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
    // The pair's mix, else the default mix (0 unless set).
    float getMix(const std::string& fromAnimation, const std::string& toAnimation) const;
    void setDefaultMix(float duration) { _defaultMix = duration; }

    // nullptr (logged) for an unknown animation or a bad track.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.f);
    // nullptr when the track is empty.
    TrackEntry* getCurrent(int trackIndex = 0) const;
    // The entries waiting on the track, in order.
    std::vector<TrackEntry*> getQueue(int trackIndex = 0) const;
    void clearTrack(int trackIndex = 0);
    void clearTracks();

    // ---- listeners for every entry ------------------------------------------------------------------
    void setStartListener(StartListener listener) { _onStart = std::move(listener); }
    void setEndListener(EndListener listener) { _onEnd = std::move(listener); }
    void setCompleteListener(CompleteListener listener) { _onComplete = std::move(listener); }
    void setEventListener(EventListener listener) { _onEvent = std::move(listener); }
    // The entry's own listeners (the entry may be null: logged, nothing set).
    void setTrackStartListener(TrackEntry* entry, StartListener listener);
    void setTrackEndListener(TrackEntry* entry, EndListener listener);
    void setTrackCompleteListener(TrackEntry* entry, CompleteListener listener);
    void setTrackEventListener(TrackEntry* entry, EventListener listener);

    // ---- data -------------------------------------------------------------------------------------
    bool hasAnimation(const std::string& name) const { return _data.hasAnimation(name); }
    // In unscaled seconds; -1 for an unknown name.
    float getAnimationDuration(const std::string& name) const { return _data.getDuration(name); }
    std::vector<std::string> getAnimationNames() const { return _data.getAnimationNames(); }
    // True when the export was not a skeleton JSON (every name plays for 1 s).
    bool isDefaultSkeleton() const { return _data.isDefault(); }
    // The setup bounds in node space (scaled by the creation scale).
    Rect getSetupBounds() const;
    float getSkeletonScale() const { return _scale; }
    const std::string& getSkeletonFile() const { return _skeletonFile; }
    const std::string& getAtlasFile() const { return _atlasFile; }
    // The atlas's first page picture beside the atlas (empty when the atlas names none).
    const std::string& getPagePicture() const { return _pagePicture; }

protected:
    SkeletonAnimation() = default;

private:
    struct Track {
        TrackEntry* current = nullptr;
        std::deque<TrackEntry*> queue;
        // Bumped whenever the current entry is replaced from outside the track's own step, so a step
        // interrupted by a listener stops instead of acting on entries it no longer owns.
        unsigned int generation = 0;
    };
    enum class Kind { START, END, COMPLETE };

    Track* trackFor(int trackIndex, const char* caller);
    TrackEntry* makeEntry(int trackIndex, const std::string& name, bool loop, float delay, const char* caller);
    // Empties the track and ends every entry it held.
    void discard(int trackIndex, Track& track);
    void endEntries(int trackIndex, std::vector<TrackEntry*>& entries);
    void stepTrack(int trackIndex, Track& track, float delta);
    // When the queued entry takes over, on the current entry's clock.
    float switchTime(const TrackEntry* current, const TrackEntry* next) const;
    void fire(Kind kind, TrackEntry* entry, int trackIndex, int loopCount = 0);

    SkeletonData _data;
    std::string _skeletonFile;
    std::string _atlasFile;
    std::string _pagePicture;
    // Loaded at the first draw (drawing happens only into a target), retained while the node lives.
    Texture2D* _page = nullptr;
    bool _pageTried = false;
    float _scale = 1.f;
    float _timeScale = 1.f;
    float _defaultMix = 0.f;
    std::map<std::pair<std::string, std::string>, float> _mixes;
    // A map keeps each Track where it is while listeners add tracks.
    std::map<int, Track> _tracks;

    StartListener _onStart;
    EndListener _onEnd;
    CompleteListener _onComplete;
    EventListener _onEvent;
};

}  // namespace qx

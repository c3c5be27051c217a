/*
 * Plays named animations on numbered tracks as timing and listener calls, and shows the first page
 * of the atlas as a still picture. Creation checks both files, parses the skeleton and works out
 * the page's path; entering the scene schedules update, which hands the scaled frame time to
 * stepTrack track by track. A track owns one reference to its current entry and one to each queued
 * entry, dropped after that entry's end listener has run. Listeners run in the middle of a step
 * and may change the tracks, so the state is brought up to date before they are called and the
 * track's generation is compared afterwards.
 */
#include "skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace qx {
namespace {

// Infinity compares greater than the end of a frame, so an event set to this time is not reached
// and needs no flag of its own.
constexpr float kNever = std::numeric_limits<float>::infinity();
// Loop boundaries are products of float durations; a delay that lands this close to one counts as on it.
constexpr float kBoundarySlack = 1e-4f;
// One step handles one event (start, complete, switch) or uses up the frame; this bounds a frame
// in which listeners keep queueing zero-length entries.
constexpr int kMaxEventsPerStep = 10000;

// The first page an atlas names: its first line that is not blank (a page's name, before the lines of
// "key: value" that describe it), as a file beside the atlas; empty when there is none.
std::string firstPagePicture(const std::string& atlasText, const std::string& atlasFile) {
    size_t start = 0;
    while (start < atlasText.size()) {
        size_t end = atlasText.find('\n', start);
        if (end == std::string::npos) end = atlasText.size();
        std::string line = atlasText.substr(start, end - start);
        start = end + 1;
        // The trim takes '\r' too, so an atlas with Windows line ends gives a usable name:
        // "\r\nhero.png\r\n" beside "spine/hero.atlas" gives "spine/hero.png".
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        // A colon in the first filled line means a description without a page name before it; the
        // search stops there rather than take a later line for the name.
        if (line.find(':') != std::string::npos) return std::string();
        const size_t slash = atlasFile.rfind('/');
        return slash == std::string::npos ? line : atlasFile.substr(0, slash + 1) + line;
    }
    return std::string();
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonJson, const std::string& atlasFile,
                                                     float scale) {
    // The result is autoreleased, so a caller that keeps it must retain it. When init fails no one
    // else holds the object yet, and it is deleted directly.
    SkeletonAnimation* skeleton = new (std::nothrow) SkeletonAnimation();
    if (skeleton && skeleton->initWithFile(skeletonJson, atlasFile, scale)) {
        skeleton->autorelease();
        return skeleton;
    }
    delete skeleton;
    return nullptr;
}

bool SkeletonAnimation::initWithFile(const std::string& skeletonJson, const std::string& atlasFile, float scale) {
    FileUtils* files = FileUtils::getInstance();
    for (const std::string* file : {&skeletonJson, &atlasFile}) {
        if (file->empty() || !files->isFileExist(*file)) {
            log("SkeletonAnimation: %s file \"%s\" not found", file == &skeletonJson ? "skeleton" : "atlas",
                file->c_str());
            return false;
        }
    }
    if (!NodeRGBA::init()) return false;
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // along with zero and negative scales. A bad scale does not fail the creation.
    if (!(scale > 0.f) || !std::isfinite(scale)) {
        log("SkeletonAnimation: bad scale %g for %s, using 1", static_cast<double>(scale), skeletonJson.c_str());
        scale = 1.f;
    }
    _skeletonFile = skeletonJson;
    _atlasFile = atlasFile;
    _pagePicture = firstPagePicture(files->getStringFromFile(atlasFile), atlasFile);
    _scale = scale;
    _data.parse(files->getStringFromFile(skeletonJson), skeletonJson);
    return true;
}

SkeletonAnimation::~SkeletonAnimation() {
    QX_SAFE_RELEASE(_page);
    // No end listeners here: whatever they would call back may already be gone.
    for (auto& entry : _tracks) {
        QX_SAFE_RELEASE(entry.second.current);
        for (TrackEntry* queued : entry.second.queue) queued->release();
    }
}

void SkeletonAnimation::onEnter() {
    NodeRGBA::onEnter();
    // Here rather than in init: a clean-up unschedules everything, and a skeleton added again must play.
    scheduleUpdate();
}

// ---- playback --------------------------------------------------------------------------------------

void SkeletonAnimation::setTimeScale(float scale) {
    // Zero passes and holds the time still; negative values, NaN and infinity leave the scale as
    // it was.
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        log("SkeletonAnimation::setTimeScale - bad scale %g", static_cast<double>(scale));
        return;
    }
    _timeScale = scale;
}

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration) {
    if (!_data.hasAnimation(fromAnimation) || !_data.hasAnimation(toAnimation)) {
        log("SkeletonAnimation::setMix - no animation \"%s\" in %s",
            (_data.hasAnimation(fromAnimation) ? toAnimation : fromAnimation).c_str(), _skeletonFile.c_str());
        return;
    }
    // The pair is ordered: a mix from A to B says nothing about B to A. The table is read when one
    // entry replaces another, so a mix set after addAnimation still counts for that queued entry.
    // A negative duration is stored as 0.
    _mixes[{fromAnimation, toAnimation}] = std::max(0.f, duration);
}

float SkeletonAnimation::getMix(const std::string& fromAnimation, const std::string& toAnimation) const {
    auto it = _mixes.find({fromAnimation, toAnimation});
    return it == _mixes.end() ? _defaultMix : it->second;
}

SkeletonAnimation::Track* SkeletonAnimation::trackFor(int trackIndex, const char* caller) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        log("SkeletonAnimation::%s - bad track %d", caller, trackIndex);
        return nullptr;
    }
    // The first use of a valid index creates its track. The code here empties tracks but does not
    // erase them, so stepTrack can go on using its reference after a listener has cleared the
    // track.
    return &_tracks[trackIndex];
}

TrackEntry* SkeletonAnimation::makeEntry(int trackIndex, const std::string& name, bool loop, float delay,
                                         const char* caller) {
    if (!_data.hasAnimation(name)) {
        log("SkeletonAnimation::%s - no animation \"%s\" in %s", caller, name.c_str(), _skeletonFile.c_str());
        return nullptr;
    }
    // The reference made by new passes to the track that takes the entry, which is why the callers
    // store it without a retain.
    return new TrackEntry(name, _data.getDuration(name), loop, delay, trackIndex);
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    Track* track = trackFor(trackIndex, "setAnimation");
    if (!track) return nullptr;
    TrackEntry* entry = makeEntry(trackIndex, name, loop, 0.f, "setAnimation");
    if (!entry) return nullptr;

    // With A playing and B and C queued, setting D fires the end of A, B and C in that order,
    // though B and C never started. D is already current by then, so a listener that asks for the
    // current entry gets D, and one that sets another animation replaces D properly.
    std::vector<TrackEntry*> replaced;
    if (track->current) {
        entry->_mixDuration = getMix(track->current->_name, name);
        replaced.push_back(track->current);
    }
    replaced.insert(replaced.end(), track->queue.begin(), track->queue.end());
    track->queue.clear();
    track->current = entry;
    // Tells a stepTrack that is running further up the call stack, when this is called from a
    // listener, that its entry is no longer the current one.
    ++track->generation;
    // An end listener below may clear the track again; the caller still gets a live entry this frame.
    entry->retain();
    entry->autorelease();
    endEntries(trackIndex, replaced);
    return entry;
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    Track* track = trackFor(trackIndex, "addAnimation");
    if (!track) return nullptr;
    if (!(delay >= 0.f) || !std::isfinite(delay)) delay = 0.f;
    TrackEntry* entry = makeEntry(trackIndex, name, loop, delay, "addAnimation");
    if (!entry) return nullptr;

    if (!track->current) {
        // On an empty track the entry becomes current at once and waits out its delay in negative
        // time: a delay of 0.5 starts it at -0.5, and stepTrack fires its start when the time
        // reaches 0.
        entry->_time = -delay;
        track->current = entry;
        ++track->generation;
        return entry;
    }
    TrackEntry* last = track->queue.empty() ? track->current : track->queue.back();
    // The delay counts from this point on the clock of the entry before it. Queued with a delay of
    // 0.5 while the current entry is at 1.2, it may switch from 1.7 on. An entry that has not
    // started yet will begin at 0, so the delay counts from there.
    entry->_queuedAt = (last == track->current && last->_started) ? last->_time : 0.f;
    track->queue.push_back(entry);
    return entry;
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    auto it = _tracks.find(trackIndex);
    return it == _tracks.end() ? nullptr : it->second.current;
}

std::vector<TrackEntry*> SkeletonAnimation::getQueue(int trackIndex) const {
    auto it = _tracks.find(trackIndex);
    if (it == _tracks.end()) return {};
    return std::vector<TrackEntry*>(it->second.queue.begin(), it->second.queue.end());
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    Track* track = trackFor(trackIndex, "clearTrack");
    if (track) discard(trackIndex, *track);
}

void SkeletonAnimation::clearTracks() {
    // The indices are copied first because an end listener may add a track during the walk. What a
    // listener sets on a track already cleared stays; what it sets on one still to come is
    // discarded with that track.
    std::vector<int> indices;
    for (const auto& entry : _tracks) indices.push_back(entry.first);
    for (int index : indices) discard(index, _tracks[index]);
}

void SkeletonAnimation::discard(int trackIndex, Track& track) {
    std::vector<TrackEntry*> entries;
    if (track.current) entries.push_back(track.current);
    entries.insert(entries.end(), track.queue.begin(), track.queue.end());
    if (entries.empty()) return;
    // The track is emptied before the listeners run, so an animation set by one of them is kept
    // and is not among the entries being ended.
    track.current = nullptr;
    track.queue.clear();
    ++track.generation;
    endEntries(trackIndex, entries);
}

void SkeletonAnimation::endEntries(int trackIndex, std::vector<TrackEntry*>& entries) {
    // The track no longer holds them; each reference the track had is dropped after its listener.
    for (TrackEntry* entry : entries) {
        entry->_ended = true;
        fire(Kind::END, entry, trackIndex);
        entry->release();
    }
    entries.clear();
}

// The time on the current entry's clock at which the next one takes over. A single play of 1 s
// runs to its end even when the threshold is 0.3, and holds until 1.5 when it is that. A loop
// switches at the end of a round: with 2 s rounds and a threshold of 4.5, the third round ends it
// at 6. At least one round is played, and a loop without length, having no round ends, switches as
// soon as the threshold is reached.
float SkeletonAnimation::switchTime(const TrackEntry* current, const TrackEntry* next) const {
    const float threshold = next->_queuedAt + next->_delay;
    const float duration = current->_duration;
    if (!current->_loop) return std::max(duration, threshold);
    if (duration <= 0.f) return std::max(current->_time, threshold);
    float iterations = std::ceil(threshold / duration - kBoundarySlack);
    if (iterations < 1.f) iterations = 1.f;
    return iterations * duration;
}

void SkeletonAnimation::stepTrack(int trackIndex, Track& track, float delta) {
    // Changes when a listener sets or clears this track; the step then stops and the rest of the
    // frame is dropped for it. Appending to the queue and the switch below leave it alone, so the
    // loop goes on with the new current entry.
    const unsigned int generation = track.generation;
    for (int events = 0; events < kMaxEventsPerStep && track.current; ++events) {
        TrackEntry* entry = track.current;

        if (!entry->_started) {
            if (entry->_time + delta < 0.f) {
                entry->_time += delta;
                return;
            }
            // The time is zero or negative here: at -0.1 with a frame of 0.25, 0.15 is left to
            // play.
            delta += entry->_time;  // the part of the frame the delay used up
            entry->_time = 0.f;
            entry->_started = true;
            fire(Kind::START, entry, trackIndex);
            if (track.generation != generation) return;
            continue;
        }

        const float now = entry->_time;
        const float end = now + delta;

        // Reached in the pass after the completion, in the same frame, so a complete listener has
        // had its chance to queue something that keeps the track going.
        if (!entry->_loop && entry->_completions > 0 && track.queue.empty()) {
            // Finished with nothing after it: the track empties, the last pose stays.
            track.current = nullptr;
            entry->_ended = true;
            fire(Kind::END, entry, trackIndex);
            entry->release();
            return;
        }

        float completeAt = kNever;
        if (entry->_loop) {
            // Multiplied from the count instead of added up, so rounding does not build up over
            // many rounds. A loop without length keeps kNever: it would otherwise complete again
            // and again within one frame.
            if (entry->_duration > 0.f) completeAt = static_cast<float>(entry->_completions + 1) * entry->_duration;
        } else if (entry->_completions == 0) {
            completeAt = std::max(0.f, entry->_duration);
        }
        const float switchAt = track.queue.empty() ? kNever : switchTime(entry, track.queue.front());

        // On a tie the completion goes first, so listeners hear complete before end. A 2 s loop at
        // 1.9 with a frame of 0.3 and an entry queued without delay completes at 2.0, switches at
        // 2.0 in the next pass, and the new entry starts and plays the remaining 0.2.
        if (completeAt <= end && completeAt <= switchAt) {
            entry->_time = std::max(now, completeAt);
            delta = end - entry->_time;
            ++entry->_completions;
            fire(Kind::COMPLETE, entry, trackIndex, entry->_completions);
            if (track.generation != generation) return;
            continue;
        }
        if (switchAt <= end) {
            // The switch time can lie slightly before now because of the boundary slack; taking
            // the later of the two keeps the clock from running back and the remaining time from
            // growing.
            entry->_time = std::max(now, switchAt);
            delta = end - entry->_time;
            TrackEntry* next = track.queue.front();
            track.queue.pop_front();
            next->_mixDuration = getMix(entry->_name, next->_name);
            next->_time = 0.f;
            // The queue's reference to the next entry becomes the track's current one, so nothing
            // is retained. Its delay was already spent in switchTime, hence the start at 0.
            track.current = next;
            entry->_ended = true;
            fire(Kind::END, entry, trackIndex);
            entry->release();
            if (track.generation != generation) return;
            continue;
        }
        entry->_time = end;
        return;
    }
}

void SkeletonAnimation::fire(Kind kind, TrackEntry* entry, int trackIndex, int loopCount) {
    // A listener may drop the last other reference to the entry or to this node.
    RefPtr<SkeletonAnimation> self(this);
    RefPtr<TrackEntry> hold(entry);
    switch (kind) {
        case Kind::START: {
            // Both listeners are copied before either is called, so one may replace itself or the
            // other while it runs; the change counts from the next event.
            StartListener global = _onStart;
            StartListener own = entry->_onStart;
            if (global) global(trackIndex);
            if (own) own(trackIndex);
            break;
        }
        case Kind::END: {
            EndListener global = _onEnd;
            EndListener own = entry->_onEnd;
            if (global) global(trackIndex);
            if (own) own(trackIndex);
            break;
        }
        case Kind::COMPLETE: {
            CompleteListener global = _onComplete;
            CompleteListener own = entry->_onComplete;
            if (global) global(trackIndex, loopCount);
            if (own) own(trackIndex, loopCount);
            break;
        }
    }
}

void SkeletonAnimation::update(float dt) {
    // A negative frame time counts as none, so no track runs backwards.
    const float delta = std::max(0.f, dt) * _timeScale;
    // Tracks a listener adds during this frame start in the next one.
    std::vector<int> indices;
    for (const auto& entry : _tracks) indices.push_back(entry.first);
    for (int index : indices) stepTrack(index, _tracks[index], delta);
}

// ---- listeners -------------------------------------------------------------------------------------

void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, StartListener listener) {
    // setAnimation and addAnimation return null for an unknown name or a bad track; the check lets
    // their result be passed on here without a test.
    if (!entry) {
        log("SkeletonAnimation::setTrackStartListener - entry is null");
        return;
    }
    entry->setStartListener(std::move(listener));
}

void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, EndListener listener) {
    if (!entry) {
        log("SkeletonAnimation::setTrackEndListener - entry is null");
        return;
    }
    entry->setEndListener(std::move(listener));
}

void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, CompleteListener listener) {
    if (!entry) {
        log("SkeletonAnimation::setTrackCompleteListener - entry is null");
        return;
    }
    entry->setCompleteListener(std::move(listener));
}

void SkeletonAnimation::setTrackEventListener(TrackEntry* entry, EventListener listener) {
    if (!entry) {
        log("SkeletonAnimation::setTrackEventListener - entry is null");
        return;
    }
    entry->setEventListener(std::move(listener));
}

// ---- bounds and drawing ----------------------------------------------------------------------------

Rect SkeletonAnimation::getSetupBounds() const {
    const Rect& b = _data.getSetupBounds();
    // The origin is scaled with the size, so the bounds grow or shrink about the node's own
    // origin: at scale 0.5, (-100, 0, 200, 300) becomes (-50, 0, 100, 150).
    return Rect(b.origin.x * _scale, b.origin.y * _scale, b.size.width * _scale, b.size.height * _scale);
}

Rect SkeletonAnimation::boundingBox() const {
    // A content size set on the node wins over the skeleton's own bounds.
    if (_contentSize.width != 0.f || _contentSize.height != 0.f) return Node::boundingBox();
    return nodeToParentTransform().applyToRect(getSetupBounds());
}

void SkeletonAnimation::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive()) return;
    const Rect bounds = getSetupBounds();
    if (bounds.size.width <= 0.f || bounds.size.height <= 0.f) return;
    const Color3B& c = getDisplayedColor();
    const Color4B color(c.r, c.g, c.b, getDisplayedOpacity());
    if (!_pageTried) {
        // The page is asked for once, at the first draw; after a failure this node keeps drawing
        // the placeholder. The reference taken here keeps the texture alive when the cache drops
        // it.
        _pageTried = true;
        if (!_pagePicture.empty()) _page = TextureCache::getInstance()->addImage(_pagePicture);
        if (_page) _page->retain();
    }
    const Image* image = _page ? _page->getImage() : nullptr;
    const Size page = _page ? _page->getContentSize() : Size();
    if (!image || image->isPlaceholder() || page.width <= 0.f || page.height <= 0.f) {
        renderer->drawPlaceholder(bounds, _pagePicture, color, kBlendFuncAlphaPremultiplied);
        return;
    }
    // The whole page, as large as the bounds allow without stretching it, centred in them.
    const float fit = std::min(bounds.size.width / page.width, bounds.size.height / page.height);
    // A page of 512 by 256 in bounds of 200 by 300 is scaled by 0.390625 to 200 by 100, which
    // leaves 100 above and below.
    const Size shown(page.width * fit, page.height * fit);
    const Rect dest(bounds.origin.x + (bounds.size.width - shown.width) / 2.f,
                    bounds.origin.y + (bounds.size.height - shown.height) / 2.f, shown.width, shown.height);
    // The source rectangle is in the picture's pixels, while the fit above uses the content size,
    // which may differ from it.
    const Size pixels = _page->getContentSizeInPixels();
    renderer->drawImage(image, Rect(0.f, 0.f, pixels.width, pixels.height), false, dest, false, false, color,
                        kBlendFuncAlphaPremultiplied, image->getName());
}

}  // namespace qx

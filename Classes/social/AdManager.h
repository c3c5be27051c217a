#pragma once
// The ad networks (interstitials and rewarded videos) by name, in the server's order per placement.
// Created on first use and kept for the life of the process.
//
// Rewarded videos: whether one can be played now is the ad networks' answer (setVideoCached); placements
// are not told apart. update(), run by the lobby every frame, announces a change of that answer with
// "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_TOGGLE_BUTTON" and the text "true" or "false".

#include <string>

#include "base/Ref.h"

// Video ads are enabled.
extern bool g_fShouldDisplayVideoAds;
// The next cached lobby video is announced with the toggle notification (set by the lobby's destructor).
extern bool g_shouldNotifyCachedVideo;

class AdManager : public qx::Ref {
public:
    static constexpr const char* kToggleEvent = "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_TOGGLE_BUTTON";

    static AdManager* sharedManager();
    void showInterstitialWithPlacement(const std::string& placement);
    void cacheVideo(const std::string& placement);
    bool isVideoCachedInPlacement(const std::string& placement) const;
    // The ad networks' answer: a rewarded video can be played now.
    void setVideoCached(bool cached);
    void update(float dt) override;

private:
    AdManager() = default;

    bool _videoCached = false;
    bool _announcedCached = false;
};

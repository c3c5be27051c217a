#pragma once
// The ad networks (interstitials and rewarded videos) by name, in the server's order per placement.
// Created on first use and kept for the life of the process. Game thread only.
//
// Rewarded videos: whether one can be played now is the ad networks' answer (setVideoCached); placements
// are not told apart. update(), run by the lobby every frame, announces a change of that answer with
// "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_TOGGLE_BUTTON" and the text "true" or "false".

#include <map>
#include <string>

#include "base/Ref.h"

// Video ads are enabled.
extern bool g_fShouldDisplayVideoAds;
// The next cached lobby video is announced with the toggle notification (set by the lobby's destructor).
extern bool g_shouldNotifyCachedVideo;

class AdNetwork;
class ChartboostAdNetwork;
class FBAudienceAdNetwork;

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

    // The table of networks by name. A network is kept (retained) under its name, replacing the one held
    // before; nullptr empties the entry.
    void addNetwork(const std::string& name, AdNetwork* network);
    // The network kept under that name; a name that is absent gets an empty entry and answers nullptr.
    AdNetwork* getNetwork(const std::string& name);
    // The networks kept under "Chartboost" and "FacebookAudience", nullptr while absent.
    ChartboostAdNetwork* getChartboost();
    FBAudienceAdNetwork* getFacebookAudience();

private:
    AdManager() = default;

    bool _videoCached = false;
    bool _announcedCached = false;
    ~AdManager() override;

    std::map<std::string, AdNetwork*> _networks;
};

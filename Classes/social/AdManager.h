#pragma once
// The ad networks (interstitials and rewarded videos) by name, in the server's order per placement.
// Created on first use and kept for the life of the process. Game thread only.

#include <map>
#include <string>

#include "base/Ref.h"

class AdNetwork;
class ChartboostAdNetwork;
class FBAudienceAdNetwork;

class AdManager : public qx::Ref {
public:
    static AdManager* sharedManager();
    void showInterstitialWithPlacement(const std::string& placement);
    void cacheVideo(const std::string& placement);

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
    ~AdManager() override;

    std::map<std::string, AdNetwork*> _networks;
};

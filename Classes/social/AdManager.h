#pragma once
// The ad networks (interstitials and rewarded videos) by name, in the server's order per placement.
// Created on first use and kept for the life of the process.

#include <string>

#include "base/Ref.h"

class AdManager : public qx::Ref {
public:
    static AdManager* sharedManager();
    void showInterstitialWithPlacement(const std::string& placement);
    void cacheVideo(const std::string& placement);

private:
    AdManager() = default;
};

// What the application asks the downloaders for, and in which order: first every lobby banner, the popular
// machines' banners before all others; only once every banner is present, the feature packages, "inbox"
// first. Machine packages are fetched when a machine is opened, not here.

#include <algorithm>

#include "app/GameApplication.h"
#include "data/GameConstants.h"
#include "data/SmartLogger.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kHighPriorityFeature = "inbox";

// Null when there is no ContentManager yet to ask. Each caller handles that itself:
// haveAllBannersBeenDownloaded answers true, bannerDownloadOrder returns an empty list and
// downloadAllBanners requests nothing.
BannerDownloadManager* bannerManager() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getBannerDownloadManager() : nullptr;
}

FeatureDownloadManager* featureManager() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getFeatureDownloadManager() : nullptr;
}

}  // namespace

const std::vector<std::string>& GameApplication::featurePackageTags() {
    // Built on the first call and shared by reference afterwards. The order of the entries is the
    // request order in tryToDownloadFeatures. "inbox" is left out because
    // tryDownloadHighPriorityFeatures asks for it separately.
    static const std::vector<std::string> tags = {
        "super_cards",
        "magical_chest",
        "bonus_tnt",
        "sack_hunt_bonus",
        "bonus_catch_the_dwarf",
        "bonus_vellora_blocks",
        "money_train",
        "puzzle_experience",
        "scratch_off_card",
        "jackpot_win_experience",
        "royal_jackpot_bonus",
        "bubbles_cannon_bonus",
        "mega_ball",
        "wishing_well",
        "diving_underwater",
        "interactive_watch_video_promo",
        "home_world_portal",
        "lottery_dude",
        "hilogame",
        "christmas_2018",
        "halloween_2018",
        "easter_2018",
    };
    return tags;
}

bool GameApplication::haveAllBannersBeenDownloaded() {
    BannerDownloadManager* banners = bannerManager();
    // Without a manager no banner could ever arrive, so answering false would keep a caller that
    // waits for the banners waiting for good.
    if (!banners) return true;
    // The first stage tag that still needs its banner settles the answer. Only the stage tags
    // count here; a popular tag absent from them does not hold the answer back.
    for (const std::string& tag : GameConstants::getStageTags()) {
        if (banners->shouldDownloadBanner(tag)) return false;
    }
    return true;
}

std::vector<std::string> GameApplication::bannerDownloadOrder() {
    std::vector<std::string> order;
    BannerDownloadManager* banners = bannerManager();
    if (!banners) return order;
    // The popular machines all come first, whether they still need their banner or not.
    if (GameConstants* constants = GameConstants::sharedGameConstants()) order = constants->getPopularStageTags();
    for (const std::string& tag : GameConstants::getStageTags()) {
        if (!banners->shouldDownloadBanner(tag)) continue;
        // Keeps a popular machine from being listed again at its lobby position. With popular tags
        // A, B and stage tags B, C, D, where C already has its banner, the result is A, B, D.
        if (std::find(order.begin(), order.end(), tag) == order.end()) order.push_back(tag);
    }
    return order;
}

void GameApplication::downloadAllBanners() {
    if (!Tools::isConnectedToInternet()) {
        SmartLogger::log(
            "GameApplication::downloadAllBanners failed to download banners - not connected to the "
            "internet");
        return;
    }
    BannerDownloadManager* banners = bannerManager();
    if (!banners) return;
    std::vector<std::string> requested;
    for (const std::string& tag : bannerDownloadOrder()) {
        // A machine named twice among the popular ones is still asked for once.
        if (std::find(requested.begin(), requested.end(), tag) != requested.end()) continue;
        // Needed although bannerDownloadOrder filters the lobby tags, because the popular tags at
        // its front come unfiltered. A tag enters the requested list only after passing this test.
        if (!banners->shouldDownloadBanner(tag)) continue;
        requested.push_back(tag);
        banners->downloadSingleBanner(tag);
    }
}

void GameApplication::tryDownloadHighPriorityFeatures() {
    if (!Tools::isConnectedToInternet()) {
        SmartLogger::log(
            "GameApplication::tryDownloadHighPriorityFeatures failed to download high priority "
            "features - not connected to the internet");
        return;
    }
    FeatureDownloadManager* features = featureManager();
    // A package that is no longer needed is skipped, so repeating the call is harmless once
    // "inbox" is present.
    if (features && features->shouldDownloadPackage(kHighPriorityFeature)) {
        features->downloadSinglePackage(kHighPriorityFeature);
    }
}

void GameApplication::tryToDownloadFeatures() {
    if (!Tools::isConnectedToInternet()) {
        SmartLogger::log(
            "GameApplication::tryToDownloadFeatures failed to download features - not connected to "
            "the internet");
        return;
    }
    FeatureDownloadManager* features = featureManager();
    if (!features) return;
    SmartLogger::log("GameApplication::tryToDownloadFeatures - feature pass");
    // Must stay ahead of the loop to keep "inbox" first. It checks the connection and looks up the
    // manager again, since it can also be called alone.
    tryDownloadHighPriorityFeatures();
    for (const std::string& tag : featurePackageTags()) {
        // Each package is tested separately, so a later pass asks only for those still needed.
        if (features->shouldDownloadPackage(tag)) features->downloadSinglePackage(tag);
    }
}

#include "net/BannerDownloadManager.h"

#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "platform/FileUtils.h"
#include "tools/Tools.h"

BannerDownloadManager* BannerDownloadManager::sharedDownloadManager() {
    static BannerDownloadManager* shared = [] {
        auto* manager = new BannerDownloadManager();
        manager->init();
        return manager;
    }();
    return shared;
}

bool BannerDownloadManager::init() {
    archivesFolderName = "banner_archives";
    assetsFolderName = "bannerAssets";
    requestKey = "banners";
    updatesEndpoint = "getbannerupdates.php";
    progressChangedEvent = "BANNER_DOWNLOAD_PROGRESS_CHANGED";
    failedEvent = "BANNER_DOWNLOAD_FAILED_EVENT";
    finishedEvent = "BANNER_DOWNLOAD_FINISHED_EVENT";
    tagKey = "bannerTag";
    packageKind = "banner";
    return DownloadManager::init();
}

bool BannerDownloadManager::shouldDownloadBanner(const std::string& tag) {
    if (tag == "adventure_world" || tag == "vip_lounge" || tag == "retro") return false;
    return !AppSettings::getBannerAssetsAvailable(tag) && !AppSettings::isVipLoungeTheme(tag);
}

void BannerDownloadManager::downloadSingleBanner(const std::string& tag) {
    SmartLogger::log(
        "BannerDownloadManager::downloadSingleBanner - %s: banner downloads are not available in this build",
        tag.c_str());
}

void BannerDownloadManager::reloadThemeBanner(const std::string& tag) {
    if (tag.empty()) return;
    SmartLogger::log("BannerDownloadManager::reloadThemeBanner - %s", tag.c_str());
    downloadSingleBanner(tag);
}

std::string BannerDownloadManager::getPackageMainFolder(const std::string& tag) {
    return qx::FileUtils::getInstance()->getWritablePath() + "bannerAssets" + Tools::getDeviceSuffix() + "/" + tag +
           "/";
}

#include "net/FeatureDownloadManager.h"

FeatureDownloadManager* FeatureDownloadManager::sharedDownloadManager() {
    static FeatureDownloadManager* shared = [] {
        auto* manager = new FeatureDownloadManager();
        manager->init();
        return manager;
    }();
    return shared;
}

bool FeatureDownloadManager::init() {
    archivesFolderName = "feature_archives";
    assetsFolderName = "featureAssets";
    requestKey = "features";
    updatesEndpoint = "getfeatureupdates.php";
    progressChangedEvent = "FEATURE_DOWNLOAD_PROGRESS_CHANGED";
    failedEvent = "FEATURE_DOWNLOAD_PROGRESS_FAILED";
    finishedEvent = "FEATURE_DOWNLOAD_FINISHED_EVENT";
    tagKey = "featureTag";
    packageKind = "feature";
    return DownloadManager::init();
}

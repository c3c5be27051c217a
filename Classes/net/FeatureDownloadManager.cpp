/*
 * Configures the shared package downloader for feature packages: init fills in the names the base
 * works with, and the instance is made on first request.
 */
#include "net/FeatureDownloadManager.h"

#include <new>

#include "data/SmartLogger.h"

namespace {

FeatureDownloadManager* s_shared = nullptr;

}  // namespace

FeatureDownloadManager* FeatureDownloadManager::sharedDownloadManager() {
    if (s_shared) return s_shared;
    auto* manager = new (std::nothrow) FeatureDownloadManager();
    if (!manager) return nullptr;
    if (!manager->init()) {
        SmartLogger::log("FeatureDownloadManager::sharedDownloadManager - the feature downloader cannot initialise");
        delete manager;
        return nullptr;
    }
    // The autorelease gives up the creating reference and the retain keeps one for s_shared, so
    // the instance outlives the pool's drain.
    manager->autorelease();
    manager->retain();
    s_shared = manager;
    return s_shared;
}

FeatureDownloadManager::~FeatureDownloadManager() {
    // The check matters because an instance whose init failed is deleted before it was ever
    // stored.
    if (s_shared == this) s_shared = nullptr;
}

bool FeatureDownloadManager::init() {
    // The names are set before the base init runs, so it already finds them filled in.
    packageKind = "feature";
    requestKey = "features";
    tagKey = "featureTag";
    failedEvent = "FEATURE_DOWNLOAD_PROGRESS_FAILED";
    progressChangedEvent = "FEATURE_DOWNLOAD_PROGRESS_CHANGED";
    finishedEvent = "FEATURE_DOWNLOAD_FINISHED_EVENT";
    archivesFolderName = "feature_archives";
    assetsFolderName = "featureAssets";
    updatesEndpoint = "getfeatureupdates.php";
    return DownloadManager::init();
}

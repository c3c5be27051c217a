/*
 * Builds the theme downloader on first request and fills the inherited name fields before handing
 * over to DownloadManager::init. The static pointer is set only after init succeeds, so a failed
 * start leaves it null and the next call tries again.
 */
#include "net/ThemeDownloadManager.h"

#include <new>

#include "data/SmartLogger.h"

namespace {

ThemeDownloadManager* s_shared = nullptr;

}  // namespace

ThemeDownloadManager* ThemeDownloadManager::sharedDownloadManager() {
    if (s_shared) return s_shared;
    auto* manager = new (std::nothrow) ThemeDownloadManager();
    if (!manager) return nullptr;
    if (!manager->init()) {
        SmartLogger::log("ThemeDownloadManager::sharedDownloadManager - the theme downloader cannot initialise");
        delete manager;
        return nullptr;
    }
    // The pool later drops the creating reference and the retain adds one for s_shared: the count
    // goes 1, 2, then settles at 1.
    manager->autorelease();
    manager->retain();
    s_shared = manager;
    return s_shared;
}

ThemeDownloadManager::~ThemeDownloadManager() {
    // A manager deleted after a failed init was never stored, hence the comparison.
    if (s_shared == this) s_shared = nullptr;
}

bool ThemeDownloadManager::init() {
    packageKind = "theme";
    requestKey = "themes";
    updatesEndpoint = "getupdates.php";
    progressChangedEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
    finishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
    failedEvent = "THEME_DOWNLOAD_PROGRESS_FAILED";
    tagKey = "themeTag";
    archivesFolderName = "archives";
    assetsFolderName = "themeAssets";
    return DownloadManager::init();
}

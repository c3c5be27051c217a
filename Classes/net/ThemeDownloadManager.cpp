#include "net/ThemeDownloadManager.h"

ThemeDownloadManager* ThemeDownloadManager::sharedDownloadManager() {
    static ThemeDownloadManager* shared = [] {
        auto* manager = new ThemeDownloadManager();
        manager->init();
        return manager;
    }();
    return shared;
}

bool ThemeDownloadManager::init() {
    archivesFolderName = "archives";
    assetsFolderName = "themeAssets";
    requestKey = "themes";
    updatesEndpoint = "getupdates.php";
    progressChangedEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
    failedEvent = "THEME_DOWNLOAD_PROGRESS_FAILED";
    finishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
    tagKey = "themeTag";
    packageKind = "theme";
    return DownloadManager::init();
}

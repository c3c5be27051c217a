#include "net/DownloadManager.h"

#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "tools/Tools.h"

bool DownloadManager::init() {
    return true;
}

bool DownloadManager::shouldDownloadPackage(const std::string& tag) {
    std::string path =
        Tools::isDownloadableFeature(tag) ? Tools::getAssetsPathByFeature(tag) : Tools::getAssetsPathByStage(tag);
    return !AppSettings::getPackageAssetsAvailable(packageKind, tag, path);
}

void DownloadManager::downloadSinglePackage(const std::string& tag) {
    SmartLogger::log("DownloadManager::downloadSinglePackage - %s: package downloads are not available in this build",
                     tag.c_str());
}

int DownloadManager::getPercentForPackage(const std::string& tag) {
    std::lock_guard<std::mutex> lock(_progressMutex);
    return _packagePercents[tag];
}

int DownloadManager::getLastPercent() {
    std::lock_guard<std::mutex> lock(_progressMutex);
    return _lastPercent;
}

std::string DownloadManager::getPackageMainFolder(const std::string& tag) {
    const char* folder = Tools::isDownloadableFeature(tag) ? "featureAssets" : "themeAssets";
    return qx::FileUtils::getInstance()->getWritablePath() + folder + Tools::getDeviceSuffix() + "/" + tag + "/";
}

void DownloadManager::updateProgressBar(const std::string& tag, int percent) {
    if (tag.empty()) return;
    bool finished = false;
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(_progressMutex);
        _lastPercent = percent;
        if (percent >= 100) {
            _packagePercents[tag] = 0;
            finished = true;
        } else if (percent >= 1) {
            int old = _packagePercents[tag];
            _packagePercents[tag] = percent;
            changed = old != percent;
        }
    }
    // Reports come from any thread: the notifications are posted on the game thread.
    TaskManager* hub = TaskManager::getTaskManager();
    if (finished && finishedEvent != "FEATURE_DOWNLOAD_FINISHED_EVENT")
        hub->postOnUIThreadNotification(finishedEvent, tag);
    if (changed && !Tools::isDownloadableFeature(tag))
        hub->postOnUIThreadNotification(progressChangedEvent, tag, percent);
}

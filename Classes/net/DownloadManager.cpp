#include "net/DownloadManager.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "tools/Tools.h"

bool DownloadManager::init() {
    _queue.clear();
    _currentDownload.clear();
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    center->removeAllObservers(this);
    if (!finishedEvent.empty())
        center->addObserver(this, notification_selector(DownloadManager::onPackageFinished), finishedEvent);
    center->addObserver(this, notification_selector(DownloadManager::onUnzipFailed), "ASYNC_UNZIP_FAILED");
    return true;
}

DownloadManager::~DownloadManager() {
    qx::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool DownloadManager::shouldDownloadPackage(const std::string& tag) {
    std::string path =
        Tools::isDownloadableFeature(tag) ? Tools::getAssetsPathByFeature(tag) : Tools::getAssetsPathByStage(tag);
    return !AppSettings::getPackageAssetsAvailable(packageKind, tag, path);
}

void DownloadManager::downloadSinglePackage(const std::string& tag) {
    if (tag.empty()) return;
    if (tag == _currentDownload || std::find(_queue.begin(), _queue.end(), tag) != _queue.end()) {
        SmartLogger::log("DownloadManager::downloadSinglePackage - %s is already requested", tag.c_str());
        return;
    }
    if (!_currentDownload.empty()) {
        SmartLogger::log("DownloadManager::downloadSinglePackage - %s waits for %s", tag.c_str(),
                         _currentDownload.c_str());
        _queue.push_back(tag);
        return;
    }
    startDownload(tag);
}

void DownloadManager::startDownload(const std::string& tag) {
    _currentDownload = tag;
    updateProgressBar(tag, 1);
    SmartLogger::log("DownloadManager::downloadSinglePackage - %s: package transfers are not available in this build",
                     tag.c_str());
}

void DownloadManager::onPackageFinished(qx::Ref* tag) {
    auto* text = dynamic_cast<qx::String*>(tag);
    const std::string finished = text ? text->getString() : std::string();
    if (!finished.empty() && finished != _currentDownload) {
        _queue.erase(std::remove(_queue.begin(), _queue.end(), finished), _queue.end());
        return;
    }
    _currentDownload.clear();
    if (_queue.empty()) return;
    const std::string next = _queue.front();
    _queue.erase(_queue.begin());
    startDownload(next);
}

void DownloadManager::onUnzipFailed(qx::Ref* tag) {
    auto* text = dynamic_cast<qx::String*>(tag);
    const std::string failed = text ? text->getString() : std::string();
    if (failed.empty() || failed != _currentDownload) return;
    SmartLogger::log("DownloadManager::onUnzipFailed - %s", failed.c_str());
    setProgressBarToZero(failed);
    onPackageFinished(tag);
}

bool DownloadManager::isCurrentlyDownloadingPackage(const std::string& tag) {
    return getPercentForPackage(tag) > 0;
}

void DownloadManager::setProgressBarToZero(const std::string& tag) {
    std::lock_guard<std::mutex> lock(_progressMutex);
    _packagePercents[tag] = 0;
}

int DownloadManager::getPercentForPackage(const std::string& tag) {
    std::lock_guard<std::mutex> lock(_progressMutex);
    auto found = _packagePercents.find(tag);
    return found == _packagePercents.end() ? 0 : found->second;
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

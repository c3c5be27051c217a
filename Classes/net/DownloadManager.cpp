/*
 * Works through the packages of one kind one at a time and keeps a percentage for each tag.
 * downloadSinglePackage marks a tag as requested, queues it and sends the link request once the
 * tag is at the front. Progress comes back through updateProgressBar, success through
 * onPackageFinished, and failure through onFailToUnzip or onPackageStepFailed; the end of the
 * front package leads to downloadNextPackage, which requests the one behind it. The percentages
 * are guarded by _progressMutex; the queue, the retries and the on-device answers have no lock.
 */
#include "net/DownloadManager.h"

#include <algorithm>
#include <cstdio>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/AssetNames.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/TaskManager.h"
#include "net/ThemeDownloadManager.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"

namespace {

// A null object or one of another type gives an empty string, which the callers treat as no tag.
std::string textOf(qx::Ref* object) {
    auto* text = dynamic_cast<qx::String*>(object);
    return text ? text->getString() : std::string();
}

// A key per tag keeps the scheduled attempts of different tags apart, as they share one target.
std::string retryKey(const std::string& tag) {
    return "DownloadManager::retry " + tag;
}

}  // namespace

// The event names must be set before this runs, since finishedEvent is registered here and an
// empty one is skipped.
bool DownloadManager::init() {
    {
        std::lock_guard<std::mutex> lock(_progressMutex);
        _lastPercent = 0;
    }
    downloadQueue.clear();
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    // Removing first lets init() run again without registering the same handler twice.
    center->removeAllObservers(this);
    if (!finishedEvent.empty())
        center->addObserver(this, notification_selector(DownloadManager::onPackageFinished), finishedEvent);
    center->addObserver(this, notification_selector(DownloadManager::onFailToUnzip), "ASYNC_UNZIP_FAILED");
    return true;
}

// The scheduled attempts capture this, so they must be cancelled before the object goes away.
DownloadManager::~DownloadManager() {
    qx::NotificationCenter::getInstance()->removeAllObservers(this);
    qx::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool DownloadManager::shouldDownloadPackage(const std::string& tag) {
    std::string path = AssetNames::isDownloadableFeature(tag) ? AssetNames::getAssetsPathByFeature(tag)
                                                              : AssetNames::getAssetsPathByStage(tag);
    return !AppSettings::getPackageAssetsAvailable(packageKind, tag, path);
}

bool DownloadManager::isPackageOnDevice(const std::string& tag) {
    // Read before the lookup: if the generation moves on while the answer is being worked out, the
    // next call sees the difference and asks again.
    const uint64_t generation = getPackagesGeneration();
    if (generation != _onDeviceGeneration) {
        _onDevice.clear();
        _onDeviceGeneration = generation;
    }
    auto known = _onDevice.find(tag);
    if (known != _onDevice.end()) return known->second;
    const bool onDevice = !shouldDownloadPackage(tag);
    _onDevice.emplace(tag, onDevice);
    return onDevice;
}

void DownloadManager::downloadSinglePackage(const std::string& tag) {
    if (tag.empty()) return;
    {
        std::lock_guard<std::mutex> lock(_progressMutex);
        _lastPercent = 0;
    }
    // The limit itself is refused: 49 is too little, 50 is enough. The player sees a message for
    // themes; for features the refusal is only logged.
    if (DeviceBridge::freeDiskspace() <= kMinimumFreeSpace) {
        SmartLogger::log("DownloadManager::downloadSinglePackage - %s: not enough free space", tag.c_str());
        if (!AssetNames::isDownloadableFeature(tag))
            DeviceBridge::displayMessage("Free some space on your device to download", "Not enough space");
        return;
    }
    // A tag at 1 has to get through here. A waiting package was set to 1 when it was queued, and
    // downloadNextPackage calls this method again to send its link request; testing for above 0
    // would leave it stuck.
    if (!shouldDownloadPackage(tag) || isDuringMidPackageDownload(tag)) return;

    // Older versions of the package go before the new one comes.
    const std::string mainFolder = getPackageMainFolder(tag);
    if (qx::FileUtils::getInstance()->isFileExist(mainFolder)) {
        DeviceBridge::deleteRecursive(mainFolder);
        // Answers kept by isPackageOnDevice date from before the deletion; the new generation
        // discards them.
        notePackagesChanged();
    }

    updateProgressBar(tag, 1);
    // Three cases: an empty queue takes the tag and goes on to the request; a tag already at the
    // front, as downloadNextPackage leaves it, goes straight to the request; any other tag waits
    // and returns.
    if (downloadQueue.empty()) {
        downloadQueue.push_back(tag);
    } else if (downloadQueue.front() != tag) {
        // Waiting once is enough: a second request for a waiting tag keeps its place.
        if (std::find(downloadQueue.begin(), downloadQueue.end(), tag) == downloadQueue.end())
            downloadQueue.push_back(tag);
        SmartLogger::log("DownloadManager::downloadSinglePackage - %s waits for %s", tag.c_str(),
                         downloadQueue.front().c_str());
        return;
    }
    SmartLogger::log("DownloadManager::downloadSinglePackage - %s: link request", tag.c_str());
    sendLinkRequest(tag);
}

void DownloadManager::sendLinkRequest(const std::string& tag) {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // The field name carries the tag in square brackets after requestKey, and the value is the
    // version the app requires.
    fields[requestKey + "[" + tag + "]"] = AppSettings::getRequiredVersionOfPackageAssets(packageKind, tag);
    fields["version"] = DeviceBridge::getVersionApp();
    fields["assettype"] = AssetNames::getAssetType();
    TaskManager::getTaskManager()->getDownloablePackage(g_baseApiUrl + updatesEndpoint, DataTools::mapToPOST(fields),
                                                        tag);
}

bool DownloadManager::isQueueEmpty() {
    return downloadQueue.empty();
}

std::string DownloadManager::getCurrentDownload() const {
    return downloadQueue.empty() ? std::string() : downloadQueue.front();
}

std::vector<std::string> DownloadManager::getQueuedDownloads() const {
    // The test also keeps begin() + 1 away from an empty queue.
    if (downloadQueue.size() < 2) return {};
    return std::vector<std::string>(downloadQueue.begin() + 1, downloadQueue.end());
}

void DownloadManager::downloadNextPackage() {
    if (downloadQueue.empty()) return;
    downloadQueue.pop_front();
    // The new front stays in the queue during this call, which is how downloadSinglePackage
    // recognises it as the one to request.
    if (!downloadQueue.empty()) downloadSinglePackage(downloadQueue.front());
}

// With A, B and C queued, a finished C is just removed and A carries on; a finished A is popped
// and B is requested. A notification without a readable tag counts as the front having finished.
void DownloadManager::onPackageFinished(qx::Ref* tag) {
    const std::string finished = textOf(tag);
    notePackagesChanged();
    if (!finished.empty()) {
        // The package's sounds were remembered as missing while it was not there.
        qx::AudioEngine::getInstance()->forgetMissingUnder(getPackageMainFolder(finished));
        _retries.erase(finished);
        setPercentForPackage(finished, 0);
        // A package that finished while waiting (another path put it in place) no longer waits.
        if (!downloadQueue.empty() && downloadQueue.front() != finished) {
            // The front was ruled out by the condition above, so the search starts behind it.
            auto waiting = std::find(downloadQueue.begin() + 1, downloadQueue.end(), finished);
            if (waiting != downloadQueue.end()) downloadQueue.erase(waiting);
            return;
        }
    }
    downloadNextPackage();
}

// A tag that is not a feature counts as a theme, so a manager of any other kind gets false for
// every tag.
bool DownloadManager::isOwnPackage(const std::string& tag) const {
    return (AssetNames::isDownloadableFeature(tag) ? "feature" : "theme") == packageKind;
}

void DownloadManager::onFailToUnzip(qx::Ref* tagObject) {
    const std::string tag = textOf(tagObject);
    // Each manager that ran init() observes the same unpack notification, so tags of another kind
    // are dropped here.
    if (tag.empty() || !isOwnPackage(tag)) return;
    SmartLogger::log("DownloadManager::onFailToUnzip - %s", tag.c_str());
    // The unpacking may have taken away the package's older folder.
    notePackagesChanged();
    // The package was unpacking at the front: it leaves the queue so the others are not held behind it,
    // and comes back after a delay.
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postOnUIThreadNotification(progressChangedEvent, tag, 0);
    // The failed notification goes out only when no attempt is left; while one is scheduled,
    // observers see just the percentage of 0.
    if (!onPackageStepFailed(tag, true)) hub->postOnUIThreadNotification(failedEvent, tag);
}

bool DownloadManager::onPackageStepFailed(const std::string& tag, bool retry) {
    // The entry must go back to 0, because the scheduled attempt starts only if it finds 0 there.
    clearCurrentDownload(tag);
    const bool scheduled = retry ? scheduleRetry(tag) : false;
    // Without a retry the count is dropped, so a later request starts with its full number of
    // attempts.
    if (!retry) _retries.erase(tag);
    // At the front, the tag is popped and the next package requested; a waiting tag is just taken
    // out, without disturbing the package being worked on.
    if (!downloadQueue.empty() && downloadQueue.front() == tag) {
        downloadNextPackage();
    } else {
        auto waiting = std::find(downloadQueue.begin(), downloadQueue.end(), tag);
        if (waiting != downloadQueue.end()) downloadQueue.erase(waiting);
    }
    return scheduled;
}

bool DownloadManager::scheduleRetry(const std::string& tag) {
    // A tag not seen before starts at 0. The reference points into the map, so it must not be used
    // after the erase below.
    int& attempts = _retries[tag];
    if (attempts >= kMaxRetries) {
        SmartLogger::log("DownloadManager::scheduleRetry - %s: given up after %d attempts", tag.c_str(), attempts);
        _retries.erase(tag);
        return false;
    }
    ++attempts;
    // The three attempts wait 5, 10 and 20 seconds; a fourth failure finds the count at 3 and
    // gives up, which also clears it.
    const float delay = kRetryBaseDelay * static_cast<float>(1 << (attempts - 1));
    SmartLogger::log("DownloadManager::scheduleRetry - %s: attempt %d in %.0f s", tag.c_str(), attempts,
                     static_cast<double>(delay));
    // Interval 0 and repeat 0 run the callback once, after the delay.
    qx::Director::getInstance()->getScheduler()->schedule(
        [this, tag](float) {
            // Anything other than 0 means the tag was requested again in the meantime, and this
            // attempt is dropped.
            if (getPercentForPackage(tag) == 0) downloadSinglePackage(tag);
        },
        this, 0.f, 0, delay, false, retryKey(tag));
    return true;
}

// The observers registered by init() stay, so the manager can be used again at once. Emptying
// _onDevice is enough without touching its generation: the next lookup finds no entry and asks
// afresh.
void DownloadManager::forgetDownloads() {
    qx::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    {
        std::lock_guard<std::mutex> lock(_progressMutex);
        _packagePercents.clear();
        _lastPercent = 0;
    }
    _retries.clear();
    _onDevice.clear();
    downloadQueue.clear();
}

int DownloadManager::getRetryCount(const std::string& tag) const {
    // find() is used so that asking does not add an entry.
    auto found = _retries.find(tag);
    return found == _retries.end() ? 0 : found->second;
}

bool DownloadManager::isCurrentlyDownloadingPackage(const std::string& tag) {
    return getPercentForPackage(tag) > 0;
}

bool DownloadManager::isDuringMidPackageDownload(const std::string& tag) {
    // 1 stands for requested or waiting, so just a package that has begun to arrive counts.
    return getPercentForPackage(tag) > 1;
}

void DownloadManager::setPercentForPackage(const std::string& tag, int percent) {
    std::lock_guard<std::mutex> lock(_progressMutex);
    _packagePercents[tag] = percent;
}

void DownloadManager::setProgressBarToZero(const std::string& tag) {
    setPercentForPackage(tag, 0);
}

void DownloadManager::clearCurrentDownload(const std::string& tag) {
    setPercentForPackage(tag, 0);
}

int DownloadManager::getPercentForPackage(const std::string& tag) {
    std::lock_guard<std::mutex> lock(_progressMutex);
    // The [] operator inserts a 0 for an unknown tag, so even this read changes the map and needs
    // the lock.
    return _packagePercents[tag];
}

std::map<std::string, int> DownloadManager::getCurrentDownloads() {
    std::lock_guard<std::mutex> lock(_progressMutex);
    // The copy is made under the lock, so the caller can walk through it while reports keep coming
    // in.
    return _packagePercents;
}

int DownloadManager::getLastPercent() {
    std::lock_guard<std::mutex> lock(_progressMutex);
    return _lastPercent;
}

std::string DownloadManager::getPackageMainFolder(const std::string& tag) {
    const char* folder = AssetNames::isDownloadableFeature(tag) ? "featureAssets" : "themeAssets";
    return qx::FileUtils::getInstance()->getWritablePath() + folder + AssetNames::getDeviceSuffix() + "/" + tag + "/";
}

// Only flags are set under the lock, and the notifications are posted after its release, as the
// mutex is not recursive and the getters take it too. After 40, a second 40 posts nothing and 41
// does. A percentage of 0 or less changes _lastPercent but leaves the tag's entry alone.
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
    TaskManager* hub = TaskManager::getTaskManager();
    // For a manager with this finished event, 100 just resets the entry; nothing is posted from
    // here.
    if (finished && finishedEvent != "FEATURE_DOWNLOAD_FINISHED_EVENT") {
        hub->postOnUIThreadNotification(finishedEvent, tag);
    }
    // Progress of a feature is recorded in the table but not announced.
    if (changed && !AssetNames::isDownloadableFeature(tag))
        hub->postOnUIThreadNotification(progressChangedEvent, tag, percent);
}

void DownloadManager::updateProgressBar(qx::Ref* textObject) {
    const std::string text = textOf(textObject);
    // Room for the 255 characters that sscanf may store plus the terminating zero.
    char tag[256] = {};
    int percent = 0;
    // "castle : 42" gives castle and 42. The tag ends at the first white space, so "castle: 42"
    // takes the colon into the tag, fails to match and is logged.
    if (std::sscanf(text.c_str(), "%255s : %d", tag, &percent) != 2) {
        SmartLogger::log("DownloadManager::updateProgressBar - unreadable report \"%s\"", text.c_str());
        return;
    }
    ContentManager* content = ContentManager::sharedContentManager();
    // The tag picks the manager, so the one updated need not be this object. The casts give both
    // branches a common type.
    DownloadManager* manager = AssetNames::isDownloadableFeature(tag)
                                   ? static_cast<DownloadManager*>(content->getFeatureDownloadManager())
                                   : static_cast<DownloadManager*>(content->getThemeDownloadManager());
    if (manager) manager->updateProgressBar(tag, percent);
}

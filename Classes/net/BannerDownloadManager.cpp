/*
 * Turns a request for a banner tag into a picture download, with downloadSingleBanner as the way
 * in. The first tag is posted to the server; the reply handler cuts the returned link around the
 * tag, keeps both halves as the pattern and sends the tag through the entry point again. From then
 * on tags wait in bannerQueue, and downloadNextThemeBanner hands them to the TaskManager. The
 * finished and failed notifications bring the tag back, reset its percentage and either move the
 * queue on or retry. isRequestingUrl keeps a second link request from starting while one is
 * running.
 */
#include "net/BannerDownloadManager.h"

#include <algorithm>
#include <map>
#include <new>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/AssetNames.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"

namespace {

// Gives "" for null and for an object that is not a qx::String, because the dynamic_cast then
// yields null.
std::string textOf(qx::Ref* object) {
    auto* text = dynamic_cast<qx::String*>(object);
    return text ? text->getString() : std::string();
}

bool isNeverDownloaded(const std::string& tag) {
    return tag == "adventure_world" || tag == "vip_lounge" || tag == "retro";
}

}  // namespace

BannerDownloadManager* BannerDownloadManager::create() {
    auto* manager = new (std::nothrow) BannerDownloadManager();
    if (manager && manager->init()) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

BannerDownloadManager* BannerDownloadManager::sharedDownloadManager() {
    // The lambda runs once per process, so a failed create() leaves this null for good. create()
    // returns an autoreleased object; the extra retain keeps it alive.
    static BannerDownloadManager* shared = [] {
        BannerDownloadManager* manager = create();
        if (manager) manager->retain();
        return manager;
    }();
    return shared;
}

BannerDownloadManager::~BannerDownloadManager() {
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    // Takes back the two registrations made in init; the names must match those exactly.
    center->removeObserver(this, "BANNER_DOWNLOAD_FAILED_EVENT");
    center->removeObserver(this, "BANNER_DOWNLOAD_FINISHED_EVENT");
    bannerQueue.clear();
}

bool BannerDownloadManager::init() {
    isRequestingUrl = false;
    isUrlKnown = false;
    downloadPasses = 0;
    archivesFolderName = "banner_archives";
    assetsFolderName = "bannerAssets";
    requestKey = "banners";
    updatesEndpoint = "getbannerupdates.php";
    progressChangedEvent = "BANNER_DOWNLOAD_PROGRESS_CHANGED";
    // The failed and finished names are spelled out again for the observers below and in the
    // destructor, so a rename has to touch every place.
    failedEvent = "BANNER_DOWNLOAD_FAILED_EVENT";
    finishedEvent = "BANNER_DOWNLOAD_FINISHED_EVENT";
    tagKey = "bannerTag";
    packageKind = "banner";
    // The base init starts by forgetting this manager's observers, so the two of the banners come after it.
    // Both observers of the finished notification end in downloadNextThemeBanner; the second finds the
    // downloads already started.
    const bool ready = DownloadManager::init();
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(BannerDownloadManager::onBannerDownloadFailed),
                        "BANNER_DOWNLOAD_FAILED_EVENT");
    center->addObserver(this, notification_selector(BannerDownloadManager::onBannerDownloadFinished),
                        "BANNER_DOWNLOAD_FINISHED_EVENT");
    return ready;
}

void BannerDownloadManager::clearCurrentDownload(const std::string& tag) {
    // A percentage of 0 is what downloadNextThemeBanner requires before it starts a tag, so this
    // makes the tag eligible again.
    setPercentForPackage(tag, 0);
}

void BannerDownloadManager::downloadNextPackage() {
    downloadNextThemeBanner();
}

// With writable path "W/", suffix "hd" and tag "gold" this gives "W/bannerAssetshd/gold/", ending
// in a slash.
std::string BannerDownloadManager::getPackageMainFolder(const std::string& tag) {
    return qx::FileUtils::getInstance()->getWritablePath() + "bannerAssets" + AssetNames::getDeviceSuffix() + "/" +
           tag + "/";
}

bool BannerDownloadManager::shouldDownloadBanner(const std::string& tag) {
    if (isNeverDownloaded(tag)) return false;
    return !AppSettings::getBannerAssetsAvailable(tag) && !AppSettings::isVipLoungeTheme(tag);
}

// Unlike shouldDownloadBanner, this does not look at whether the banner's assets are already
// available.
bool BannerDownloadManager::isFineForDownloadURL(const std::string& tag) {
    if (isNeverDownloaded(tag)) return false;
    return !AppSettings::isVipLoungeTheme(tag);
}

void BannerDownloadManager::enqueue(const std::string& tag) {
    // Keeps each tag in the queue at most once, in the order of the first request.
    if (std::find(bannerQueue.begin(), bannerQueue.end(), tag) == bannerQueue.end()) bannerQueue.push_back(tag);
}

// Until the link pattern is known, the first tag goes out as the link request and later ones wait.
// Asking for "gold" and then "ruby" queues only "ruby"; the reply asks for "gold" again, so the
// queue becomes ruby, gold and both can start.
void BannerDownloadManager::downloadSingleBanner(const std::string& tag) {
    if (tag.empty() || isCurrentlyDownloadingPackage(tag) || !shouldDownloadBanner(tag)) return;
    SmartLogger::log("BannerDownloadManager::downloadSingleBanner - %s", tag.c_str());
    if (isUrlKnown) {
        enqueue(tag);
    } else if (isFineForDownloadURL(tag)) {
        if (isRequestingUrl)
            enqueue(tag);
        else
            downloadURLForTheme(tag);  // the reply handler asks for the tag again
    }
    if (!isRequestingUrl && isUrlKnown && !bannerQueue.empty()) downloadNextThemeBanner();
}

void BannerDownloadManager::reloadThemeBanner(const std::string& tag) {
    if (tag.empty()) return;
    SmartLogger::log("BannerDownloadManager::reloadThemeBanner - %s", tag.c_str());
    downloadSingleBanner(tag);
}

void BannerDownloadManager::downloadURLForTheme(const std::string& tag) {
    // Set before the post, so tags asked for while the reply is outstanding are queued and do not
    // send requests of their own.
    isRequestingUrl = true;
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields[requestKey + "[]"] = tag;
    fields["version"] = DeviceBridge::getVersionApp();
    fields["assettype"] = AssetNames::getDeviceSuffix();
    if (DeviceBridge::freeDiskspace() > kMinimumFreeSpace) {
        TaskManager::getTaskManager()->postURL(g_baseApiUrl + updatesEndpoint, DataTools::mapToPOST(fields), tag, this,
                                               callfuncO_selector(BannerDownloadManager::responseDownloadSingleBanner),
                                               TaskManager::POOL_REQUESTS);
    } else {
        DeviceBridge::displayMessage("Free some space on your device to download", "Not enough space");
        // No request went out, so no reply will clear the flag; left set, it would make every
        // later tag wait in the queue.
        isRequestingUrl = false;
    }
}

void BannerDownloadManager::responseDownloadSingleBanner(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response) {
        isRequestingUrl = false;
        return;
    }
    // The tag given to postURL comes back with the response and tells which member of "updates"
    // holds the link.
    const std::string tag = response->getTag();
    std::string link;
    bool usable = false;
    if (response->getStatus() != 200) {
        SmartLogger::log("BannerDownloadManager::responseDownloadSingleBanner - %s: status %lld", tag.c_str(),
                         static_cast<long long>(response->getStatus()));
    } else {
        try {
            rapidjson::Document document;
            const char* where = "BannerDownloadManager::responseDownloadSingleBanner";
            if (ReplyReader::readBody(response->getBody(), document, where)) {
                usable = document.HasMember("updates") && document["updates"].IsObject() &&
                         ReplyReader::readString(document["updates"], tag.c_str(), link);
                if (!usable) SmartLogger::log("%s - Parse Error", where);
            }
        } catch (...) {
            SmartLogger::log("BannerDownloadManager::responseDownloadSingleBanner - Parse Error");
        }
    }
    // The pattern is the text around the tag: a link without it cannot give the other banners' links.
    const size_t at = usable && !tag.empty() ? link.find(tag) : std::string::npos;
    if (usable && at == std::string::npos) {
        SmartLogger::log("BannerDownloadManager::responseDownloadSingleBanner - %s: the link holds no tag",
                         tag.c_str());
        usable = false;
    }
    // Cleared before downloadSingleBanner is called below, which starts the queue only while no
    // link request is running. On an unusable reply the pattern stays unknown, and tags already
    // queued keep waiting.
    isRequestingUrl = false;
    if (!usable) return;
    // For tag "gold" and link "x/gold-a.png", at is 2: the prefix is "x/", the suffix "-a.png",
    // and "ruby" then gives "x/ruby-a.png".
    urlPrefix = link.substr(0, at);
    urlSuffix = link.substr(at + tag.size());
    isUrlKnown = true;
    downloadSingleBanner(tag);
}

std::string BannerDownloadManager::getURLLocationForTheme(const std::string& tag) {
    return isUrlKnown ? urlPrefix + tag + urlSuffix : std::string();
}

void BannerDownloadManager::downloadNextThemeBanner() {
    if (bannerQueue.empty() || !isUrlKnown) return;
    downloadPasses = 1;
    while (true) {
        // A copy, not a reference: pop_front destroys the queue's element while the tag is still
        // needed for the download.
        const std::string tag = bannerQueue.front();
        const std::string url = getURLLocationForTheme(tag);
        const std::string path = AssetNames::getAssetsPathByBanner(tag);
        if (!shouldDownloadBanner(tag)) {
            // In place by now (or never downloaded): it would hold the queue for ever.
            bannerQueue.pop_front();
        } else if (getPercentForPackage(tag) == 0 && !url.empty()) {
            // Whatever already lies at the target path is removed first, so the download does not
            // meet an old copy.
            if (qx::FileUtils::getInstance()->isFileExist(path)) DeviceBridge::deleteRecursive(path);
            // Marked as running before the task is handed over, so a repeated request for the tag
            // finds a percentage other than 0.
            setPercentForPackage(tag, 1);
            DeviceBridge::createFullDirectory(path);
            bannerQueue.pop_front();
            TaskManager::getTaskManager()->downloadBanner(url, path, tag);
        }
        if (bannerQueue.empty()) return;
        // The count starts at 1, so the pass that reads 5 is the last. With seven startable tags,
        // five start and two stay queued for a later call; a tag dropped as no longer needed uses
        // up a pass too.
        const int passes = downloadPasses;
        downloadPasses = passes + 1;
        if (passes >= kMaxPasses) return;
    }
}

void BannerDownloadManager::onBannerDownloadFinished(qx::Ref* tagObject) {
    const std::string tag = textOf(tagObject);
    // A success wipes the count, so only failures in a row add up.
    _failedAttempts.erase(tag);
    clearCurrentDownload(tag);
    downloadNextThemeBanner();
}

void BannerDownloadManager::onBannerDownloadFailed(qx::Ref* tagObject) {
    const std::string tag = textOf(tagObject);
    // Must come before the retry below, since a tag still marked as running would not be started
    // again.
    clearCurrentDownload(tag);
    // Failures one to three ask again; the fourth makes the count 4, above the limit of 3, and
    // stops. Erasing the count gives a later request the full allowance again.
    if (++_failedAttempts[tag] > kMaxFailedAttempts) {
        _failedAttempts.erase(tag);
        SmartLogger::log("BannerDownloadManager::onBannerDownloadFailed - %s failed %d times: given up for now",
                         tag.c_str(), kMaxFailedAttempts + 1);
        return;
    }
    downloadSingleBanner(tag);
}

void BannerDownloadManager::resetDownloadQueue() {
    // Only waiting tags are dropped; running downloads, the link pattern and the failure counts
    // stay as they are.
    bannerQueue.clear();
}

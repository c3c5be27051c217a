// The request hub's part of the package downloads: the link request, the archive fetch and the hand-over
// of the archive to the Java half's unpacking.

#include <rapidjson/document.h>

#include <cstdio>

#include "data/AppSettings.h"
#include "data/AssetNames.h"
#include "data/DeviceBridge.h"
#include "data/EventReports.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/HttpRequestTask.h"
#include "net/NetHooks.h"
#include "net/PackageDownloadTask.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "net/ThemeDownloadManager.h"
#include "platform/FileUtils.h"

namespace {

// What both reply handlers need to know about a package. It is worked out again from the tag for
// each reply, so no per-package state has to be kept in the hub between the link request and the
// archive fetch.
struct PackageReply {
    std::string tag;
    bool feature = false;
    std::string kind;
    std::string archive;
    std::string failedEvent;
    DownloadManager* manager = nullptr;
};

// Whatever is not a downloadable feature counts as a theme, an unknown or empty tag included, so
// callers test the tag and the manager before using the result. The archive name joins tag,
// required version and zip type with underscores: tag "abc" at version "3" gives "abc_3_" followed
// by the zip type, so another required version gets another file.
PackageReply describe(const std::string& tag) {
    PackageReply package;
    package.tag = tag;
    package.feature = AssetNames::isDownloadableFeature(tag);
    package.kind = package.feature ? "feature" : "theme";
    package.archive = qx::FileUtils::getInstance()->getWritablePath() + tag + "_" +
                      AppSettings::getRequiredVersionOfPackageAssets(package.kind, tag) + "_" +
                      AssetNames::getZipType();
    package.failedEvent = package.feature ? "FEATURE_DOWNLOAD_PROGRESS_FAILED" : "THEME_DOWNLOAD_PROGRESS_FAILED";
    ContentManager* content = ContentManager::sharedContentManager();
    package.manager = package.feature ? static_cast<DownloadManager*>(content->getFeatureDownloadManager())
                                      : static_cast<DownloadManager*>(content->getThemeDownloadManager());
    return package;
}

}  // namespace

// First step of the chain: the reply comes back to getZipUrl, and the tag sent along is what tells
// that handler which package it belongs to. This small request uses the request pool, while the
// archive itself goes through the download pool.
void TaskManager::getDownloablePackage(const std::string& url, const std::string& body, const std::string& tag) {
    postURL(url, body, tag, this, callfuncO_selector(TaskManager::getZipUrl), POOL_REQUESTS);
}

void TaskManager::getZipUrl(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    // A null reply or one of another type ends here, since without a tag there is no package to
    // report as failed.
    if (!response) return;
    const PackageReply package = describe(response->getTag());
    if (package.tag.empty() || !package.manager) return;

    // A failed request passes true to onPackageStepFailed, unlike the missing link further down,
    // which passes false. The dialog and the stopped hook are for themes only; a feature fails
    // without a message to the player.
    if (response->getStatus() != 200) {
        SmartLogger::log("TaskManager::getZipUrl - %s: link request failed (%lld)", package.tag.c_str(),
                         static_cast<long long>(response->getStatus()));
        if (!package.feature) {
            DeviceBridge::displayMessage("Please reconnect to the internet and try again later",
                                         "Connection to server failed");
            NetHooks::get().themeDownloadStopped(package.tag);
        }
        EventReports::get().reportError("Error getting package asset update link for " + package.tag +
                                        " - failed getting response");
        postOnUIThreadNotification(package.failedEvent, package.tag);
        package.manager->onPackageStepFailed(package.tag, true);
        return;
    }

    rapidjson::Document document;
    std::string link;
    const bool readable = ReplyReader::readBody(response->getBody(), document, "TaskManager::getZipUrl");
    // The order of the tests matters: the document is looked into only after it parsed, and
    // "updates" is indexed only once it is known to exist, because rapidjson's operator[] asserts
    // on a missing member. The link is expected under the package's own tag inside "updates", and
    // an empty string counts as no link.
    if (readable && document.HasMember("updates") && document["updates"].IsObject() &&
        ReplyReader::readString(document["updates"], package.tag.c_str(), link) && !link.empty()) {
        SmartLogger::log("TaskManager::getZipUrl - %s: fetching the archive", package.tag.c_str());
        // The archive path and the tag travel with the task, so saveZipFile can tell from its
        // reply which package arrived and where it was put.
        _executor->runTaskOnAuxThread(new PackageDownloadTask(link, package.archive, package.tag, this,
                                                              callfuncO_selector(TaskManager::saveZipFile)),
                                      POOL_DOWNLOADS);
        return;
    }

    // No usable link: the server has nothing for the package now. It is given up (not retried) so that the
    // packages behind it are not held.
    SmartLogger::log(readable ? "TaskManager::getZipUrl - %s: no link for the package"
                              : "TaskManager::getZipUrl - %s: the reply is unreadable",
                     package.tag.c_str());
    if (!package.feature)
        DeviceBridge::displayMessage("There was an error while downloading, please try again.", "Error Downloading");
    EventReports::get().reportError("Error getting package asset update link for " + package.tag);
    postOnUIThreadNotification(package.failedEvent, package.tag);
    // Drops a file that may stand at the archive path of this version. The result is ignored
    // because having no such file is the normal case.
    std::remove(package.archive.c_str());
    if (!package.feature) NetHooks::get().themeDownloadStopped(package.tag);
    package.manager->onPackageStepFailed(package.tag, false);
}

// Last step on this side. It either hands the archive to the unpacking or reports the failure; the
// path carried by the reply is preferred, and the one derived from the tag serves only when the
// reply has none.
void TaskManager::saveZipFile(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response) return;
    const PackageReply package = describe(response->getTag());
    if (package.tag.empty() || !package.manager) return;

    // The download task puts the archive at its path only when it came whole.
    const std::string& archive = response->getFilePath().empty() ? package.archive : response->getFilePath();
    // Status 200 alone is not enough: the file must also be on disk, or the unpacking would be
    // given a path with nothing behind it.
    if (response->getStatus() == 200 && qx::FileUtils::getInstance()->isFileExist(archive)) {
        const std::string folder = package.feature ? AssetNames::getAssetsPathByFeature(package.tag)
                                                   : AssetNames::getAssetsPathByStage(package.tag);
        SmartLogger::log("TaskManager::saveZipFile - %s: unpacking into %s", package.tag.c_str(), folder.c_str());
        // Success is not announced here, as the unpacking is still to come; the name of the
        // finished event goes along with the archive instead.
        DeviceBridge::unZipFile(archive, folder, package.tag, package.kind,
                                package.feature ? "FEATURE_DOWNLOAD_FINISHED_EVENT" : "THEME_DOWNLOAD_FINISHED_EVENT");
        return;
    }

    SmartLogger::log("TaskManager::saveZipFile - %s: archive download failed (%lld)", package.tag.c_str(),
                     static_cast<long long>(response->getStatus()));
    if (!package.feature) {
        DeviceBridge::displayMessage("There was an error while downloading, please try again.", "Error Downloading");
        NetHooks::get().themeDownloadStopped(package.tag);
    }
    EventReports::get().reportError("Exception caught during package download for " + package.tag +
                                    " - failed getting response");
    // Reached both for a bad status and for a 200 whose file is absent. The failed event is posted
    // before the manager is told, the same order as in getZipUrl.
    postOnUIThreadNotification(package.failedEvent, package.tag);
    package.manager->onPackageStepFailed(package.tag, true);
}

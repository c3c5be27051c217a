#pragma once
// Base of the package downloaders (machine themes, features, lobby banners): the configuration of one
// package kind, the queue of requested packages and the per-package progress table.
//
// One package at a time per kind: the front of the queue is the package being worked on (link request,
// archive, unpacking by the Java half); the others wait behind it. The kind's finished notification takes
// the front off and requests the next one.
//
// Progress per tag: 0 idle or finished, 1 requested, 2 to 99 arriving, 100 or more finishes. Reports come
// from the game thread, the download worker and the Java half; the table has its own lock and the
// notifications are posted on the game thread. The queue and the retries are game thread only.
//
// A package whose archive could not be fetched or unpacked is asked for again after a growing delay, a
// bounded number of times; after the last attempt it is given up (idle, the failed notification) until
// something requests it anew.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "platform/FilePresence.h"

class DownloadManager : public qx::Ref {
public:
    // Retries after a failed archive or unpack: the n-th waits kRetryBaseDelay x 2^(n-1) seconds.
    static constexpr int kMaxRetries = 3;
    static constexpr float kRetryBaseDelay = 5.f;
    // DeviceBridge::freeDiskspace() must be above this to start a package.
    static constexpr int64_t kMinimumFreeSpace = 49;

    ~DownloadManager() override;

    virtual bool shouldDownloadPackage(const std::string& tag);
    // The opposite, for a check made at every spin: the answer is kept until getPackagesGeneration()
    // changes. Game thread only.
    bool isPackageOnDevice(const std::string& tag);
    virtual void downloadSinglePackage(const std::string& tag);
    virtual bool isQueueEmpty();
    // Percentage above 0 / above 1.
    virtual bool isCurrentlyDownloadingPackage(const std::string& tag);
    virtual bool isDuringMidPackageDownload(const std::string& tag);
    // The tag's entry; 0 (and an entry added) for a tag not seen before.
    virtual int getPercentForPackage(const std::string& tag);
    // Records a report (1 requested, 2..99 arriving, 100 or more finished, 0 or less only the popup).
    virtual void updateProgressBar(const std::string& tag, int percent);
    // The package's percentage back to 0; nothing is announced.
    virtual void setProgressBarToZero(const std::string& tag);
    virtual std::map<std::string, int> getCurrentDownloads();
    // Back to 0.
    virtual void clearCurrentDownload(const std::string& tag);
    // Takes the front off the queue and requests the new front.
    virtual void downloadNextPackage();
    // "ASYNC_UNZIP_FAILED" with the tag (a string object).
    virtual void onFailToUnzip(qx::Ref* tag);
    virtual std::string getPackageMainFolder(const std::string& tag);
    virtual bool init();
    // Nothing requested, arriving or waiting, no attempt scheduled, as at launch (the packages on the device
    // stay; whether one is there is asked again).
    void forgetDownloads();

    // A report "%s : %d" (tag, percent) in a string object, passed to the manager of the tag's kind.
    void updateProgressBar(qx::Ref* textObject);

    // The package worked on ("" when idle) and the ones waiting behind it.
    std::string getCurrentDownload() const;
    std::vector<std::string> getQueuedDownloads() const;
    int getLastPercent();
    const std::string& getPackageKind() const { return packageKind; }
    const std::string& getProgressChangedEvent() const { return progressChangedEvent; }
    const std::string& getFinishedEvent() const { return finishedEvent; }
    const std::string& getFailedEvent() const { return failedEvent; }
    const std::string& getUpdatesEndpoint() const { return updatesEndpoint; }
    const std::string& getRequestKey() const { return requestKey; }

    // The link and archive replies of the request hub and the unpack reply (game thread). A failed step:
    // the entry back to 0 and the queue moves on; with retry, a later attempt is scheduled while attempts
    // are left. True when one was scheduled. Posts nothing.
    bool onPackageStepFailed(const std::string& tag, bool retry);
    // Attempts already scheduled for the tag since its last success.
    int getRetryCount(const std::string& tag) const;

    // Changes whenever a package of any kind may have come or gone on the device (a download finished, an
    // older version was deleted): what remembers whether a package is there compares it. The required
    // versions are compiled into the app, so they never change while it runs.
    static uint64_t getPackagesGeneration() { return qx::FilePresence::getInstance()->packagesGeneration(); }
    // For a path that puts a package in place or takes one away outside the downloaders.
    static void notePackagesChanged() { qx::FilePresence::getInstance()->packagesChanged(); }

protected:
    DownloadManager() = default;

    // Only the entry, nothing announced.
    void setPercentForPackage(const std::string& tag, int percent);
    // The kind's finished notification: the finished front leaves the queue.
    void onPackageFinished(qx::Ref* tag);
    // True when the tag is of this manager's kind (the unpack replies carry only the tag).
    bool isOwnPackage(const std::string& tag) const;
    // A later attempt at the tag; false when none is left (the tag is then given up).
    bool scheduleRetry(const std::string& tag);

    std::string archivesFolderName;
    std::string assetsFolderName;
    std::string requestKey;
    std::string updatesEndpoint;
    std::string progressChangedEvent;
    std::string failedEvent;
    std::string finishedEvent;
    std::string tagKey;
    std::string packageKind;

    std::deque<std::string> downloadQueue;

private:
    // The link request of Data model.
    void sendLinkRequest(const std::string& tag);

    mutable std::mutex _progressMutex;
    std::map<std::string, int> _packagePercents;
    int _lastPercent = 0;
    std::map<std::string, int> _retries;
    std::map<std::string, bool> _onDevice;
    uint64_t _onDeviceGeneration = 0;
};

#pragma once
// Base of the package downloaders (machine themes, features, lobby banners): the configuration of one
// package kind and the per-package progress table. Progress reports arrive from the download worker and
// from the Java half's threads as well as from the game thread, so the table has its own lock; the
// notifications it raises are handed to the game thread.
//
// Built so far: the configuration, shouldDownloadPackage, the queue of requested packages (one download at a
// time; the kind's finished notification starts the next), the progress table and its notifications. The
// transfer itself (link request, archive, unpacking) is not: a started package stays at 1 %.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/Ref.h"

class DownloadManager : public qx::Ref {
public:
    ~DownloadManager() override;
    virtual bool shouldDownloadPackage(const std::string& tag);
    virtual void downloadSinglePackage(const std::string& tag);
    virtual int getPercentForPackage(const std::string& tag);
    // Percentage above 0.
    bool isCurrentlyDownloadingPackage(const std::string& tag);
    // The package's percentage back to 0 (a download that cannot go on); nothing is announced.
    void setProgressBarToZero(const std::string& tag);
    const std::string& getCurrentDownload() const { return _currentDownload; }
    const std::vector<std::string>& getQueuedDownloads() const { return _queue; }
    // Records a report (0..99 arriving, 100 or more finished); see the notifications in the .cpp.
    virtual void updateProgressBar(const std::string& tag, int percent);
    virtual std::string getPackageMainFolder(const std::string& tag);
    virtual bool init();

    int getLastPercent();
    // The kind's finished notification (tag as a string object) and "ASYNC_UNZIP_FAILED".
    void onPackageFinished(qx::Ref* tag);
    void onUnzipFailed(qx::Ref* tag);
    const std::string& getPackageKind() const { return packageKind; }
    const std::string& getProgressChangedEvent() const { return progressChangedEvent; }
    const std::string& getFinishedEvent() const { return finishedEvent; }

protected:
    DownloadManager() = default;

    std::string archivesFolderName;
    std::string assetsFolderName;
    std::string requestKey;
    std::string updatesEndpoint;
    std::string progressChangedEvent;
    std::string failedEvent;
    std::string finishedEvent;
    std::string tagKey;
    std::string packageKind;

    // Starts the package: the first report (1 %) and the transfer.
    virtual void startDownload(const std::string& tag);

private:
    std::string _currentDownload;
    std::vector<std::string> _queue;
    std::mutex _progressMutex;
    std::map<std::string, int> _packagePercents;
    int _lastPercent = 0;
};

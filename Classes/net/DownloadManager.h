#pragma once
// Base of the package downloaders (machine themes, features, lobby banners): the configuration of one
// package kind and the per-package progress table. Progress reports arrive from the download worker and
// from the Java half's threads as well as from the game thread, so the table has its own lock; the
// notifications it raises are handed to the game thread.
//
// Built so far: the configuration, shouldDownloadPackage, the progress table and its notifications.
// The download itself (link request, archive, unpacking) is not: downloadSinglePackage logs and returns.

#include <map>
#include <mutex>
#include <string>

#include "base/Ref.h"

class DownloadManager : public qx::Ref {
public:
    virtual bool shouldDownloadPackage(const std::string& tag);
    virtual void downloadSinglePackage(const std::string& tag);
    virtual int getPercentForPackage(const std::string& tag);
    // Records a report (0..99 arriving, 100 or more finished); see the notifications in the .cpp.
    virtual void updateProgressBar(const std::string& tag, int percent);
    virtual std::string getPackageMainFolder(const std::string& tag);
    virtual bool init();

    int getLastPercent();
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

private:
    std::mutex _progressMutex;
    std::map<std::string, int> _packagePercents;
    int _lastPercent = 0;
};

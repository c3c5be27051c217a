#pragma once
// The downloader of lobby banners: one picture file per machine, "ThemeBack_<tag>-<suffix>.png" in
// W + "bannerAssets<suffix>/<tag>/" (AssetNames::getAssetsPathByBanner).
//
// It asks the server once for the link of one banner ("getbannerupdates.php"), learns from it how every
// banner link is formed (the text before and after the tag) and from then on builds the links itself and
// fetches banners from its own queue, up to five per call of downloadNextThemeBanner. The base queue, the
// link request of packages and unpacking are not used; the base's progress table is: 1 while a banner
// downloads, 0 otherwise.
//
// A banner that fails is asked for again at once, up to kMaxFailedAttempts times in a row; then it is
// given up (logged) until something asks for it anew, so a banner the server cannot deliver does not
// keep the downloads busy for ever.
//
// Game thread only.

#include <deque>
#include <map>
#include <string>

#include "net/DownloadManager.h"

class BannerDownloadManager : public DownloadManager {
public:
    static constexpr int kMaxFailedAttempts = 3;
    // Downloads started by one call of downloadNextThemeBanner at most.
    static constexpr int kMaxPasses = 5;

    static BannerDownloadManager* sharedDownloadManager();
    static BannerDownloadManager* create();
    ~BannerDownloadManager() override;

    bool init() override;
    void clearCurrentDownload(const std::string& tag) override;
    void downloadNextPackage() override;
    std::string getPackageMainFolder(const std::string& tag) override;

    // Entry point: asks for one machine's banner (link request, or the queue once the link is known).
    void downloadSingleBanner(const std::string& tag);
    void reloadThemeBanner(const std::string& tag);
    bool shouldDownloadBanner(const std::string& tag);
    bool isFineForDownloadURL(const std::string& tag);
    void downloadURLForTheme(const std::string& tag);
    void responseDownloadSingleBanner(qx::Ref* reply);
    // urlPrefix + tag + urlSuffix once the pattern is known, else "".
    std::string getURLLocationForTheme(const std::string& tag);
    void downloadNextThemeBanner();
    void onBannerDownloadFinished(qx::Ref* tagObject);
    void onBannerDownloadFailed(qx::Ref* tagObject);
    void resetDownloadQueue();

    bool isRequestingURL() const { return isRequestingUrl; }
    bool isURLKnown() const { return isUrlKnown; }
    const std::deque<std::string>& getBannerQueue() const { return bannerQueue; }

protected:
    BannerDownloadManager() = default;

    std::string urlPrefix;
    std::string urlSuffix;
    bool isRequestingUrl = false;
    bool isUrlKnown = false;
    int downloadPasses = 0;
    std::deque<std::string> bannerQueue;

private:
    void enqueue(const std::string& tag);

    // Failures in a row per tag since its last success.
    std::map<std::string, int> _failedAttempts;
};

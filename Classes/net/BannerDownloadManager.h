#pragma once
// The downloader of lobby banners. Built so far: the configuration and shouldDownloadBanner; asking for
// a banner logs and returns.

#include <string>

#include "net/DownloadManager.h"

class BannerDownloadManager : public DownloadManager {
public:
    static BannerDownloadManager* sharedDownloadManager();
    bool init() override;

    bool shouldDownloadBanner(const std::string& tag);
    void downloadSingleBanner(const std::string& tag);
    // The machine's banner package once more (a banner whose pictures did not load).
    void reloadThemeBanner(const std::string& tag);
    std::string getPackageMainFolder(const std::string& tag) override;
};

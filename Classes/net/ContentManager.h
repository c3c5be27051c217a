#pragma once
// Holds the three package downloaders: machine themes, features and lobby banners.

#include "base/Ref.h"

class BannerDownloadManager;
class FeatureDownloadManager;
class ThemeDownloadManager;

class ContentManager : public qx::Ref {
public:
    // Made on first use and kept for the life of the process; any thread may ask once it exists, and
    // the downloaders it holds are made with it.
    static ContentManager* sharedContentManager();
    // The three downloaders forget their downloads (DownloadManager::forgetDownloads).
    static void forgetDownloads();

    // An autoreleased holder with the three downloaders; nothing in the game makes a second one.
    static ContentManager* create();
    // Takes the three downloaders again; always true.
    bool init();

    // Log lines of the feature downloads; nothing in the game calls them.
    void featureDownloadFinished();
    void featureDownloadProgressFailed();
    void featureDownloadProgressChanged() {}

    ThemeDownloadManager* getThemeDownloadManager() const { return _themes; }
    FeatureDownloadManager* getFeatureDownloadManager() const { return _features; }
    BannerDownloadManager* getBannerDownloadManager() const { return _banners; }

private:
    ContentManager();

    ThemeDownloadManager* _themes;
    FeatureDownloadManager* _features;
    BannerDownloadManager* _banners;
};

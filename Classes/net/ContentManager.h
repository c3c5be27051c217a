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

    ThemeDownloadManager* getThemeDownloadManager() const { return _themes; }
    FeatureDownloadManager* getFeatureDownloadManager() const { return _features; }
    BannerDownloadManager* getBannerDownloadManager() const { return _banners; }

private:
    ContentManager();

    ThemeDownloadManager* _themes;
    FeatureDownloadManager* _features;
    BannerDownloadManager* _banners;
};

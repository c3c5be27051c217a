/*
 * Gathers the shared theme, feature and banner download managers behind one object and passes
 * forgetDownloads on to each of them.
 */
#include "net/ContentManager.h"

#include "data/SmartLogger.h"
#include "net/BannerDownloadManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/ThemeDownloadManager.h"

// Asking for the shared managers here creates the banner one if nothing has used it yet. The
// pointers are borrowed: nothing here retains or releases them.
ContentManager::ContentManager()
    : _themes(ThemeDownloadManager::sharedDownloadManager()),
      _features(FeatureDownloadManager::sharedDownloadManager()),
      _banners(BannerDownloadManager::sharedDownloadManager()) {}

ContentManager* ContentManager::sharedContentManager() {
    static ContentManager* shared = new ContentManager();
    return shared;
}

void ContentManager::forgetDownloads() {
    // Goes through the shared instance, so a call before first use builds it.
    ContentManager* content = sharedContentManager();
    content->_themes->forgetDownloads();
    content->_features->forgetDownloads();
    content->_banners->forgetDownloads();
}

ContentManager* ContentManager::create() {
    auto* content = new ContentManager();
    content->autorelease();
    return content;
}

bool ContentManager::init() {
    // Fetches the same shared managers as the constructor, so calling it again does no harm.
    _themes = ThemeDownloadManager::sharedDownloadManager();
    _features = FeatureDownloadManager::sharedDownloadManager();
    _banners = BannerDownloadManager::sharedDownloadManager();
    return true;
}

void ContentManager::featureDownloadFinished() {
    SmartLogger::log("Feature download completed");
}

void ContentManager::featureDownloadProgressFailed() {
    SmartLogger::log("Feature download failed");
}

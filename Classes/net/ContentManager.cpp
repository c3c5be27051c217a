#include "net/ContentManager.h"

#include "net/BannerDownloadManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/ThemeDownloadManager.h"

ContentManager::ContentManager()
    : _themes(ThemeDownloadManager::sharedDownloadManager()),
      _features(FeatureDownloadManager::sharedDownloadManager()),
      _banners(BannerDownloadManager::sharedDownloadManager()) {}

ContentManager* ContentManager::sharedContentManager() {
    static ContentManager* shared = new ContentManager();
    return shared;
}

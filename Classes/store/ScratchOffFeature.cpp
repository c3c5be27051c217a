/*
 * Asks the feature downloader afresh on each call, and answers no while there is no downloader.
 */
#include "store/ScratchOffFeature.h"

#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"

bool ScratchOffFeature::isOnDevice() {
    FeatureDownloadManager* downloads = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    return downloads && !downloads->shouldDownloadPackage(kFeatureTag);
}

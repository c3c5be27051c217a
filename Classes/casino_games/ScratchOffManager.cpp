/*
 * Answers whether the card package needs no download, and says no while there is no download
 * manager.
 */
#include "casino_games/ScratchOffManager.h"

#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"

bool ScratchOffManager::isScratchOffCardFeatureAvailable() {
    FeatureDownloadManager* downloads = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    return downloads && !downloads->shouldDownloadPackage(kFeatureTag);
}

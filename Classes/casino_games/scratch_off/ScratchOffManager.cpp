#include "casino_games/scratch_off/ScratchOffManager.h"

#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchOffCardPromoData.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/SmartLogger.h"
#include "store/promotions/PromotionsManager.h"

namespace {
ScratchOffManager* s_sharedManager = nullptr;
}  // namespace

ScratchOffManager* ScratchOffManager::sharedScratchOffManager() {
    if (!s_sharedManager) s_sharedManager = new ScratchOffManager();
    return s_sharedManager;
}

void ScratchOffManager::purgeSharedScratchOffManager() {
    ScratchOffManager* manager = s_sharedManager;
    s_sharedManager = nullptr;
    if (manager) manager->release();
}

ScratchOffManager::~ScratchOffManager() {
    PromotionsManager::getPromotionsManager()->setPromoShown(PromoKind::ScratchOffCard, false);
}

bool ScratchOffManager::isScratchOffCardFeatureAvailable() {
    FeatureDownloadManager* downloads = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    return downloads && !downloads->shouldDownloadPackage(kFeatureTag);
}

bool ScratchOffManager::startScratchOffWithParentNode(qx::Node* parent, int zOrder, ScratchOffCardPromoData* record) {
    if (!parent || !record) {
        SmartLogger::log("ScratchOffManager::startScratchOffWithParentNode - no parent or no offer");
        return false;
    }
    ScratchOffCardLayer* layer = ScratchOffCardLayer::createWithJackpotOddsRate(record->jackpotSymbolOddsRate);
    if (!layer) {
        SmartLogger::log("ScratchOffManager::startScratchOffWithParentNode - the card cannot be built");
        return false;
    }
    promoData = record;
    card = layer;
    parent->addChild(layer, zOrder);
    return true;
}

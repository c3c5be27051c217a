#include "store/promotions/SinglePackPromoLayer.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/Rewards.h"
#include "net/ImageParameters.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "store/BundleBoostsService.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/promotions/PromotionsManager.h"

SinglePackPromoLayer* SinglePackPromoLayer::create() {
    auto* layer = new (std::nothrow) SinglePackPromoLayer();
    if (layer && layer->init()) {
        layer->creationDate = Rewards::currentDateStr();
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SinglePackPromoLayer* SinglePackPromoLayer::createWithPromoData(SinglePackPromoData* record) {
    if (!record) return nullptr;
    SinglePackPromoLayer* layer = create();
    if (!layer) return nullptr;
    record->retain();
    layer->promoData = record;
    return layer;
}

SinglePackPromoLayer::~SinglePackPromoLayer() {
    if (promoData) promoData->release();
}

void SinglePackPromoLayer::loadPromoImage(const std::string& url) {
    TaskManager::getTaskManager()->loadPromoImageFromUrl(url, "", this,
                                                         callfuncO_selector(SinglePackPromoLayer::promoImageResponse));
}

void SinglePackPromoLayer::promoImageResponse(qx::Ref* imageParameters) {
    auto* image = dynamic_cast<ImageParameters*>(imageParameters);
    if (!image || image->getData().empty()) {
        SmartLogger::log("SinglePackPromoLayer::promoImageResponse - no picture");
        return;
    }
    onPromoImageLoaded();
}

void SinglePackPromoLayer::onPromoImageLoaded() {
    if (imageLoaded) return;
    imageLoaded = true;
    qx::NotificationCenter::getInstance()->postNotification(kReadyEvent, this);
}

void SinglePackPromoLayer::show() {
    setVisible(true);
}

void SinglePackPromoLayer::onExit() {
    if (promoData) PromotionsManager::getPromotionsManager()->setPromoShown(PromoKind::SinglePack, false);
    qx::Layer::onExit();
}

void SinglePackPromoLayer::addBoostPatchAllInOne(qx::Dictionary* parameters) {
    boostPatch = BundleBoostsService::replaceBoostPatchAllInOne(this, boostPatch, parameters);
}

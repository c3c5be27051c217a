#include "store/promotions/VipSlidingPromoLayer.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/Rewards.h"
#include "net/ImageParameters.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "store/BundleBoostsService.h"
#include "store/inbox/VipSlidingPromoData.h"

VipSlidingPromoLayer* VipSlidingPromoLayer::create() {
    auto* layer = new (std::nothrow) VipSlidingPromoLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VipSlidingPromoLayer::init() {
    if (!qx::Layer::init()) return false;
    active = false;
    creationDate = Rewards::currentDateStr();
    return true;
}

VipSlidingPromoLayer* VipSlidingPromoLayer::createWithPromoData(VipSlidingPromoData* record) {
    if (!record) return nullptr;
    VipSlidingPromoLayer* layer = create();
    if (!layer) return nullptr;
    record->retain();
    layer->promoData = record;
    return layer;
}

VipSlidingPromoLayer::~VipSlidingPromoLayer() {
    if (promoData) promoData->release();
}

void VipSlidingPromoLayer::loadPromoImage(const std::string& url) {
    TaskManager::getTaskManager()->loadPromoImageFromUrl(url, "", this,
                                                         callfuncO_selector(VipSlidingPromoLayer::promoImageResponse));
}

void VipSlidingPromoLayer::promoImageResponse(qx::Ref* imageParameters) {
    auto* image = dynamic_cast<ImageParameters*>(imageParameters);
    if (!image || image->getData().empty()) {
        SmartLogger::log("VipSlidingPromoLayer::promoImageResponse - no picture");
        return;
    }
    onPromoImageLoaded();
}

void VipSlidingPromoLayer::onPromoImageLoaded() {
    if (imageLoaded) return;
    imageLoaded = true;
    qx::NotificationCenter::getInstance()->postNotification(kReadyEvent, this);
}

void VipSlidingPromoLayer::onToggleActive(qx::Ref* /*sender*/) {
    active = !active;
    qx::NotificationCenter::getInstance()->postNotification(active ? kOpenedEvent : kClosedEvent, this);
}

void VipSlidingPromoLayer::addBoostPatchAllInOne(qx::Dictionary* parameters) {
    boostPatch = BundleBoostsService::replaceBoostPatchAllInOne(this, boostPatch, parameters);
}

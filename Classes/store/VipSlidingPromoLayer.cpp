/*
 * Keeps the open or closed state of the offer, announces each change by notification, and holds
 * the offer's current boost patch.
 */
#include "store/VipSlidingPromoLayer.h"

#include <new>

#include "base/NotificationCenter.h"
#include "store/BundleBoostsService.h"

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
    return true;
}

void VipSlidingPromoLayer::onToggleActive(qx::Ref* /*sender*/) {
    // Flipped before posting, so an observer that calls isActive() already sees the new state.
    active = !active;
    qx::NotificationCenter::getInstance()->postNotification(active ? kOpenedEvent : kClosedEvent, this);
}

void VipSlidingPromoLayer::addBoostPatchAllInOne(qx::Dictionary* parameters) {
    // The old patch goes in and the returned one takes its place.
    boostPatch = BundleBoostsService::replaceBoostPatchAllInOne(this, boostPatch, parameters);
}

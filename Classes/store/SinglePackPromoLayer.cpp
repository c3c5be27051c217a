/*
 * Builds the popup in two phases and lets BundleBoostsService swap its boost patch, keeping the
 * returned one as the patch to replace next time.
 */
#include "store/SinglePackPromoLayer.h"

#include <new>

#include "store/BundleBoostsService.h"

SinglePackPromoLayer* SinglePackPromoLayer::create() {
    auto* layer = new (std::nothrow) SinglePackPromoLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Also reached with a null layer, for which delete does nothing.
    delete layer;
    return nullptr;
}

void SinglePackPromoLayer::addBoostPatchAllInOne(qx::Dictionary* parameters) {
    boostPatch = BundleBoostsService::replaceBoostPatchAllInOne(this, boostPatch, parameters);
}

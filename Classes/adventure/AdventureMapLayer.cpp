#include "adventure/AdventureMapLayer.h"

#include <new>

#include "app/ShellGlobals.h"
#include "base/NotificationCenter.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "tools/Tools.h"

AdventureMapLayer* AdventureMapLayer::create() {
    auto* layer = new (std::nothrow) AdventureMapLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool AdventureMapLayer::init() {
    return qx::Layer::init();
}

void AdventureMapLayer::onEnter() {
    qx::Layer::onEnter();
    g_nPageState = 4;
    qx::NotificationCenter::getInstance()->addObserver(
        this, notification_selector(AdventureMapLayer::showReadyPromotions), SinglePackPromoLayer::kReadyEvent);
    if (!Tools::isRateUsPromptRequested())
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("adventure_map_opened");
}

void AdventureMapLayer::onEnterTransitionDidFinish() {
    qx::Layer::onEnterTransitionDidFinish();
    showReadyPromotions();
}

void AdventureMapLayer::onExit() {
    qx::NotificationCenter::getInstance()->removeObserver(this, SinglePackPromoLayer::kReadyEvent);
    PromotionsManager::getPromotionsManager()->disableDisplay();
    qx::Layer::onExit();
}

void AdventureMapLayer::showReadyPromotions(qx::Ref*) {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    promotions->enableDisplay();
    promotions->dequeuePromotionsUnder(this, kPromotionZOrder);
}

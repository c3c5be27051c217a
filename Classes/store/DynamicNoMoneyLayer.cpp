#include "store/DynamicNoMoneyLayer.h"

#include <new>

#include "actions/Actions.h"
#include "net/ImageParameters.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "store/NoMoneyLayer.h"
#include "store/promotions/PromotionsManager.h"

DynamicNoMoneyLayer* DynamicNoMoneyLayer::create() {
    auto* layer = new (std::nothrow) DynamicNoMoneyLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool DynamicNoMoneyLayer::init() {
    if (!ModalLayer::init()) return false;
    // The background the hub fetched with the offer (saved by TaskManager::saveDynamicNoMoreCoinsImageParams).
    TaskManager* hub = TaskManager::getExistingTaskManager();
    auto* image = hub ? dynamic_cast<ImageParameters*>(hub->getDynamicNoMoreCoinsImageParams()) : nullptr;
    if (image) loadOfferImage(image->getFilePath());
    return true;
}

bool DynamicNoMoneyLayer::loadOfferImage(const std::string& path) {
    if (path.empty() || !qx::FileUtils::getInstance()->isFileExist(path)) return false;
    qx::Sprite* picture = qx::Sprite::create(path);
    if (!picture) return false;
    addChild(picture);
    m_bOfferImageLoaded = true;
    return true;
}

void DynamicNoMoneyLayer::setSelectorRemoveNoMoneyLayer(qx::Ref* target, qx::SEL_CallFunc selector) {
    m_pTarget = target;
    m_pfnRemoveSelector = selector;
}

void DynamicNoMoneyLayer::onClose(qx::Ref*) {
    if (m_pTarget && m_pfnRemoveSelector) {
        retain();
        (m_pTarget->*m_pfnRemoveSelector)();
        release();
    } else {
        removeFromParentAndCleanup(true);
    }
}

ModalLayer* DynamicNoMoneyLayer::showOnScreen(qx::Node* screen, int zOrder, qx::SEL_CallFunc closed,
                                              qx::SEL_CallFunc openStore) {
    if (!screen) return nullptr;
    ModalLayer* popup = nullptr;
    DynamicNoMoneyLayer* offer = create();
    if (offer && offer->canPresentYourself()) {
        offer->setSelectorRemoveNoMoneyLayer(screen, closed);
        popup = offer;
    } else if (NoMoneyLayer* plain = NoMoneyLayer::create()) {
        plain->registerResponder(screen, closed, openStore);
        plain->setTag(kPlainPopupTag);
        popup = plain;
    }
    if (!popup) {
        SmartLogger::log("DynamicNoMoneyLayer::showOnScreen - the no-money popup cannot be built");
        return nullptr;
    }
    popup->setScale(0.7f);
    popup->runAction(qx::ScaleTo::create(0.15f, 1.0f));
    screen->addChild(popup, zOrder);
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("not_enough_coins");
    return popup;
}

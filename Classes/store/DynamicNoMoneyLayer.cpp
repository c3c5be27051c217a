#include "store/DynamicNoMoneyLayer.h"

#include <new>

#include "net/ImageParameters.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"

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

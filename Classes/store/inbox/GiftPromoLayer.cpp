#include "store/inbox/GiftPromoLayer.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/Rewards.h"
#include "net/ImageParameters.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "store/inbox/GiftPromoData.h"
#include "store/promotions/PromotionsManager.h"

namespace {
constexpr const char* kImageReadyEvent = "giftPromoImage";
}  // namespace

GiftPromoLayer* GiftPromoLayer::create(const std::string& imageUrl) {
    auto* layer = new (std::nothrow) GiftPromoLayer();
    if (layer && layer->init(imageUrl)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

GiftPromoLayer* GiftPromoLayer::createWithPromoData(GiftPromoData* record) {
    if (!record) return nullptr;
    GiftPromoLayer* layer = create(record->imageUrl);
    if (!layer) return nullptr;
    record->retain();
    layer->m_pPromoData = record;
    return layer;
}

GiftPromoLayer::~GiftPromoLayer() {
    qx::NotificationCenter::getInstance()->removeObserver(this, kImageReadyEvent);
    if (m_pPromoData) m_pPromoData->release();
}

void GiftPromoLayer::loadPromoImage(const std::string& url) {
    if (url == m_sImageUrl) return;
    m_sImageUrl = url;
    TaskManager* hub = TaskManager::getTaskManager();
    hub->loadPromoImageFromUrl(url, "", hub, callfuncO_selector(TaskManager::giftPromoImageResponse));
}

bool GiftPromoLayer::init(const std::string& imageUrl) {
    if (!ModalLayer::init()) return false;
    m_sImageUrl = imageUrl;
    m_sCreationDate = Rewards::currentDateStr();
    qx::NotificationCenter::getInstance()->addObserver(this, notification_selector(GiftPromoLayer::onPromoImageReady),
                                                       kImageReadyEvent);
    TaskManager* hub = TaskManager::getTaskManager();
    hub->loadPromoImageFromUrl(imageUrl, "", hub, callfuncO_selector(TaskManager::giftPromoImageResponse));
    return true;
}

void GiftPromoLayer::onExit() {
    qx::NotificationCenter::getInstance()->removeObserver(this, kImageReadyEvent);
    // An offer's popup leaving the screen lets the next gift offer come.
    if (m_pPromoData) PromotionsManager::getPromotionsManager()->setPromoShown(PromoKind::Gift, false);
    ModalLayer::onExit();
}

void GiftPromoLayer::onPromoImageReady(qx::Ref* imageParameters) {
    auto* image = dynamic_cast<ImageParameters*>(imageParameters);
    if (!image || image->getData().empty() || image->getFilePath().empty() || m_bImageShown) {
        SmartLogger::log("GiftPromoLayer::onPromoImageReady - no picture for %s", m_sImageUrl.c_str());
        return;
    }
    qx::FileUtils* files = qx::FileUtils::getInstance();
    if (!files->writeDataToFile(image->getData().data(), image->getData().size(), image->getFilePath())) {
        SmartLogger::log("GiftPromoLayer::onPromoImageReady - cannot save the picture");
        return;
    }
    qx::Sprite* picture = qx::Sprite::create(image->getFilePath());
    if (!picture) {
        SmartLogger::log("GiftPromoLayer::onPromoImageReady - the picture does not load");
        return;
    }
    addChild(picture);
    m_bImageShown = true;
    if (m_pPromoData) qx::NotificationCenter::getInstance()->postNotification(kReadyEvent, this);
}

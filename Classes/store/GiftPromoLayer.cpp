/*
 * Fetches a picture over the network, saves it to disk and shows it as a child of the popup. init
 * registers for the announcement and starts the request; onPromoImageReady later checks the reply,
 * writes its bytes to the path it carries and loads the sprite from that path. A failure at one of
 * these steps is logged and leaves the popup without a picture.
 */
#include "store/GiftPromoLayer.h"

#include <new>

#include "base/NotificationCenter.h"
#include "net/ImageParameters.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"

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

GiftPromoLayer::~GiftPromoLayer() {
    // onExit does not run for a popup that never entered a scene, so the observer is taken off
    // here too.
    qx::NotificationCenter::getInstance()->removeObserver(this, kImageReadyEvent);
}

bool GiftPromoLayer::init(const std::string& imageUrl) {
    if (!ModalLayer::init()) return false;
    m_sImageUrl = imageUrl;
    // Registered before the request goes out, so an answer delivered during the call itself still
    // finds its observer.
    qx::NotificationCenter::getInstance()->addObserver(this, notification_selector(GiftPromoLayer::onPromoImageReady),
                                                       kImageReadyEvent);
    TaskManager* hub = TaskManager::getTaskManager();
    hub->loadPromoImageFromUrl(imageUrl, "", hub, callfuncO_selector(TaskManager::giftPromoImageResponse));
    return true;
}

void GiftPromoLayer::onExit() {
    qx::NotificationCenter::getInstance()->removeObserver(this, kImageReadyEvent);
    ModalLayer::onExit();
}

void GiftPromoLayer::onPromoImageReady(qx::Ref* imageParameters) {
    auto* image = dynamic_cast<ImageParameters*>(imageParameters);
    // A picture already shown ends here as well, so a repeated announcement adds no second sprite.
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
}

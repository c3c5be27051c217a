#include "lobby/EmailPromoLayer.h"

#include <new>

#include "net/SmartLogger.h"

namespace {

EmailPromoLayer* s_instance = nullptr;

}  // namespace

EmailPromoLayer* EmailPromoLayer::create() {
    auto* layer = new (std::nothrow) EmailPromoLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool EmailPromoLayer::init() {
    setVisible(false);
    if (!initWithoutPopupNotify()) return false;
    s_instance = this;
    return true;
}

EmailPromoLayer::~EmailPromoLayer() {
    if (s_instance == this) s_instance = nullptr;
}

EmailPromoLayer* EmailPromoLayer::getInstance() {
    return s_instance;
}

void EmailPromoLayer::show() {
    setVisible(true);
    enableAndNotifyModalLayer();
}

void EmailPromoLayer::onEmailEntered(const std::string& text) {
    _email = text;
    SmartLogger::log("EmailPromoLayer::onEmailEntered - %zu characters", text.size());
}

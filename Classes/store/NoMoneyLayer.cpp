#include "store/NoMoneyLayer.h"

#include <new>

#include "net/SmartLogger.h"
#include "stage/BaseStage.h"

NoMoneyLayer* NoMoneyLayer::create() {
    auto* layer = new (std::nothrow) NoMoneyLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool NoMoneyLayer::init() {
    return ModalLayer::init();
}

void NoMoneyLayer::onClose(qx::Ref*) {
    BaseStage* stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("NoMoneyLayer::onClose - no stage is open");
        removeFromParentAndCleanup(true);
        return;
    }
    stage->removeNoMoneyLayer();
}

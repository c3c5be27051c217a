#include "stage/InfoScreenLayer.h"

#include <new>

#include "stage/BaseStage.h"

InfoScreenLayer* InfoScreenLayer::create(BaseStage* stage) {
    auto* layer = new (std::nothrow) InfoScreenLayer();
    if (layer && layer->initWithStage(stage)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool InfoScreenLayer::initWithStage(BaseStage* stage) {
    if (!ModalLayer::init()) return false;
    m_pStage = stage;
    return true;
}

void InfoScreenLayer::onClose(qx::Ref*) {
    if (!m_pStage) {
        removeFromParentAndCleanup(true);
        return;
    }
    retain();
    m_pStage->removeSymbolLayer(this);
    release();
}

#include "lobby/MysteryBoxWinLayer.h"

#include <new>

#include "net/SmartLogger.h"
#include "stage/BaseStage.h"

MysteryBoxWinLayer* MysteryBoxWinLayer::create() {
    auto* layer = new (std::nothrow) MysteryBoxWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MysteryBoxWinLayer::init() {
    return ModalLayer::init();
}

void MysteryBoxWinLayer::onClose(qx::Ref*) {
    if (m_bClosed) return;
    m_bClosed = true;
    BaseStage* stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("MysteryBoxWinLayer::onClose - no stage is open");
        return;
    }
    retain();
    stage->removeMysteryWinLayer();
    release();
}

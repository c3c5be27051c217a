#include "stage/MysteryBoxLayer.h"

#include <new>

#include "net/SmartLogger.h"
#include "stage/BaseStage.h"

MysteryBoxLayer* MysteryBoxLayer::create() {
    auto* layer = new (std::nothrow) MysteryBoxLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MysteryBoxLayer::init() {
    return ModalLayer::init();
}

void MysteryBoxLayer::onOpen(qx::Ref*) {
    // A second tap while the stage swaps the popups must not show a second prize.
    if (m_bOpened) return;
    m_bOpened = true;
    BaseStage* stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("MysteryBoxLayer::onOpen - no stage is open");
        return;
    }
    retain();
    stage->removeMysteryLayer();
    release();
}

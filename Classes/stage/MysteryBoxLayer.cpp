/*
 * Gives the shared mystery-box popup its creation, a log entry on exit and the stage call that
 * takes the unopened box away once the base accepts a close.
 */
#include "stage/MysteryBoxLayer.h"

#include <new>

#include "data/SmartLogger.h"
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

void MysteryBoxLayer::onExit() {
    SmartLogger::log("MysteryBoxLayer::onExit");
    MysteryBoxPopup::onExit();
}

void MysteryBoxLayer::takeAway(BaseStage* stage) {
    stage->removeMysteryLayer();
}

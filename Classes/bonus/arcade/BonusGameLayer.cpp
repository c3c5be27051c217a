/*
 * Turns touches on in init and off on leaving, claims what it is offered, and on release collects
 * for the shared play if that is running.
 */
#include "bonus/arcade/BonusGameLayer.h"

#include "base/Director.h"
#include "base/Log.h"
#include "base/TouchDispatcher.h"

using namespace qx;

bool BonusGameLayer::init() {
    if (!Bonus::init()) return false;
    setTouchEnabled(true);
    return true;
}

void BonusGameLayer::onEnter() {
    log("BonusGameLayer Added");
    Bonus::onEnter();
}

void BonusGameLayer::onExit() {
    setTouchEnabled(false);
    log("BonusGameLayer Removed");
    Bonus::onExit();
}

void BonusGameLayer::registerWithTouchDispatcher() {
    // The true makes the delegate swallow what ccTouchBegan claims, so lower priorities do not get
    // it.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kGameTouchPriority, true);
}

bool BonusGameLayer::ccTouchBegan(Touch*, Event*) {
    return true;
}

void BonusGameLayer::ccTouchEnded(Touch*, Event*) {
    if (isSharedPlayRunning()) onSharedPlayCollect(nullptr);
}

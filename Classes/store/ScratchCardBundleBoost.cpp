#include "store/ScratchCardBundleBoost.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/SmartLogger.h"
#include "nodes/Scene.h"
#include "renderer/ScreenOpening.h"
#include "store/ScratchCardBundleBoostLayer.h"

ScratchCardBundleBoost* ScratchCardBundleBoost::createWithParameters(qx::Dictionary* parameters) {
    auto* boost = new (std::nothrow) ScratchCardBundleBoost();
    if (boost && boost->initWithParameters(parameters)) {
        boost->autorelease();
        return boost;
    }
    delete boost;
    return nullptr;
}

bool ScratchCardBundleBoost::initWithParameters(qx::Dictionary* parameters) {
    if (!BundleBoost::initWithParameters(parameters)) return false;
    keepParameters(parameters);
    qx::NotificationCenter::getInstance()->addObserver(
        this, notification_selector(ScratchCardBundleBoost::onBundleBoostCompleted), kPopupCompletedEvent);
    return true;
}

ScratchCardBundleBoost::~ScratchCardBundleBoost() {
    qx::NotificationCenter::getInstance()->removeObserver(this, kPopupCompletedEvent);
    if (_popup) {
        _popup->removeFromParentAndCleanup(true);
        _popup->release();
    }
}

bool ScratchCardBundleBoost::isPopupOpen() const {
    return (_popupOpening && isRunning()) || (_popup && _popup->isRunning());
}

void ScratchCardBundleBoost::activate() {
    // Without a parent node on screen (none was set, or the screen the popup was shown on has gone) the card
    // shows over the scene that runs now, so the prize the player bought can be collected.
    qx::Node* parent = getBundleBoostParentNode();
    if (!getParent() && (!parent || !parent->isRunning())) {
        if (qx::Scene* scene = qx::Director::getInstance()->getRunningScene()) {
            SmartLogger::log("ScratchCardBundleBoost::activate - no screen of its promotion, shown over the scene");
            addToParent(scene);
        }
    }
    BundleBoost::activate();
    if (_popup || _popupOpening) return;
    // Opened the frame after its pictures are decoded on the workers; a boost off every scene has no frame to
    // wait for, and opens it at once as it always did.
    if (!isRunning()) {
        openPopup();
        return;
    }
    _popupOpening = true;
    qx::openScreenWhenDecoded(this, ScratchCardBundleBoostLayer::pictures(), [this] {
        _popupOpening = false;
        if (isActive() && !_popup) openPopup();
    });
}

void ScratchCardBundleBoost::openPopup() {
    _popup = ScratchCardBundleBoostLayer::createWithParameters(getParameters());
    if (!_popup) {
        SmartLogger::log("ScratchCardBundleBoost::activate - the popup could not be made");
        return;
    }
    _popup->retain();
    addChild(_popup);
}

void ScratchCardBundleBoost::onBundleBoostCompleted(qx::Ref* sender) {
    // Only the card this boost shows completes it: another boost's popup, or a boost not shown yet, is not
    // this one's prize.
    if (!isActive() || !_popup || (sender && sender != _popup)) return;
    bundleBoostCompleted();
}

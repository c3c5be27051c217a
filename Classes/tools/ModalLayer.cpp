/*
 * Puts a transparent layer and a blocker menu under a popup's content and keeps the two
 * process-wide popup counts in step with what is on screen. init marks the popup as one that
 * counts, onEnter adds it, and onExit takes it off again. In between, changes to its visibility or
 * its blocker go through updateVisibleShare. Each popup remembers in _counted and _visibleCounted
 * what it has added, so repeated calls do not add it twice. The rest handles touch registration,
 * closing by a tap and the scale animations.
 */
#include "tools/ModalLayer.h"

#include <algorithm>
#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"

using namespace qx;

// Shared by all popups. The visible count can be out of step for a moment;
// validateAndNotifyLayerCount lowers it to the open count before announcing.
int g_nNumOfOpenPopups = 0;
int g_visibleModalLayers = 0;

namespace {

void decrementClamped(int& count) {
    // Stops at zero, so an unmatched decrement cannot leave a negative count for the next popup to
    // start from.
    count = std::max(0, count - 1);
}

}  // namespace

ModalLayer* ModalLayer::createWithoutPopupNotify() {
    auto* layer = new (std::nothrow) ModalLayer();
    if (layer && layer->initWithoutPopupNotify()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ModalLayer* ModalLayer::create() {
    auto* layer = new (std::nothrow) ModalLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ModalLayer::~ModalLayer() = default;

bool ModalLayer::initPopup() {
    if (!LayerColor::initWithColor(Color4B(255, 255, 255, 0), Director::getInstance()->getWinSize().width,
                                   Director::getInstance()->getWinSize().height)) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool ModalLayer::init() {
    if (!initPopup()) return false;
    // Only marks the popup; nothing is added to the counts until onEnter.
    _countsWhenShown = true;
    addModalBehaviorFor(this);
    return true;
}

bool ModalLayer::initWithoutPopupNotify() {
    if (!initPopup()) return false;
    addModalBehaviorFor(this);
    return true;
}

void ModalLayer::enableAndNotifyModalLayer() {
    // A popup already marked is not counted again; the current counts are just announced once
    // more.
    if (_countsWhenShown) {
        SmartLogger::log("ModalLayer::enableAndNotifyModalLayer - already counted");
        validateAndNotifyLayerCount();
        return;
    }
    _countsWhenShown = true;
    // When the popup is not running yet, onEnter does the counting.
    if (isRunning()) countAsOpen();
}

void ModalLayer::countAsOpen() {
    if (_counted) return;
    // Set before updateVisibleShare, which gives no visible share to a popup that is not counted.
    _counted = true;
    ++g_nNumOfOpenPopups;
    updateVisibleShare();
    SmartLogger::log("ModalLayer::countAsOpen - g_nNumOfOpenPopups: %i, g_visibleModalLayers: %i", g_nNumOfOpenPopups,
                     g_visibleModalLayers);
    validateAndNotifyLayerCount();
}

void ModalLayer::validateAndNotifyLayerCount() {
    // With 1 open and 2 visible, the visible count becomes 1. The corrected value is written back
    // to the global, not just sent.
    g_visibleModalLayers = std::min(g_visibleModalLayers, g_nNumOfOpenPopups);
    Dictionary* counts = Dictionary::create();
    counts->setObject(Integer::create(g_nNumOfOpenPopups), kOpenCountKey);
    counts->setObject(Integer::create(g_visibleModalLayers), kVisibleCountKey);
    NotificationCenter::getInstance()->postNotification(kCountUpdatedEvent, counts);
}

void ModalLayer::updateVisibleShare() {
    // A popup without a blocker, as when building it failed, is treated as if its blocker were on.
    const bool blockerOn = !blockerLayer || blockerLayer->isVisible();
    const bool share = _counted && isVisible() && blockerOn;
    // Changes the global only when this popup's share changes, so the method can be called after
    // any change of state. With two popups open and one of them hidden, the counts are 2 open and
    // 1 visible.
    if (share == _visibleCounted) return;
    _visibleCounted = share;
    if (share) {
        ++g_visibleModalLayers;
    } else {
        decrementClamped(g_visibleModalLayers);
    }
}

void ModalLayer::setVisible(bool visible) {
    // Setting the same visibility again still reaches the base class but announces nothing.
    if (visible == isVisible()) {
        LayerColor::setVisible(visible);
        return;
    }
    LayerColor::setVisible(visible);
    // Must follow the base call, because the share is worked out from isVisible().
    updateVisibleShare();
    validateAndNotifyLayerCount();
}

void ModalLayer::onEnter() {
    LayerColor::onEnter();
    if (_countsWhenShown) countAsOpen();
    // A finger already down began on what this popup now covers: its press must not land there when it
    // lifts (a window opened under the popup, with nothing on top to close it), so it ends as cancelled.
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    if (isVisible() && touches->getActiveTouchCount() > 0) touches->cancelAllTouches();
}

void ModalLayer::onExit() {
    // Takes back only what this popup added. Clearing both flags afterwards lets it be counted
    // afresh if it enters a scene again.
    if (_counted) decrementClamped(g_nNumOfOpenPopups);
    if (_visibleCounted) decrementClamped(g_visibleModalLayers);
    _counted = false;
    _visibleCounted = false;
    SmartLogger::log("ModalLayer::onExit - g_nNumOfOpenPopups: %i, g_visibleModalLayers: %i", g_nNumOfOpenPopups,
                     g_visibleModalLayers);
    setTouchEnabled(false);
    validateAndNotifyLayerCount();
    LayerColor::onExit();
}

void ModalLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, _handlerPriority, true);
}

void ModalLayer::unregisterTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void ModalLayer::setPriority(int priority) {
    // Kept even when the handler is not registered yet, so registerWithTouchDispatcher uses it
    // later. Only the catch-all handler moves; the blocker menu stays at kTouchPriority.
    _handlerPriority = priority;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (!dispatcher->isDelegateRegistered(this)) return;
    dispatcher->removeDelegate(this);
    dispatcher->addTargetedDelegate(this, priority, true);
}

bool ModalLayer::ccTouchBegan(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    // A popup that is not on screen (hidden itself or under a hidden parent) must not freeze the screen
    // the player sees: like a hidden menu it claims nothing.
    return isVisibleInTree();
}

void ModalLayer::addModalBehaviorFor(Layer* layer) {
    if (!layer) return;
    blockerLayer = Layer::create();
    if (!blockerLayer) return;
    const Size win = Director::getInstance()->getWinSize();
    blockerItem = MenuItem::create(this, menu_selector(ModalLayer::doNothing));
    Menu* menu = blockerItem ? Menu::createWithItem(blockerItem) : nullptr;
    if (!menu) {
        SmartLogger::log("ModalLayer::addModalBehaviorFor - no blocker menu");
        // Both pointers go back to null together, so the methods that switch, resize or move the
        // blocker do nothing.
        blockerItem = nullptr;
        blockerLayer = nullptr;
        return;
    }
    blockerItem->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    blockerItem->setContentSize(win);
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(kTouchPriority);
    blockerLayer->addChild(menu);
    // The layer's child list is what keeps the blocker alive; blockerLayer and blockerItem are
    // plain pointers that hold no reference.
    layer->addChild(blockerLayer, 0);
}

void ModalLayer::doNothing(Ref* sender) {
    (void)sender;
    SmartLogger::log("ModalLayer::doNothing");
}

void ModalLayer::enableTouchesThrough() {
    if (!blockerLayer) return;
    blockerLayer->setVisible(false);
    // Reads the blocker's new visibility, so it comes after setVisible. A popup that was counted
    // as visible gives up its share here while it stays in the open count.
    updateVisibleShare();
    if (blockerItem) blockerItem->setEnabled(false);
}

void ModalLayer::disableTouchesThrough() {
    if (!blockerLayer) return;
    blockerLayer->setVisible(true);
    updateVisibleShare();
    if (blockerItem) blockerItem->setEnabled(true);
}

void ModalLayer::setBlockerContentSize(const Size& size) {
    if (blockerItem) blockerItem->setContentSize(size);
}

void ModalLayer::setBlockerPosition(const Vec2& position) {
    if (blockerItem) blockerItem->setPosition(position);
}

void ModalLayer::closeOnAnyTap() {
    MenuItem* close = MenuItem::create(this, menu_selector(ModalLayer::onTapToClose));
    if (!close) return;
    close->setContentSize(Director::getInstance()->getWinSize());
    // With the anchor and the menu both at zero, the window-sized item starts at the popup's
    // origin.
    close->setAnchorPoint(Vec2::ZERO);
    Menu* menu = Menu::create(close, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu);
}

void ModalLayer::onTapToClose(Ref*) {
    removeFromParentAndCleanup(true);
}

namespace {

// Whether the node is or holds a popup that is shown (it and the nodes between visible).
bool holdsShownPopup(const Node* node) {
    // A hidden node ends the search of its whole branch, so a visible popup inside a hidden holder
    // does not count.
    if (!node->isVisible()) return false;
    if (dynamic_cast<const ModalLayer*>(node)) return true;
    for (const Node* child : node->getChildren()) {
        if (holdsShownPopup(child)) return true;
    }
    return false;
}

}  // namespace

bool ModalLayer::isShownAbove(const Node* node, int z) {
    if (!node) return false;
    for (const Node* child : node->getChildren()) {
        // The comparison is strict: for z 10, a child at 10 is passed over and one at 11 is
        // searched. Only direct children are compared by z-order; a popup deeper inside one counts
        // at any z.
        if (child->getZOrder() > z && child->isRunning() && holdsShownPopup(child)) return true;
    }
    return false;
}

void ModalLayer::popIn(Node* node) {
    if (!node) return;
    node->setScale(0.f);
    node->runAction(Sequence::create(ScaleTo::create(0.3f, 1.05f), ScaleTo::create(0.2f, 1.f), nullptr));
}

void ModalLayer::popOut(Node* node) {
    if (!node) return;
    // The node stays in the tree at scale 0; removing it is left to the caller.
    node->runAction(Sequence::create(ScaleTo::create(0.3f, 1.05f), ScaleTo::create(0.3f, 0.f), nullptr));
}

#pragma once
// The base of every popup, dialog and full-screen overlay: a transparent, window-sized colour layer
// that keeps touches from the screens below it while it is on screen, and that takes part in two
// process-wide counts, the popups open and the open popups whose blocker is visible. Every change of a
// count is announced with "MODAL_LAYER_COUNT_UPDATED" and a dictionary of both counts (engine Integers
// under "MODAL_LAYER_COUNT" and "VISIBLE_MODAL_LAYER_COUNT").
//
// Touches: while the popup is on screen, its own catch-all handler and its blocker menu, both at priority
// -259 and ahead of every ordinary menu, keep touches from everything below; a hidden popup takes none.
// The dispatcher asks the newest handler of a priority first, so a popup's own menus at -259 (they
// register when they enter, after the popup) are served before the blocker, and a popup opened later
// covers the ones below it. A popup that comes on screen while a finger is down cancels that touch, so a
// press that began on what it covers does not land there (under the popup) when the finger lifts.
//
// Counting: a popup built with init() (or one built with initWithoutPopupNotify() once it calls
// enableAndNotifyModalLayer()) counts from when it is shown, that is from when it enters a running scene,
// until it leaves the scene, once. A popup built and dropped without being shown never counts, so it
// cannot hold the count up after it is gone. Each popup takes back on exit exactly what it added, so closing
// a popup that was never counted, or one that was hidden, leaves the others' share of the counts alone; one
// added again counts again.
//
// A subclass's init calls ModalLayer::init() first and fails when it fails; an onExit override calls
// ModalLayer::onExit(). Rendering thread only.

#include "nodes/LayerColor.h"

namespace qx {
class Layer;
class MenuItem;
}  // namespace qx

extern int g_nNumOfOpenPopups;
extern int g_visibleModalLayers;

class ModalLayer : public qx::LayerColor {
public:
    static constexpr int kTouchPriority = -259;
    static constexpr const char* kCountUpdatedEvent = "MODAL_LAYER_COUNT_UPDATED";
    static constexpr const char* kOpenCountKey = "MODAL_LAYER_COUNT";
    static constexpr const char* kVisibleCountKey = "VISIBLE_MODAL_LAYER_COUNT";

    // A plain popup initialised without counting; nullptr when it cannot be initialised.
    static ModalLayer* createWithoutPopupNotify();
    // A plain popup initialised the normal way (counted while shown).
    static ModalLayer* create();

    // Whether a popup is shown on the node above that z-order, as a child of it or in a holder of its own there
    // (a scratch card's boost), it and the nodes between visible. A popup placed under it would still be served
    // the touches first (the newest popup's handlers are asked first), so the player could press nothing on the
    // popup they see on top: a popup due on the node waits for such a popup to close.
    static bool isShownAbove(const qx::Node* node, int z);

    // Counted while shown.
    bool init() override;
    bool initWithoutPopupNotify();
    // A popup initialised without counting counts from now on while it is shown: at once when it is on a
    // running scene, else when it enters one. Asking twice is refused.
    void enableAndNotifyModalLayer();
    // Brings the visible count back to at most the open count and announces both.
    void validateAndNotifyLayerCount();

    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;

    void registerWithTouchDispatcher() override;
    void unregisterTouchDispatcher();
    // Registers the catch-all handler again at another priority, still swallowing.
    void setPriority(int priority);
    // Claims every touch while the popup is on screen (it and its ancestors visible).
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

    // Builds the window-sized blocker on the layer, below the popup's own content.
    virtual void addModalBehaviorFor(qx::Layer* layer);
    void doNothing(qx::Ref* sender);
    // Switch the blocker off (touches reach the popup's own catch-all handler only) and on again. They
    // change the visible count without announcing it; the next announcement carries it.
    virtual void enableTouchesThrough();
    virtual void disableTouchesThrough();
    void setBlockerContentSize(const qx::Size& size);
    // A tap anywhere in the window closes the popup (a window-sized item in a menu at the popup's priority).
    void closeOnAnyTap();
    // What that tap does: the popup removes itself.
    virtual void onTapToClose(qx::Ref* sender);
    void setBlockerPosition(const qx::Vec2& position);

    // Whether this popup is counted as open now.
    bool isCounted() const { return _counted; }

    ~ModalLayer() override;

protected:
    ModalLayer() = default;

    // The entrance and exit of a popup's pictures: 0.3 s past full size (1.05), then 0.2 s to full size from
    // nothing, or 0.3 s down to nothing. A null node is passed over.
    static void popIn(qx::Node* node);
    static void popOut(qx::Node* node);

    qx::MenuItem* blockerItem = nullptr;
    qx::Layer* blockerLayer = nullptr;

private:
    bool initPopup();
    // Takes this popup's place in the open count (and its share of the visible count) and announces both.
    void countAsOpen();
    // This popup's share of the visible count follows whether it is counted, shown, and its blocker on.
    void updateVisibleShare();

    int _handlerPriority = kTouchPriority;
    // Counts while it is shown (init, or enableAndNotifyModalLayer); counted now.
    bool _countsWhenShown = false;
    bool _counted = false;
    bool _visibleCounted = false;
};

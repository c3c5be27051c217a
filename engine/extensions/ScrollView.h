#pragma once
// A window onto a larger container: the view (viewSize, from the scroll view's lower-left corner)
// shows the part of the container that the content offset (the container's position) brings into it.
//
// Sizes: getContentSize/setContentSize are the container's size (the scrollable content); the visible
// area is getViewSize. Offsets run from getMinContainerOffset() = view size - content size (scaled) to
// getMaxContainerOffset() = (0, 0); content smaller than the view is pinned to the top-left (offset y =
// view height - content height).
//
// setContentOffset clamps to those limits unless the view is bounceable; animated offsets move the
// container over 0.15 s. The delegate hears scrollViewDidScroll after every change of the offset (and
// each frame of an animated move).
//
// Touches: registered at priority -259 (the popups' priority) unless set, NOT swallowing, so that the
// rows' own menus, registered later, take taps first. A drag that begins inside the view moves the
// container along the enabled direction(s); without bouncing it stops at the limits, with bouncing it
// follows the finger and springs back when released. setTouchEnabled(false) ignores touches.
//
// Drawing clips the children to the view rectangle. Clipping is visual only: a menu in a row scrolled
// out of view still takes touches.

#include "nodes/Layer.h"

namespace qx {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };
    static constexpr int DEFAULT_PRIORITY = -259;
    static constexpr float BOUNCE_DURATION = 0.15f;

    static ScrollView* create();
    // Without a container an empty layer is made; a given container is added as the child.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    // ---- geometry ---------------------------------------------------------------------------------
    const Size& getViewSize() const { return _viewSize; }
    void setViewSize(const Size& size) { _viewSize = size; }
    // The container's size.
    void setContentSize(const Size& size) override;
    Node* getContainer() const { return _container; }
    // Replaces the container (the old one is removed with clean-up); the offset goes back to (0, 0).
    void setContainer(Node* container);
    Direction getDirection() const { return _direction; }
    void setDirection(Direction direction) { _direction = direction; }

    Vec2 getContentOffset() const;
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const;

    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    // Whether a node's box (in the container's space) overlaps the visible part of the content.
    bool isNodeVisible(Node* node) const;

    ScrollViewDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }

    // ---- touches ----------------------------------------------------------------------------------
    void registerWithTouchDispatcher() override;
    void onExit() override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

    void visit() override;

protected:
    ScrollView() = default;

    Vec2 clampOffset(const Vec2& offset) const;
    // Brings an overshooting container back into the limits.
    void relocateContainer(bool animated);
    void stopAnimatedScroll();
    void didScroll();

    Node* _container = nullptr;
    ScrollViewDelegate* _delegate = nullptr;
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    bool _dragging = false;
    bool _touchMoved = false;
    bool _animating = false;
    Touch* _trackedTouch = nullptr;  // identity only
    Vec2 _touchPoint;                // last touch point in this view's space
};

}  // namespace qx

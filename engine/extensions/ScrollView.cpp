/*
 * Shows a window of _viewSize onto a container node and scrolls by moving that container, whose
 * position is the content offset. Offsets run from the minimum, usually negative, up to zero.
 * Drags and direct sets move the container at once, while animated moves run an action on it and a
 * scheduled callback on the view, both ended by stopAnimatedScroll. Whatever places the container
 * stops a running animation first, and the delegate hears of moves through didScroll.
 */
#include "extensions/ScrollView.h"

#include <algorithm>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Touch.h"
#include "renderer/Renderer.h"

namespace qx {

namespace {

// The tag finds the action on the container and the key finds the callback on this view;
// stopAnimatedScroll needs both.
constexpr int kAnimatedScrollTag = 0x5C2011;
const char* const kAnimatedScrollKey = "qx.ScrollView.animatedScroll";

}  // namespace

ScrollView* ScrollView::create() {
    return create(Size(200.f, 200.f));
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new (std::nothrow) ScrollView();
    if (view && view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollView::init() {
    return initWithViewSize(Size(200.f, 200.f));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    _viewSize = viewSize;
    // Priority and swallowing are set before touches are enabled, as registerWithTouchDispatcher
    // reads them.
    setTouchPriority(DEFAULT_PRIORITY);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    if (!container) {
        Layer* layer = Layer::create();
        layer->ignoreAnchorPointForPosition(false);
        layer->setAnchorPoint(Vec2::ZERO);
        container = layer;
    }
    // The container must be in place before setContentSize, which passes the size on to it. A
    // container handed in therefore starts at the view's size, whatever size it had. One that
    // already has a parent is refused, and the view then goes on without a container.
    setContainer(container);
    setContentSize(viewSize);
    return true;
}

ScrollView::~ScrollView() {
    // The move's last step calls back into this view; it must not outlive it on a container kept elsewhere.
    stopAnimatedScroll();
}

void ScrollView::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    // This is the size of the scrolled content; the visible window stays _viewSize.
    if (_container) _container->setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) return;
    if (container->getParent()) {
        log("ScrollView::setContainer - the container already has a parent");
        return;
    }
    // Must run while _container is still the old node, since that is where the action to stop is
    // running.
    stopAnimatedScroll();
    if (_container) removeChild(_container, true);
    _container = container;
    _container->ignoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    _container->setPosition(Vec2::ZERO);
    addChild(_container);
}

Vec2 ScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Vec2::ZERO;
}

Vec2 ScrollView::getMinContainerOffset() const {
    if (!_container) return Vec2::ZERO;
    const Size& content = _container->getContentSize();
    // The offset at which the content's far edge meets the window's far edge. A 200 high view
    // gives -300 for content 500 high, -800 when that is scaled by 2, and 50 for content 150 high.
    return Vec2(_viewSize.width - content.width * _container->getScaleX(),
                _viewSize.height - content.height * _container->getScaleY());
}

Vec2 ScrollView::getMaxContainerOffset() const {
    return Vec2::ZERO;
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = getMinContainerOffset();
    Vec2 hi = getMaxContainerOffset();
    // max(lo, min(hi, v)): content smaller than the view gets the minimum, which pins it to the top.
    return Vec2(std::max(lo.x, std::min(hi.x, offset.x)), std::max(lo.y, std::min(hi.y, offset.y)));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!_container) return;
    // With bouncing on, the offset may pass the limits; at the end of a drag relocateContainer
    // brings it back.
    Vec2 target = _bounceable ? offset : clampOffset(offset);
    if (animated) {
        setContentOffsetInDuration(target, BOUNCE_DURATION);
        return;
    }
    // A move still running would overwrite the new position at its next step.
    stopAnimatedScroll();
    _container->setPosition(target);
    didScroll();
}

// Moves to the offset as given, without clamping, so callers clamp first if they need to.
void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (!_container) return;
    stopAnimatedScroll();
    auto* move = MoveTo::create(duration, offset);
    // Runs after the move has arrived: it ends the per-frame callback, then reports the final
    // position once more.
    auto* done = CallFunc::create([this]() {
        stopAnimatedScroll();
        didScroll();
    });
    Action* sequence = Sequence::create(move, done, nullptr);
    sequence->setTag(kAnimatedScrollTag);
    _container->runAction(sequence);
    _animating = true;
    // The action moves the container without telling the view, so this callback reports the
    // movement while it lasts.
    schedule([this](float) { didScroll(); }, kAnimatedScrollKey);
}

void ScrollView::stopAnimatedScroll() {
    // Makes the call harmless when no animation is running, so other methods can call it without
    // checking.
    if (!_animating) return;
    _animating = false;
    if (_container) _container->stopActionByTag(kAnimatedScrollTag);
    unschedule(kAnimatedScrollKey);
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 current = getContentOffset();
    Vec2 clamped = clampOffset(current);
    // Without a container both offsets are zero, so the method returns here and _container is not
    // used below while null.
    if (clamped == current) return;
    if (animated) {
        setContentOffsetInDuration(clamped, BOUNCE_DURATION);
        return;
    }
    stopAnimatedScroll();
    _container->setPosition(clamped);
    didScroll();
}

void ScrollView::didScroll() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!node) return false;
    Vec2 offset = getContentOffset();
    float scaleX = _container ? _container->getScaleX() : 1.f;
    float scaleY = _container ? _container->getScaleY() : 1.f;
    if (scaleX == 0.f || scaleY == 0.f) return false;
    // The window expressed in the container's space: an offset of -100 at scale 2 in a 200 wide
    // view shows x from 50 to 150. The node's bounding box is in its parent's space, so the node
    // should be a direct child of the container.
    Rect visible(-offset.x / scaleX, -offset.y / scaleY, _viewSize.width / scaleX, _viewSize.height / scaleY);
    return visible.intersectsRect(node->boundingBox());
}

void ScrollView::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), isSwallowsTouches());
}

void ScrollView::onExit() {
    // A drag cut short by leaving the scene must not leave a tracked touch behind, because
    // ccTouchBegan refuses new touches while one is set.
    _trackedTouch = nullptr;
    _dragging = false;
    _touchMoved = false;
    Layer::onExit();
}

bool ScrollView::ccTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (!touch || _trackedTouch || !isVisibleInTree() || !_container) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0.f, 0.f, _viewSize.width, _viewSize.height).containsPoint(local)) return false;
    _trackedTouch = touch;
    _touchPoint = local;
    _touchMoved = false;
    _dragging = true;
    // A finger put down catches the moving content where it is.
    stopAnimatedScroll();
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (touch != _trackedTouch || !_dragging) return;
    // Measured in the view's space, which stays still while the container moves. _touchPoint is
    // renewed on each call, so delta is the step since the last one, not since the start.
    Vec2 local = convertToNodeSpace(touch->getLocation());
    Vec2 delta = local - _touchPoint;
    _touchPoint = local;
    switch (_direction) {
        case Direction::HORIZONTAL:
            delta.y = 0.f;
            break;
        case Direction::VERTICAL:
            delta.x = 0.f;
            break;
        case Direction::NONE:
            delta = Vec2::ZERO;
            break;
        case Direction::BOTH:
            break;
    }
    // Movement only across the allowed direction does not count as a drag, so _touchMoved stays as
    // it was.
    if (delta == Vec2::ZERO) return;
    _touchMoved = true;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::ccTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (touch != _trackedTouch) return;
    _trackedTouch = nullptr;
    _dragging = false;
    // Glides back if the drag ended past the limits; within them nothing happens.
    relocateContainer(true);
}

void ScrollView::ccTouchCancelled(Touch* touch, Event* event) {
    ccTouchEnded(touch, event);
}

void ScrollView::visit() {
    Renderer* renderer = Renderer::getInstance();
    if (!isVisible() || !_clippingToBounds || !renderer->isActive()) {
        Layer::visit();
        return;
    }
    // The renderer's transform here is the parent's; the view rectangle is in this node's space.
    AffineTransform toTarget = nodeToParentTransform().concat(renderer->getTransform());
    renderer->pushScissor(toTarget.applyToRect(Rect(0.f, 0.f, _viewSize.width, _viewSize.height)));
    // Drawn between push and pop so that the scissor covers this view and its children but not the
    // nodes drawn after them.
    Layer::visit();
    renderer->popScissor();
}

}  // namespace qx

/*
 * Scrolls and zooms one container layer behind a view rectangle; the container's position is the
 * scroll offset, and nodes added to this layer end up inside the container. A drag moves the
 * container step by step and leaves its last step in scrollDistance, which on release either feeds
 * the scheduled fling or, if too small, gives way to a settling move into the limits. Those limits
 * come from the view size, the scaled content size and maxOffset. Pinching and setZoomScale()
 * change the container's scale, then shift it around lastTouchPoint, which panning writes too.
 */
#include "lobby/PanZoomScrollLayer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "gestures/PanGestureRecognizer.h"
#include "gestures/PinchGestureRecognizer.h"
#include "renderer/Renderer.h"
#include "tools/TZFuncHelper.h"

using namespace qx;

namespace {
// Squared speed (points per step) below which a release does not fling and a fling stops: 2.5 points.
constexpr float kFlingThresholdSquared = 6.25f;
// A touch counts as a drag once it moved this far horizontally from where it began.
constexpr float kDragDistance = 10.f;
// Applied to a drag step that would leave the limits: a step of 4 points becomes 22.
constexpr float kBounceAmplification = 5.5f;
}  // namespace

PanZoomScrollLayer* PanZoomScrollLayer::createWithViewSize(const Size& size) {
    auto* layer = new (std::nothrow) PanZoomScrollLayer();
    if (layer && layer->initWithViewSize(size)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool PanZoomScrollLayer::init() {
    return initWithViewSize(Director::getInstance()->getWinSize());
}

bool PanZoomScrollLayer::initWithViewSize(const Size& size) {
    if (!Layer::init()) return false;
    // Layer::init's window size went to the (not yet made) container: the layer keeps the window size.
    Node::setContentSize(Director::getInstance()->getWinSize());
    // With a zero maximum, a view 480 wide and content 1200 wide, x may run from -720 to 0.
    maxOffset = Vec2::ZERO;
    viewSize = size;
    bounces = true;
    decelerationRate = 0.95f;
    clipsToBounds = true;
    // handlePanGesture() ignores every pan until this is turned on.
    scrollEnabled = false;
    // Only 0 is treated specially, as horizontal dragging; other values move both axes.
    direction = 2;
    clipScale = 1.f;
    // Equal zoom limits hold setZoomScale() at 1 until they are widened.
    maxZoomScale = 1.f;
    minZoomScale = 1.f;
    touchMoved = false;
    // Seen with the recogniser, before the banners' menus, and never swallowed (see ccTouchBegan).
    setTouchPriority(PanGestureRecognizer::kTouchPriority);
    setSwallowsTouches(false);
    alwaysBounceHorizontal = false;
    alwaysBounceVertical = false;
    decelerating = false;
    zooming = false;
    bouncesZoom = false;

    container = Layer::create();
    if (!container) return false;
    container->setContentSize(viewSize);
    container->setPosition(Vec2::ZERO);
    addChild(container, 0, container->getTag());

    panGestureRecognizer = PanGestureRecognizer::create();
    if (!panGestureRecognizer) return false;
    // This extra reference keeps the pointer valid after onExit() takes the recogniser out of the
    // container; the destructor gives it back.
    panGestureRecognizer->retain();
    panGestureRecognizer->setTarget(this, pan_selector(PanZoomScrollLayer::handlePanGesture));
    // The frame is the container's box now: the rectangle at the origin with the view size.
    panGestureRecognizer->setFrame(Rect(Vec2::ZERO, viewSize));
    container->Node::addChild(panGestureRecognizer, 0, panGestureRecognizer->getTag());
    return true;
}

PanZoomScrollLayer::~PanZoomScrollLayer() {
    unscheduleAllSelectors();
    if (container) container->removeFromParentAndCleanup(true);
    if (panGestureRecognizer) panGestureRecognizer->release();
}

// Sets the unscaled size of the content, whereas getContentSize() returns it scaled: 1000 set at
// scale 2 reads back as 2000. Before the container exists the call does nothing.
void PanZoomScrollLayer::setContentSize(const Size& size) {
    if (container) container->setContentSize(size);
}

Size PanZoomScrollLayer::getContentSize() const {
    if (!container) return Size::ZERO;
    const Size& size = container->getContentSize();
    return Size(size.width * container->getScaleX(), size.height * container->getScaleY());
}

// The lowest offset, at which the content's far edge meets the view's far edge. It turns positive
// for content smaller than the view: 480 - 300 gives 180.
Vec2 PanZoomScrollLayer::minContainerOffset() const {
    Size scaled = getContentSize();
    return Vec2(viewSize.width - scaled.width, viewSize.height - scaled.height);
}

Vec2 PanZoomScrollLayer::getContentOffset() const {
    return container ? container->getPosition() : Vec2::ZERO;
}

// For content 300 wide in a view 480 wide with a maximum of 0, every x ends at 180, so small
// content rests against the right edge.
Vec2 PanZoomScrollLayer::clampOffset(const Vec2& offset) const {
    Vec2 minimum = minContainerOffset();
    // max(min(p, maxOffset), minimum): the minimum wins when it lies above the maximum.
    return Vec2(std::max(std::min(offset.x, maxOffset.x), minimum.x),
                std::max(std::min(offset.y, maxOffset.y), minimum.y));
}

// The upper bound is exclusive: an offset exactly at maxOffset counts as outside.
bool PanZoomScrollLayer::insideLimits(const Vec2& p) const {
    Vec2 minimum = minContainerOffset();
    return p.x >= minimum.x && p.x < maxOffset.x && p.y >= minimum.y && p.y < maxOffset.y;
}

void PanZoomScrollLayer::setContentOffset(const Vec2& offset) {
    setContentOffset(offset, false);
}

void PanZoomScrollLayer::setContentOffset(const Vec2& offset, bool animated) {
    if (!container) return;
    // The target is clamped first, so a request beyond the limits ends at the nearest one, and no
    // action is started if the container is already there.
    Vec2 target = clampOffset(offset);
    if (target == container->getPosition()) return;
    if (animated) {
        container->runAction(Sequence::create(EaseSineInOut::create(MoveTo::create(kSettleDuration, target)),
                                              TZFuncHelper::create([this] { decelerating = false; }), nullptr));
    } else {
        container->setPosition(target);
    }
}

// setContentSize() does not clamp the offset; this brings back a container that a smaller content
// has left outside the limits.
void PanZoomScrollLayer::relocateContainer(bool animated) {
    if (!container) return;
    Vec2 clamped = clampOffset(container->getPosition());
    if (clamped != container->getPosition()) setContentOffset(clamped, animated);
}

void PanZoomScrollLayer::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        Layer::addChild(child, zOrder, tag);
        return;
    }
    // The limits and the zoom shift treat the container's position as its lower left corner, which
    // needs a zero anchor. Other children are placed by that corner as well.
    child->setAnchorPoint(Vec2::ZERO);
    if (child == container || !container) {
        Layer::addChild(child, zOrder, tag);
    } else {
        container->addChild(child, zOrder, tag);
    }
}

// Clears the drag mark for the new touch and declines it, so the handlers behind still get it.
bool PanZoomScrollLayer::ccTouchBegan(Touch*, Event*) {
    if (scrollEnabled) touchMoved = false;
    return false;
}

bool PanZoomScrollLayer::isDragging() const {
    return panGestureRecognizer && panGestureRecognizer->getState() == PanGestureRecognizer::STATE_CHANGED;
}

void PanZoomScrollLayer::handlePanGesture(PanGestureRecognizer* pan) {
    if (!scrollEnabled || !pan || !container) return;
    const Vec2 location = pan->getLocation();
    const int state = pan->getState();
    if (state == PanGestureRecognizer::STATE_BEGAN) {
        touchMoved = false;
        touchBeganPoint = location;
        lastTouchPoint = location;
        // Without this reset, a release with no movement would fling with the previous drag's
        // step. It also takes the speed out of a fling that is still running.
        scrollDistance = Vec2::ZERO;
        return;
    }
    if (state == PanGestureRecognizer::STATE_CHANGED) {
        Vec2 delta = location - lastTouchPoint;
        lastTouchPoint = location;
        // Horizontal mode drops the vertical part and speeds up quick drags: a step of 10 stays
        // 10, 20 becomes 24 and 60 becomes 84.
        if (direction == 0) {
            delta.y = 0.f;
            float size = std::fabs(delta.x);
            if (size > 50.f) {
                delta.x *= 1.4f;
            } else if (size > 10.f) {
                delta.x *= 1.2f;
            }
        }
        const Vec2 newPosition = container->getPosition() + delta;
        const Vec2 minimum = minContainerOffset();
        const Size scaled = getContentSize();
        // The test uses the position the step would reach. Without bouncing the whole step is
        // dropped, not shortened: at x = -3 with a maximum of 0, a step of 5 leaves the container
        // at -3. With bouncing, the factor comes on top of the speed-up above, so 20 becomes 24
        // and then 132.
        if (newPosition.x < minimum.x || newPosition.x >= maxOffset.x) {
            bool canBounce = bounces && (scaled.width > viewSize.width || alwaysBounceHorizontal);
            delta.x = canBounce ? delta.x * kBounceAmplification : 0.f;
        }
        if (newPosition.y < minimum.y || newPosition.y >= maxOffset.y) {
            bool canBounce = bounces && (scaled.height > viewSize.height || alwaysBounceVertical);
            delta.y = canBounce ? delta.y * kBounceAmplification : 0.f;
        }
        container->setPosition(container->getPosition() + delta);
        // Holds the latest step after all factors, not a sum, so a release flings at the speed of
        // the last movement.
        scrollDistance = delta;
        // Once set, the mark stays for the rest of the touch, even if the finger returns; vertical
        // movement does not count.
        if (!touchMoved && std::fabs(location.x - touchBeganPoint.x) >= kDragDistance) touchMoved = true;
        if (std::fabs(scrollDistance.x) > 2.f)
            NotificationCenter::getInstance()->postNotification(kScrollerMovingEvent);
        return;
    }
    // States other than began and changed arrive here as the end of the pan. A last step of (2,
    // 1.5) gives 4 + 2.25 = 6.25 and just starts a fling.
    if (scrollDistance.x * scrollDistance.x + scrollDistance.y * scrollDistance.y >= kFlingThresholdSquared) {
        schedule(schedule_selector(PanZoomScrollLayer::decelerateScrolling));
    } else {
        setContentOffset(container->getPosition(), true);
    }
}

void PanZoomScrollLayer::decelerateScrolling(float dt) {
    (void)dt;
    if (!container) return;
    // A new drag takes over: the fling is unscheduled so that the two do not move the container
    // together.
    if (isDragging()) {
        decelerating = false;
        unschedule(schedule_selector(PanZoomScrollLayer::decelerateScrolling));
        return;
    }
    decelerating = true;
    // Looks one undamped step ahead, so slowing begins before the container has crossed a limit.
    const Vec2 projected = container->getPosition() + scrollDistance;
    if (direction != 0) {
        // At the default rate a speed of 20 drops to 19 inside the limits and to 9.5 outside.
        float factor = insideLimits(projected) ? decelerationRate : decelerationRate * 0.5f;
        scrollDistance = scrollDistance * factor;
        container->setPosition(container->getPosition() + scrollDistance);
        if (scrollDistance.x * scrollDistance.x + scrollDistance.y * scrollDistance.y <= kFlingThresholdSquared) {
            unschedule(schedule_selector(PanZoomScrollLayer::decelerateScrolling));
            setContentOffset(container->getPosition(), true);
        }
        return;
    }
    // Horizontal flings brake at the halved rate everywhere: 40 drops to 19, then to about 9.
    scrollDistance = scrollDistance * (decelerationRate * 0.5f);
    container->setPosition(container->getPosition() + scrollDistance);
    // Judged by the undamped step: from x = -30 at speed 40 the projection is 10, past a maximum
    // of 0, so the fling ends although the container has only reached -11.
    if (projected.x < minContainerOffset().x || projected.x >= maxOffset.x) {
        scrollDistance.x = scrollDistance.x < 0.f ? -10.f : 10.f;
        unschedule(schedule_selector(PanZoomScrollLayer::decelerateScrolling));
        setContentOffset(container->getPosition(), true);
    }
}

float PanZoomScrollLayer::getZoomScale() const {
    return container ? container->getScale() : 1.f;
}

void PanZoomScrollLayer::setZoomScale(float scale) {
    setZoomScale(scale, false);
}

void PanZoomScrollLayer::keepZoomFocus(const Size& oldSize, const Size& newSize) {
    const Size& content = container->getContentSize();
    // An empty content has no focus ratio, and dividing by its size must be avoided.
    if (content.width == 0.f || content.height == 0.f) return;
    Vec2 shift((oldSize.width - newSize.width) * (lastTouchPoint.x / content.width),
               (oldSize.height - newSize.height) * (lastTouchPoint.y / content.height));
    container->setPosition(container->getPosition() + shift);
}

void PanZoomScrollLayer::setZoomScale(float scale, bool animated) {
    if (!container) return;
    float s = std::max(std::min(scale, maxZoomScale), minZoomScale);
    // Read before the scale changes, because getContentSize() includes the current scale.
    Size oldSize = getContentSize();
    if (animated) {
        container->runAction(Sequence::create(EaseSineInOut::create(ScaleTo::create(kSettleDuration, s)),
                                              TZFuncHelper::create([this] { zooming = false; }), nullptr));
    } else {
        container->setScale(s);
    }
    const Size& content = container->getContentSize();
    // Computed from the target scale, since an animated change has not reached the container yet.
    keepZoomFocus(oldSize, Size(content.width * s, content.height * s));
    setContentOffset(container->getPosition(), true);
}

void PanZoomScrollLayer::handlePinchGesture(PinchGestureRecognizer* pinch) {
    if (!pinch || !container) return;
    if (pinch->getState() == PanGestureRecognizer::STATE_BEGAN) {
        // Gives the recogniser the container's present scale before any change is read from it.
        pinch->setPinchScale(container->getScale());
        return;
    }
    if (pinch->getState() == PanGestureRecognizer::STATE_CHANGED) {
        float s = pinch->getPinchScale();
        // With bouncesZoom a quarter of the overshoot is let through: for a maximum of 2, a pinch
        // to 3 shows 2.25, and for a minimum of 1, a pinch to 0.6 shows 0.9. Otherwise the scale
        // stops at the limit.
        if (s > maxZoomScale) {
            s = bouncesZoom ? maxZoomScale + (s - maxZoomScale) * 0.25f : maxZoomScale;
        } else if (s < minZoomScale) {
            s = bouncesZoom ? minZoomScale - (minZoomScale - s) * 0.25f : minZoomScale;
        }
        Vec2 gl = Director::getInstance()->convertToGL(pinch->getLocationInView());
        // Must come before setScale(): the conversion depends on the container's scale, and
        // keepZoomFocus() expects the focus in content units.
        lastTouchPoint = container->convertToNodeSpace(gl);
        Size oldSize = getContentSize();
        container->setScale(s);
        const Size& content = container->getContentSize();
        keepZoomFocus(oldSize, Size(content.width * s, content.height * s));
        return;
    }
    // The end of the pinch: setZoomScale() animates an overshoot back to its limit, 2.25 to 2 for
    // instance, and its callback clears this flag.
    zooming = true;
    setZoomScale(container->getScale(), true);
}

void PanZoomScrollLayer::onExit() {
    if (panGestureRecognizer && panGestureRecognizer->getParent())
        panGestureRecognizer->removeFromParentAndCleanup(true);
    Layer::onExit();
}

void PanZoomScrollLayer::visit() {
    if (!isVisible()) return;
    Renderer* renderer = Renderer::getInstance();
    // Decided once, so the pop below matches the push even if clipsToBounds changes while the
    // children are visited.
    const bool clip = clipsToBounds && renderer->isActive();
    if (clip) {
        Director* director = Director::getInstance();
        // Without a parent the layer's own position already serves as the world position.
        Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
        const float sx = director->getViewScaleX();
        const float sy = director->getViewScaleY();
        // The rectangle is built in screen pixels, as a GL scissor takes it; its size is the view times
        // clipScale (not times the screen scale), so clipScale 2 covers the view on screens up to 2x.
        const int px = static_cast<int>(world.x * sx);
        const int py = static_cast<int>(world.y * sy);
        const int pw = static_cast<int>(viewSize.width * clipScale);
        const int ph = static_cast<int>(clipScale * viewSize.height);
        if (sx > 0.f && sy > 0.f) {
            // Back from pixels to points: at a screen scale of 2, a view 480 wide gives 240 points
            // with clipScale 1 and the full 480 with clipScale 2.
            renderer->pushScissor(Rect(px / sx, py / sy, pw / sx, ph / sy));
        } else {
            renderer->pushScissor(
                Rect(static_cast<float>(px), static_cast<float>(py), static_cast<float>(pw), static_cast<float>(ph)));
        }
    }
    Layer::visit();
    if (clip) renderer->popScissor();
}

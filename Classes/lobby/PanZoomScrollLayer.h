#pragma once
// The scroll container under the lobby's machine scroller: a layer of a fixed view size that owns one
// inner layer, `container`, which holds all content and is what moves (and scales) inside the view.
//
// Input comes from a pan recogniser (qx::PanGestureRecognizer) attached to the container at creation:
// its frame is the rectangle at the origin with the view size, so a touch must begin there (in drawing
// coordinates) to drag. The recogniser does not swallow touches: banners below still see the touch, and
// read `touchMoved` to refuse a press that was really a drag (10 points horizontally from where it began).
//
// Limits: the container's position stays between minContainerOffset() = viewSize - scaled content size
// and maxOffset (per axis). When the minimum is above the maximum (content smaller than the view), the
// minimum wins.
//
// Drag: every move report moves the container by the finger's delta (only x when `direction` is 0,
// boosted 1.2x above 10 points and 1.4x above 50). At a limit the delta on that axis is dropped, or with
// `bounces` (and content larger than the view, or the alwaysBounce flag) amplified 5.5x. A step that
// moves more than 2 points horizontally posts "SCROLLER_FINISHED_MOVING" (the lobby remembers its tab's
// offset on it); a fling never posts.
//
// Release: a last step of at least 2.5 points starts a fling, stepped once a frame on the scheduler, else
// the container is settled into its limits with a 0.25 s eased move (only when it is outside them).
// In horizontal mode the fling ends only when it leaves the limits (or a new drag stops it); in both-axes
// mode also when its speed falls to 2.5 points a frame.
//
// Clipping: drawing is clipped to the view (times clipScale) with the renderer's scissor.
// Leaving the scene detaches the recogniser: no pan reaches the layer afterwards.
//
// The lobby writes several public members directly after creation (see its scroller build).

#include <cstdint>

#include "base/Types.h"
#include "nodes/Layer.h"

namespace qx {
class PanGestureRecognizer;
class PinchGestureRecognizer;
}  // namespace qx

class PanZoomScrollLayer : public qx::Layer {
public:
    static constexpr const char* kScrollerMovingEvent = "SCROLLER_FINISHED_MOVING";
    static constexpr float kSettleDuration = 0.25f;

    static PanZoomScrollLayer* createWithViewSize(const qx::Size& viewSize);
    bool init() override;
    virtual bool initWithViewSize(const qx::Size& viewSize);
    virtual void handlePanGesture(qx::PanGestureRecognizer* pan);
    // While scrolling is enabled, every touch that begins, wherever it begins, starts with touchMoved
    // cleared (the recogniser only hears touches that begin inside its frame); the touch is never claimed.
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    ~PanZoomScrollLayer() override;

    // The container's content size (the layer's own size is not touched) / the scaled content size.
    void setContentSize(const qx::Size& size) override;
    qx::Size getContentSize() const;

    void setContentOffset(const qx::Vec2& offset);
    void setContentOffset(const qx::Vec2& offset, bool animated);
    qx::Vec2 getContentOffset() const;
    qx::Vec2 minContainerOffset() const;
    qx::Vec2 maxContainerOffset() const { return maxOffset; }
    void setMaxContainerOffset(float x, float y) { maxOffset = qx::Vec2(x, y); }
    // Moves the container back into its limits when it is outside them.
    void relocateContainer(bool animated);

    // The container is added to the layer; every other child goes into the container. Anchor (0, 0).
    void addChild(qx::Node* child, int zOrder, int tag) override;
    using qx::Layer::addChild;

    void onExit() override;
    void visit() override;

    bool isDragging() const;
    float getZoomScale() const;
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void handlePinchGesture(qx::PinchGestureRecognizer* pinch);
    qx::PanGestureRecognizer* getPanGestureRecognizer() const { return panGestureRecognizer; }
    qx::PinchGestureRecognizer* getPinchGestureRecognizer() const { return pinchGestureRecognizer; }

    // The fling step, scheduled every frame after a fast release.
    void decelerateScrolling(float dt);

    qx::Layer* container = nullptr;
    qx::Size viewSize;
    qx::Vec2 maxOffset;
    qx::Vec2 touchBeganPoint;
    qx::Vec2 lastTouchPoint;
    qx::Vec2 scrollDistance;
    bool touchMoved = false;
    bool clipsToBounds = true;
    bool scrollEnabled = false;
    bool bounces = true;
    bool alwaysBounceHorizontal = false;
    bool alwaysBounceVertical = false;
    float decelerationRate = 0.95f;
    bool decelerating = false;
    int32_t direction = 2;
    float clipScale = 1.f;
    qx::PanGestureRecognizer* panGestureRecognizer = nullptr;  // retained; child of the container until exit
    qx::PinchGestureRecognizer* pinchGestureRecognizer = nullptr;
    float maxZoomScale = 1.f;
    float minZoomScale = 1.f;
    bool zooming = false;
    bool bouncesZoom = false;

protected:
    PanZoomScrollLayer() = default;

private:
    qx::Vec2 clampOffset(const qx::Vec2& offset) const;
    bool insideLimits(const qx::Vec2& position) const;
    // Moves the container by the change of its scaled size so that lastTouchPoint stays in place.
    void keepZoomFocus(const qx::Size& oldSize, const qx::Size& newSize);
};

#pragma once
// A node that draws itself and its children only inside a rectangle of the screen, through the renderer's
// scissor stack. The rectangle's origin is taken relative to the frame's world position on every frame drawn,
// so moving the frame or any of its parents moves the clip with it. Clipping can be turned off at run time,
// for instance so a child can leave the window; the flag takes effect at the next frame drawn.
//
// A frame made with a region takes the region's size as its content size and lays its own space out from its
// position (anchor at the lower left), so children placed in the frame's space line up with the clip. A frame
// made plainly starts with an empty region and the anchor in the middle.
//
// Frames inside one another intersect their rectangles: the inner one gives the outer clip back when it ends.

#include "nodes/Node.h"

class ClippedFrame : public qx::Node {
public:
    static ClippedFrame* create();
    // Autoreleased; nullptr when the node cannot be initialised or the region is empty or negative (logged).
    static ClippedFrame* createWithClippedRegion(const qx::Rect& region);
    bool init() override;
    bool initWithClippedRegion(const qx::Rect& region);

    const qx::Rect& getClippedRegion() const { return clippedRegion; }
    void setClippedRegion(const qx::Rect& region) { clippedRegion = region; }
    bool getIsClippingEnabled() const { return isClippingEnabled; }
    void setIsClippingEnabled(bool enabled) { isClippingEnabled = enabled; }
    // The rectangle the next draw clips to, in the points of the drawing target, given the transform from the
    // parent's space to those points.
    qx::Rect scissorRect(const qx::AffineTransform& parentToTarget) const;

    void visit() override;

protected:
    ClippedFrame() = default;

private:
    qx::Rect clippedRegion;
    bool isClippingEnabled = true;
};

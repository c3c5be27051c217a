#pragma once
// A frame that shows its children only inside a rectangle of its own space: the engine's clipping node with a
// clip rectangle. Its content size is the rectangle's, so a caller can lay children out against it.

#include "nodes/ClippingNode.h"

class ClippedFrame : public qx::ClippingNode {
public:
    // Autoreleased; nullptr when the node cannot be initialised or the region is empty or negative (logged).
    static ClippedFrame* createWithClippedRegion(const qx::Rect& region);
    bool initWithClippedRegion(const qx::Rect& region);

    const qx::Rect& getClippedRegion() const { return _region; }

protected:
    ClippedFrame() = default;

private:
    qx::Rect _region;
};

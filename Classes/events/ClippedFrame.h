#pragma once
// A node that draws its children only inside one rectangle of its own space (the engine's clipping node
// with an explicit rectangle); its content size is the rectangle's.

#include "base/Types.h"
#include "nodes/ClippingNode.h"

class ClippedFrame : public qx::ClippingNode {
public:
    // Nothing for an empty or negative region (logged): it would hide everything hung on it.
    static ClippedFrame* createWithClippedRegion(const qx::Rect& region);
    bool initWithClippedRegion(const qx::Rect& region);

protected:
    ClippedFrame() = default;
};

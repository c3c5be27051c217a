#pragma once
// A node with colour and opacity: the base of sprites, TTF labels, menu items and progress timers.

#include "nodes/Node.h"
#include "nodes/RGBANode.h"

namespace qx {

class NodeRGBA : public RGBANode<Node> {
public:
    static NodeRGBA* create();
    bool init() override;

protected:
    NodeRGBA() = default;
};

}  // namespace qx

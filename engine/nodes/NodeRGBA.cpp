/*
 * Builds plain coloured nodes through createWith, with Node's own init.
 */
#include "nodes/NodeRGBA.h"

namespace qx {

NodeRGBA* NodeRGBA::create() {
    auto* node = new (std::nothrow) NodeRGBA();
    return createWith(node);
}

bool NodeRGBA::init() {
    return Node::init();
}

}  // namespace qx

#include "nodes/NodeRGBA.h"

namespace qx {

NodeRGBA* NodeRGBA::create() {
    auto* node = new (std::nothrow) NodeRGBA();
    return createWith(node);
}

bool NodeRGBA::init() {
    return Node::init();
}

void NodeRGBA::setOpacity(GLubyte opacity) {
    _rgba.setRealOpacity(opacity, cascadedParentOpacity(this));
    if (_rgba.cascadeOpacity) cascadeOpacityToChildren(this, _rgba.displayedOpacity);
}

void NodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
    _rgba.setRealOpacity(_rgba.realOpacity, parentOpacity);
    if (_rgba.cascadeOpacity) cascadeOpacityToChildren(this, _rgba.displayedOpacity);
}

void NodeRGBA::setColor(const Color3B& color) {
    _rgba.setRealColor(color, cascadedParentColor(this));
    if (_rgba.cascadeColor) cascadeColorToChildren(this, _rgba.displayedColor);
}

void NodeRGBA::updateDisplayedColor(const Color3B& parentColor) {
    _rgba.setRealColor(_rgba.realColor, parentColor);
    if (_rgba.cascadeColor) cascadeColorToChildren(this, _rgba.displayedColor);
}

}  // namespace qx

/*
 * Holds the arithmetic and the tree walk behind cascading colour and opacity. A node pulls its
 * parent's value through the cascadedParent functions and pushes its own through the cascade
 * functions. Each child's update may push further, so the walk recurses.
 */
#include "nodes/RGBAProtocol.h"

#include "nodes/Node.h"

namespace qx {

void RGBAState::setRealOpacity(GLubyte opacity, GLubyte parentDisplayed) {
    realOpacity = opacity;
    // The product is computed as int, so it cannot overflow a byte: 128 under a parent at 128
    // gives 16384 / 255, cut to 64.
    displayedOpacity = static_cast<GLubyte>(realOpacity * parentDisplayed / 255);
}

void RGBAState::setRealColor(const Color3B& color, const Color3B& parentDisplayed) {
    realColor = color;
    displayedColor = Color3B(static_cast<GLubyte>(color.r * parentDisplayed.r / 255),
                             static_cast<GLubyte>(color.g * parentDisplayed.g / 255),
                             static_cast<GLubyte>(color.b * parentDisplayed.b / 255));
}

GLubyte cascadedParentOpacity(const Node* node) {
    // A parent outside the protocol casts to null and counts as full, so it interrupts the
    // cascade.
    auto* parent = node ? dynamic_cast<const RGBAProtocol*>(node->getParent()) : nullptr;
    return (parent && parent->isCascadeOpacityEnabled()) ? parent->getDisplayedOpacity() : 255;
}

Color3B cascadedParentColor(const Node* node) {
    auto* parent = node ? dynamic_cast<const RGBAProtocol*>(node->getParent()) : nullptr;
    return (parent && parent->isCascadeColorEnabled()) ? parent->getDisplayedColor() : Color3B::WHITE;
}

void cascadeOpacityToChildren(Node* node, GLubyte displayed) {
    for (Node* child : node->getChildren()) {
        if (auto* rgba = dynamic_cast<RGBAProtocol*>(child)) rgba->updateDisplayedOpacity(displayed);
    }
}

void cascadeColorToChildren(Node* node, const Color3B& displayed) {
    for (Node* child : node->getChildren()) {
        if (auto* rgba = dynamic_cast<RGBAProtocol*>(child)) rgba->updateDisplayedColor(displayed);
    }
}

}  // namespace qx

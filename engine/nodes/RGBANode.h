/*
 * Keeps a real and a displayed value for colour and opacity and recomputes the displayed one
 * whenever either input changes. A setter asks the parent for its cascaded value, while the
 * updateDisplayed methods receive it from the caller. Both then push the result to the children if
 * this node cascades, so a change travels down until it meets a node that does not.
 */
#pragma once
// The colour protocol's one implementation, mixed into any node class: real and displayed colour and
// opacity, with cascading to protocol children when the node turns it on for itself.

#include "nodes/RGBAProtocol.h"

namespace qx {

// Base has to be Node or derive from it, since the cascade helpers take this as a Node pointer.
template <class Base>
class RGBANode : public Base, public RGBAProtocol {
public:
    void setColor(const Color3B& color) override {
        _rgba.setRealColor(color, cascadedParentColor(this));
        if (_rgba.cascadeColor) cascadeColorToChildren(this, _rgba.displayedColor);
    }
    const Color3B& getColor() const override { return _rgba.realColor; }
    const Color3B& getDisplayedColor() const override { return _rgba.displayedColor; }
    void setOpacity(GLubyte opacity) override {
        _rgba.setRealOpacity(opacity, cascadedParentOpacity(this));
        if (_rgba.cascadeOpacity) cascadeOpacityToChildren(this, _rgba.displayedOpacity);
    }
    GLubyte getOpacity() const override { return _rgba.realOpacity; }
    GLubyte getDisplayedOpacity() const override { return _rgba.displayedOpacity; }

    void setCascadeColorEnabled(bool enabled) override { _rgba.cascadeColor = enabled; }
    bool isCascadeColorEnabled() const override { return _rgba.cascadeColor; }
    void setCascadeOpacityEnabled(bool enabled) override { _rgba.cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const override { return _rgba.cascadeOpacity; }

    void updateDisplayedColor(const Color3B& parentColor) override {
        // Feeds the unchanged real colour back in, so repeated updates never compound the tint.
        _rgba.setRealColor(_rgba.realColor, parentColor);
        if (_rgba.cascadeColor) cascadeColorToChildren(this, _rgba.displayedColor);
    }
    void updateDisplayedOpacity(GLubyte parentOpacity) override {
        _rgba.setRealOpacity(_rgba.realOpacity, parentOpacity);
        if (_rgba.cascadeOpacity) cascadeOpacityToChildren(this, _rgba.displayedOpacity);
    }

protected:
    RGBANode() = default;
    RGBAState _rgba;
};

}  // namespace qx

#pragma once
// A node with colour and opacity: the base of sprites, TTF labels, menu items and progress timers.

#include "nodes/Node.h"
#include "nodes/RGBAProtocol.h"

namespace qx {

class NodeRGBA : public Node, public RGBAProtocol {
public:
    static NodeRGBA* create();
    bool init() override;

    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override { return _rgba.realColor; }
    const Color3B& getDisplayedColor() const override { return _rgba.displayedColor; }
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() const override { return _rgba.realOpacity; }
    GLubyte getDisplayedOpacity() const override { return _rgba.displayedOpacity; }

    void setCascadeColorEnabled(bool enabled) override { _rgba.cascadeColor = enabled; }
    bool isCascadeColorEnabled() const override { return _rgba.cascadeColor; }
    void setCascadeOpacityEnabled(bool enabled) override { _rgba.cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const override { return _rgba.cascadeOpacity; }

    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

protected:
    NodeRGBA() = default;
    RGBAState _rgba;
};

}  // namespace qx

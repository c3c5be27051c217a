#pragma once
// Colour and opacity of nodes that have them. Opacity and colour do not cascade to children unless a
// node turns cascading on for itself; visibility always cascades (see Node).

#include "base/Types.h"

namespace qx {

class RGBAProtocol {
public:
    virtual ~RGBAProtocol() = default;

    virtual void setColor(const Color3B& color) = 0;
    virtual const Color3B& getColor() const = 0;
    virtual const Color3B& getDisplayedColor() const = 0;
    virtual void setOpacity(GLubyte opacity) = 0;
    virtual GLubyte getOpacity() const = 0;
    virtual GLubyte getDisplayedOpacity() const = 0;

    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual bool isCascadeColorEnabled() const = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;

    // Called by a cascading parent with its displayed value.
    virtual void updateDisplayedColor(const Color3B& parentColor) = 0;
    virtual void updateDisplayedOpacity(GLubyte parentOpacity) = 0;

    virtual void setOpacityModifyRGB(bool value) { (void)value; }
    virtual bool isOpacityModifyRGB() const { return false; }
};

// Shared state and the cascade rule, for the node classes that implement the protocol.
class RGBAState {
public:
    void setRealOpacity(GLubyte opacity, GLubyte parentDisplayed);
    void setRealColor(const Color3B& color, const Color3B& parentDisplayed);

    GLubyte realOpacity = 255;
    GLubyte displayedOpacity = 255;
    Color3B realColor = Color3B::WHITE;
    Color3B displayedColor = Color3B::WHITE;
    bool cascadeOpacity = false;
    bool cascadeColor = false;
};

class Node;
// Parent's displayed values when the parent cascades, else full.
GLubyte cascadedParentOpacity(const Node* node);
Color3B cascadedParentColor(const Node* node);
// Pushes a node's displayed values into its protocol children (used by cascading nodes).
void cascadeOpacityToChildren(Node* node, GLubyte displayed);
void cascadeColorToChildren(Node* node, const Color3B& displayed);

}  // namespace qx

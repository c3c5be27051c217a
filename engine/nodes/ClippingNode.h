#pragma once
// A node whose children are drawn only inside a clip rectangle: the stencil node's bounding box (the
// stencil is positioned as if it were a child, and is never drawn), or an explicit rectangle in this
// node's space. The rectangle goes through the renderer's scissor stack, so it intersects any clip
// already in force; under rotation the clip is the axis-aligned box of the rotated rectangle.
// Without a stencil or rectangle the children are not clipped. Inverted clipping is not supported:
// an inverted node draws its children unclipped. The alpha threshold is kept for callers.

#include "nodes/Node.h"

namespace qx {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return _stencil; }
    // Retained. The stencil enters and exits with this node, so its actions run.
    void setStencil(Node* stencil);
    // An explicit clip rectangle in this node's space; it wins over the stencil.
    void setClippingRect(const Rect& rect);
    void clearClippingRect() { _hasClippingRect = false; }
    bool hasClippingRect() const { return _hasClippingRect; }
    // The clip in this node's space; false when nothing clips.
    bool getClipRect(Rect& rect) const;

    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit() override;

protected:
    ClippingNode() = default;

private:
    Node* _stencil = nullptr;
    Rect _clippingRect;
    bool _hasClippingRect = false;
    float _alphaThreshold = 1.f;
    bool _inverted = false;
};

}  // namespace qx

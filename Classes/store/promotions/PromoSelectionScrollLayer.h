#pragma once
// The strip in which the promo carousel's pages slide: its children are drawn only inside the view, a
// rectangle of the view size whose lower-left corner is the view position (in this node's space), under the
// renderer's scissor. A hidden strip draws nothing.

#include "nodes/Node.h"

class PromoSelectionScrollLayer : public qx::Node {
public:
    static PromoSelectionScrollLayer* create();

    void setViewSize(const qx::Size& size) { _viewSize = size; }
    const qx::Size& getViewSize() const { return _viewSize; }
    void setViewPosition(const qx::Vec2& position) { _viewPosition = position; }
    const qx::Vec2& getViewPosition() const { return _viewPosition; }
    // The view in world points.
    virtual qx::Rect getClipRect() const;

    void visit() override;

protected:
    PromoSelectionScrollLayer() = default;

private:
    qx::Size _viewSize;
    qx::Vec2 _viewPosition;
};

#pragma once
// The clip strip of the lobby's promo carousel: its children (the pages) are drawn only inside a scissor at
// the view position, in world coordinates, 0.69 of the view width wide and the view height high.

#include "nodes/Node.h"

class MainLobbyPromoSelectionScrollLayer : public qx::Node {
public:
    static constexpr float kClipWidthFactor = 0.69f;

    static MainLobbyPromoSelectionScrollLayer* create();
    bool init() override;

    void setViewSize(const qx::Size& size) { _viewSize = size; }
    const qx::Size& getViewSize() const { return _viewSize; }
    // In this layer's space.
    void setViewPosition(const qx::Vec2& position) { _viewPosition = position; }
    const qx::Vec2& getViewPosition() const { return _viewPosition; }
    // The clip in world points.
    qx::Rect getClipRect() const;

    void visit() override;

protected:
    MainLobbyPromoSelectionScrollLayer() = default;

private:
    qx::Size _viewSize;
    qx::Vec2 _viewPosition;
};

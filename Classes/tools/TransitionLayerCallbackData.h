#pragma once
// Holds a transition layer until a call step of an action sequence takes it away: removeTransition gives
// up the hold and removes the layer from its parent with cleanup. A layer that is gone already (removed
// with its screen) is left alone.

#include "base/Ref.h"

namespace qx {
class Node;
}  // namespace qx

class TransitionLayerCallbackData : public qx::Ref {
public:
    // Autoreleased; retains the layer.
    static TransitionLayerCallbackData* create(qx::Node* layer);
    ~TransitionLayerCallbackData() override;

    void removeTransition();

    qx::Node* getLayer() const { return _layer; }

private:
    explicit TransitionLayerCallbackData(qx::Node* layer);

    qx::Node* _layer = nullptr;
};

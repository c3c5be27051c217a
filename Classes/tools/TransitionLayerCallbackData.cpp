#include "tools/TransitionLayerCallbackData.h"

#include <new>

#include "nodes/Node.h"

using namespace qx;

TransitionLayerCallbackData* TransitionLayerCallbackData::create(Node* layer) {
    auto* data = new (std::nothrow) TransitionLayerCallbackData(layer);
    if (data) data->autorelease();
    return data;
}

TransitionLayerCallbackData::TransitionLayerCallbackData(Node* layer) : _layer(layer) {
    QX_SAFE_RETAIN(_layer);
}

TransitionLayerCallbackData::~TransitionLayerCallbackData() {
    QX_SAFE_RELEASE(_layer);
}

void TransitionLayerCallbackData::removeTransition() {
    if (!_layer) return;
    // The layer may run the very action that calls this: keep it until the removal is done.
    RefPtr<Node> layer(_layer);
    _layer->release();
    _layer = nullptr;
    if (layer->getParent()) layer->removeFromParentAndCleanup(true);
}

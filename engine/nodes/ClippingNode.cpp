/*
 * Limits the drawing of a subtree to a rectangle by pushing a scissor around Node::visit. The
 * stencil is retained but is not a child, so the enter, exit and clean-up calls are passed on to
 * it by hand. Its box is read again on each clipped visit, so a moving stencil moves the clip.
 */
#include "nodes/ClippingNode.h"

#include "base/Log.h"
#include "renderer/Renderer.h"

namespace qx {

ClippingNode* ClippingNode::create() {
    return createWith(new (std::nothrow) ClippingNode());
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    QX_SAFE_RELEASE(_stencil);
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // The new stencil is retained before the old one is released, in case the old one held the
    // last reference to it.
    QX_SAFE_RETAIN(stencil);
    if (_stencil) {
        if (_stencil->isRunning()) _stencil->onExit();
        _stencil->release();
    }
    _stencil = stencil;
    // A stencil set on a running node has missed the node's enter calls, so it is given them here.
    if (_stencil && _running) {
        _stencil->onEnter();
        if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setClippingRect(const Rect& rect) {
    _clippingRect = rect;
    // A flag marks the rectangle as set, so even an empty one takes precedence over the stencil.
    _hasClippingRect = true;
}

bool ClippingNode::getClipRect(Rect& rect) const {
    if (_hasClippingRect) {
        rect = _clippingRect;
        return true;
    }
    if (_stencil) {
        rect = _stencil->boundingBox();
        return true;
    }
    return false;
}

void ClippingNode::setInverted(bool inverted) {
    if (inverted && !_inverted)
        log("ClippingNode::setInverted - inverted clipping is not supported; children are not clipped");
    _inverted = inverted;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit() {
    if (!isVisible()) return;
    Renderer* renderer = Renderer::getInstance();
    Rect clip;
    if (!renderer->isActive() || _inverted || !getClipRect(clip)) {
        Node::visit();
        return;
    }
    // The clip is this node's rectangle as the children will be drawn: in target points.
    const AffineTransform toTarget = nodeToParentTransform().concat(renderer->getTransform());
    // Node::visit has not run yet, so the renderer's transform is still the parent's and this
    // node's own must be put in front. With an identity parent and the node at (100, 50), a clip
    // of 40 x 30 at the origin lands at (100, 50). The push must be matched by the pop below.
    renderer->pushScissor(toTarget.applyToRect(clip));
    Node::visit();
    renderer->popScissor();
}

}  // namespace qx

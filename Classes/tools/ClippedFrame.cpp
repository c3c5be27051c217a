#include "tools/ClippedFrame.h"

#include <new>

#include "data/SmartLogger.h"
#include "renderer/Renderer.h"

using namespace qx;

ClippedFrame* ClippedFrame::create() {
    return createWith(new (std::nothrow) ClippedFrame());
}

ClippedFrame* ClippedFrame::createWithClippedRegion(const Rect& region) {
    auto* frame = new (std::nothrow) ClippedFrame();
    if (frame && frame->initWithClippedRegion(region)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

bool ClippedFrame::init() {
    if (!Node::init()) return false;
    clippedRegion = Rect(getPositionX(), getPositionY(), getContentSize().width, getContentSize().height);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    isClippingEnabled = true;
    return true;
}

bool ClippedFrame::initWithClippedRegion(const Rect& region) {
    // An empty region would hide every child for good.
    if (!(region.size.width > 0.f) || !(region.size.height > 0.f)) {
        SmartLogger::log("ClippedFrame::initWithClippedRegion - empty region %.1f x %.1f", region.size.width,
                         region.size.height);
        return false;
    }
    if (!init()) return false;
    clippedRegion = region;
    // The frame's own space starts at its position, where the region is measured from.
    setAnchorPoint(Vec2(0.f, 0.f));
    setContentSize(region.size);
    return true;
}

Rect ClippedFrame::scissorRect(const AffineTransform& parentToTarget) const {
    const Vec2 world = parentToTarget.apply(getPosition());
    return Rect(world.x + clippedRegion.origin.x, world.y + clippedRegion.origin.y, clippedRegion.size.width,
                clippedRegion.size.height);
}

void ClippedFrame::visit() {
    if (!isVisible()) return;
    Renderer* renderer = Renderer::getInstance();
    if (!isClippingEnabled || !renderer->isActive()) {
        Node::visit();
        return;
    }
    // The renderer's current transform is the parent's space in target points: the world when drawing the
    // screen.
    renderer->pushScissor(scissorRect(renderer->getTransform()));
    Node::visit();
    renderer->popScissor();
}

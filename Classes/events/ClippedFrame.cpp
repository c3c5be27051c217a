/*
 * Builds an autoreleased clipping node whose content size matches its clipping region, and yields
 * null for a region without area.
 */
#include "events/ClippedFrame.h"

#include <new>

#include "net/SmartLogger.h"

using namespace qx;

ClippedFrame* ClippedFrame::createWithClippedRegion(const Rect& region) {
    auto* frame = new (std::nothrow) ClippedFrame();
    if (frame && frame->initWithClippedRegion(region)) {
        frame->autorelease();
        return frame;
    }
    // Also reached with null after a failed allocation, where delete does nothing.
    delete frame;
    return nullptr;
}

bool ClippedFrame::initWithClippedRegion(const Rect& region) {
    // Negated comparisons refuse a NaN width or height too.
    if (!(region.size.width > 0.f) || !(region.size.height > 0.f)) {
        SmartLogger::log("ClippedFrame::initWithClippedRegion - empty region %.1f x %.1f", region.size.width,
                         region.size.height);
        return false;
    }
    if (!ClippingNode::init()) return false;
    _region = region;
    setClippingRect(region);
    setContentSize(region.size);
    return true;
}

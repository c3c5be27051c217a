#include "store/inbox/InboxLayer.h"

#include <new>

// The window's panel and rows are still to come: for now it is an empty layer that knows whether it shows.

InboxLayer* InboxLayer::create() {
    return qx::createWith(new (std::nothrow) InboxLayer());
}

bool InboxLayer::init() {
    return qx::Layer::init();
}

InboxLayer::~InboxLayer() = default;

void InboxLayer::notifyLayerCreated(float) {}
void InboxLayer::initLoad() {}
void InboxLayer::updateMessagesList(const std::vector<InboxMessageData*>&) {}
void InboxLayer::loadMainScroller() {}
void InboxLayer::cleanScroller() {}
void InboxLayer::onCloseBtnPressed(qx::Ref*) {
    close();
}
void InboxLayer::close() {
    inboxOpened = false;
}
void InboxLayer::onVisibleStateChange(bool visible) {
    inboxOpened = visible;
}
void InboxLayer::setInboxButtonsEnabled(bool) {}
void InboxLayer::setInboxMessagesButtonClosed(bool) {}
void InboxLayer::setButtonCloseEnabled(bool) {}

#include "store/inbox/InboxMessageLayer.h"

#include <new>

// The row's layout, mark-up and download bar are still to come: for now an empty layer that holds its record.

InboxMessageLayer* InboxMessageLayer::createWithMassageData(InboxMessageData* record) {
    auto* row = new (std::nothrow) InboxMessageLayer();
    if (row && row->initWithMessageData(record)) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

bool InboxMessageLayer::initWithMessageData(InboxMessageData* record) {
    if (!record || !qx::Layer::init()) return false;
    messageData = record;
    return true;
}

InboxMessageLayer::~InboxMessageLayer() = default;

void InboxMessageLayer::initLoad() {}
void InboxMessageLayer::onMessagePressed(qx::Ref*) {}
void InboxMessageLayer::onClosePressed(qx::Ref*) {}
void InboxMessageLayer::setMessageButtonEnable(bool) {}
void InboxMessageLayer::setCloseButtonEnable(bool) {}
void InboxMessageLayer::setCouponSprite(const std::string&) {}
void InboxMessageLayer::loadDownloadProgressBars() {}
void InboxMessageLayer::setProgressBarPercentage(int) {}
void InboxMessageLayer::downloadProgressChanged(qx::Ref*) {}
void InboxMessageLayer::themeDownloadFinished(qx::Ref*) {}
void InboxMessageLayer::onTimer(float) {}
void InboxMessageLayer::setRemainingLabel() {}
void InboxMessageLayer::setRemaining(long long seconds) {
    remaining = seconds;
}
void InboxMessageLayer::showLoadingBar() {}
void InboxMessageLayer::removeLoadingBar() {}
void InboxMessageLayer::setIsDownloading(bool) {}
bool InboxMessageLayer::isDownloading() const {
    return false;
}
qx::Node* InboxMessageLayer::getTextNodeFromInboxText(const std::string&) {
    return nullptr;
}
InboxMessageLayer::TextLines InboxMessageLayer::parseMessageStringFromServer(const std::string&) {
    return TextLines(3);
}

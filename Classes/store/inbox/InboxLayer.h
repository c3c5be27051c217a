#pragma once
// The inbox window: a panel over the lobby with a scrolling list of message rows (InboxMessageLayer), an
// indication while there is no message, and a close button. The inbox manager creates it once, keeps it and
// adds it to the lobby each time the player opens the inbox (the lobby's inbox button); closing removes it
// from the lobby without cleanup, so its actions and schedules survive for the next opening. Its pictures and
// fonts come from the downloadable feature package "inbox".
//
// Playing it: tap a row's action button (InboxMessageLayer::kActionButtonTag) to claim a message, its delete
// button (InboxMessageLayer::kDeleteButtonTag) to delete it, and the window's close button (kCloseButtonTag)
// to go back to the lobby.

#include <string>
#include <vector>

#include "nodes/Layer.h"

namespace qx {
class Menu;
class MenuItem;
class ScrollView;
class Sprite;
}  // namespace qx
class InboxMessageData;
class InboxMessageLayer;

class InboxLayer : public qx::Layer {
public:
    static constexpr int kCloseButtonTag = 8911;

    static InboxLayer* create();
    // The pictures the window and its rows show (and their fonts' pages), for the window to be made once
    // they are decoded.
    static std::vector<std::string> pictures();
    bool init() override;
    ~InboxLayer() override;

    // Posts "INBOX_LAYER_OPENED" with the window, the frame after creation.
    void notifyLayerCreated(float dt = 0.f);
    void initLoad();
    // Rebuilds the rows from the records, in their order.
    void updateMessagesList(const std::vector<InboxMessageData*>& records);
    void loadMainScroller();
    void cleanScroller();
    void onCloseBtnPressed(qx::Ref* sender);
    void close();
    // Removed with cleanup (the lobby's scene replaced while open): closed, its rows given back.
    void cleanup() override;
    void onVisibleStateChange(bool visible);
    void setInboxButtonsEnabled(bool enabled);
    void setInboxMessagesButtonClosed(bool enabled);
    void setButtonCloseEnabled(bool enabled);
    bool isInboxOpened() const { return inboxOpened; }

    const std::vector<InboxMessageLayer*>& getMessageLayers() const { return messageLayers; }
    qx::MenuItem* getCloseButton() const { return closeButton; }
    qx::Sprite* getEmptyIndication() const { return emptyIndication; }
    qx::ScrollView* getScroller() const { return scroller; }

protected:
    InboxLayer() = default;

private:
    // Gives back every row and removes the scroll view.
    void releaseRows();

    qx::Sprite* background = nullptr;
    qx::Sprite* upperBackground = nullptr;
    qx::Sprite* bottomBackground = nullptr;
    qx::Sprite* emptyIndication = nullptr;
    qx::MenuItem* closeButton = nullptr;
    bool inboxOpened = false;
    std::vector<InboxMessageLayer*> messageLayers;
    qx::ScrollView* scroller = nullptr;
};

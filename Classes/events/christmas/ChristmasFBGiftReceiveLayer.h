#pragma once
// The Christmas home's popup of the gifts friends sent through the social network: it lists the pending
// gifts (the sender's picture and name, and the ornament a gift carries) and collects them in two steps.
//
// Collecting the decorations: every gift's ornament goes to the player's ornaments, the Christmas gift count
// grows by the number of gifts, and the gifts leave the store of pending gifts ("facebook_gifts") in the
// same store commit that credits their coins (a gift's negative coins count 0), so a stopped app can
// neither lose the coins of gifts gone from the store nor pay gifts that are still in it. The rows then go
// one every 0.5 s; after the last one the coin step shows the total (already in the balance) and reports
// "CHRISMTAS_COLLECT_GIFT"; the collect-all button counts the balance up over 3 s and closes the popup.
//
// The list has two columns: gift i sits at (column width x (i mod 2), top offset - row height x (i div 2))
// in the list's content. Closing calls the remove callback once, clears it and removes the popup. Pictures,
// particles and sounds are the current machine's. Rendering thread only.

#include <cstdint>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class Array;
class LabelBMFont;
class Menu;
class MenuItem;
class ScrollView;
class Sprite;
class String;
}  // namespace qx

class ChristmasFBGiftReceiveLayer : public ModalLayer {
public:
    static constexpr const char* kAvatarEvent = "FB_GIFT_RECEIVE_TAG";
    static constexpr const char* kCollectEvent = "CHRISMTAS_COLLECT_GIFT";
    static constexpr const char* kPickupSound = "christmas_fb_gift_pickup.mp3";
    static constexpr const char* kCollectParticles = "christmas_item_collect";
    static constexpr const char* kPictureTag = "LOAD_SPRITE_FROM_URL";
    static constexpr int kItemTag = 10;
    static constexpr float kRowHeight = 150.f;
    static constexpr float kColumnWidth = 380.f;
    static constexpr float kRowSeconds = 0.5f;
    static constexpr float kRowLeavesSeconds = 0.25f;
    static constexpr float kBalanceSeconds = 3.f;
    static constexpr unsigned int kBalanceOptions = 511;
    static constexpr int kBalanceZOrder = 19;

    static ChristmasFBGiftReceiveLayer* create();
    bool init() override;
    ~ChristmasFBGiftReceiveLayer() override;

    // Keeps the gifts (FacebookGift, retained) and builds the list.
    void showFacebookGifts(qx::Array* gifts);
    void registerRemoveCallback(qx::Node* target, qx::SEL_CallFunc selector);
    // The collect-decorations button, once.
    void onCollect(qx::Ref* sender = nullptr);
    // Removes the first row, or moves on to the coin step when no row is left.
    void removeGiftDisplay();
    void switchToCollectCoins();
    // The collect-all button: the balance counts up, then the popup closes.
    void onCollectCoins(qx::Ref* sender = nullptr);
    void close();
    void removeNode(qx::Node* node, void* data);
    void setAvatarTexture(qx::Ref* object);
    qx::Vec2 getGiftPosition(int index, float topY) const;
    void addToBalanceAndSave(double amount);

    // The coins a set of gifts pays: each gift's coins, none below 0, summed in 64 bits.
    static int64_t coinsOf(qx::Array* gifts);

    qx::Sprite* getWindow() const { return window; }
    qx::Sprite* getCoinsPanel() const { return coinsPanel; }
    qx::ScrollView* getListView() const { return listView; }
    qx::MenuItem* getCollectAllButton() const { return collectAllButton; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    qx::Array* getGifts() const { return gifts; }
    qx::Array* getRows() const { return rows; }
    qx::LabelBMFont* getTotalLabel() const { return totalLabel; }
    float getListTopOffset() const { return listTopOffset; }
    bool isCollecting() const { return collecting; }
    bool isCoinsCredited() const { return coinsCredited; }
    int64_t getCoinTotal() const { return coinTotal; }

protected:
    ChristmasFBGiftReceiveLayer();

private:
    // The shown gifts leave the store and their coins enter the balance, in one commit.
    bool creditAndRemoveGifts(int64_t total);
    void callRemoveCallback();

    qx::Sprite* window = nullptr;
    qx::Sprite* coinsPanel = nullptr;
    qx::Sprite* avatar = nullptr;
    qx::ScrollView* listView = nullptr;
    qx::MenuItem* collectAllButton = nullptr;
    qx::MenuItem* collectButton = nullptr;
    qx::Menu* menu = nullptr;
    float listTopOffset = 0.f;
    bool collecting = false;
    float rowHeight = kRowHeight;
    float columnWidth = kColumnWidth;
    int64_t coinTotal = 0;
    qx::Array* gifts = nullptr;
    qx::Array* rows = nullptr;
    qx::Node* removeTarget = nullptr;
    qx::SEL_CallFunc removeSelector = nullptr;
    qx::LabelBMFont* totalLabel = nullptr;
    bool coinsCredited = false;
    bool coinStep = false;
    bool closed = false;
};

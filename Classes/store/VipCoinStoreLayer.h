#pragma once
// The coin store of a player whose VIP lounge is unlocked: the first five packs of the catalogue's VIP list,
// sold under the sale type "VIP_COIN_STORE" for the pack's coins and extra coins. It works as the coin store
// does, in its own art, and posts no "STORE_CLOSED".
//
// Playing it: a tap on a row (a plain menu item, tags 0 to 4 from the top) selects its pack; the buy button
// (tag kBuyTag) starts the purchase in the Java half, whose answer ("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT")
// brings the balance tool in the next frame; the exit button (tag kExitTag) closes the store; the gem tab
// (tag kGemTabTag) closes it towards the VIP gem store, or says "Not Connected" while the VIP catalogue has
// not come or the device is offline.
//
// Instance() is the store loaded now, from its load until it closes or goes away; it never builds one. A
// purchase reports the source the store recorded with its offer when it started the purchase.

#include <string>
#include <vector>

#include "store/SimpleCoinStoreLayer.h"

class VipCoinStoreLayer : public SimpleCoinStoreLayer {
public:
    static constexpr const char* kVipSaleType = "VIP_COIN_STORE";
    static constexpr int kBuyTag = 7301;
    static constexpr int kExitTag = 7302;
    static constexpr int kGemTabTag = 7303;

    static VipCoinStoreLayer* createWithResponder(qx::Ref* responder, qx::SEL_CallFuncO closed,
                                                  qx::SEL_CallFuncO gemStore);
    ~VipCoinStoreLayer() override;

    // The VIP coin store loaded now, else nullptr.
    static VipCoinStoreLayer* Instance();

    void onPurchaseSuccessful(qx::Ref* object) override;
    void onPurchaseCancelled(qx::Ref* object) override;
    void loadBackgroundFromSavedImage() override;
    void initLoad() override;
    void buyAfterDelay(float dt) override;
    void onGem(qx::Ref* sender = nullptr) override;
    void close() override;
    void loadLabels() override;
    // The pictures the VIP coin store shows (and its rows' fonts' pages), decoded on the workers before it
    // opens, and by the VIP gem store's tab ahead of it.
    static std::vector<std::string> pictures();
    // Its tab opens the VIP gem store: that store's pictures are decoded ahead.
    std::vector<std::string> tabStorePictures() const override;
    std::string getConsumableIdByIndex(int index) override;
    void onBuy(qx::Ref* sender) override;
    void onCoinPack(qx::Ref* rowItem) override;

    // Appends the pieces of the text between separators, the last one after the last separator (empty when
    // the text ends with one); an empty text is one empty piece.
    static void split(std::vector<std::string>& parts, const std::string& text, char separator);

protected:
    VipCoinStoreLayer() = default;

    const Look& look() const override;
    static const Look& vipLook();
    qx::Array* packList() const override;
    std::string defaultPackId() const override;
    bool announcesClose() const override { return false; }
    void askClosePlacement() override;

private:
    static VipCoinStoreLayer* s_loaded;
};

#pragma once
// The VIP lounge's money buttons: the coin, gem and black-diamond buy buttons with their highlight, the
// store button, the VIP coin, gem and black-diamond stores they open, and the hourly collect's payout with
// its coin shower. The lounge builds the buttons and hands this block the nodes and its busy flag's three
// steps; each button's handler is a member here (the lounge's buttons target the block, or the lounge
// forwards to it), and the hourly collect's callback is onCollect.
//
// Playing it (the host's scripted player too): the coins buy button or its touch area opens the VIP coin
// store, the gems one the VIP gem store, the black-diamond one the black-diamond store, the store button
// the coin store (the stores' own buttons: VipCoinStoreLayer, VipGemStoreLayer, BlackDiamondStoreLayer). The
// hourly collect button (ComponentHourlyCollect) pays the collect.
//
// One thing at a time: every opening is ignored while the lounge is busy and makes it busy (its grid's
// touches off) until the store closes or fails. The coin and gem stores share one darkening overlay (z 16,
// the store at 17), kept while the player switches between them; the black-diamond store has its own (z 22,
// the store at 23).
//
// The payout pays only a collect that is due (the countdown run out) and the lounge not busy, and restarts
// the countdown in the same step: two presses, or a press while a store is up, never pay twice nor lose the
// collect. Rendering thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Node.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class Layer;
class MenuItem;
class Sprite;
}  // namespace qx
class BlackDiamondStoreLayer;
class CShadowLayer;
class CoinStoreLayer;

class VipLoungeStores : public qx::Node {
public:
    // A query of the lounge: whether something it opened is up.
    typedef bool (qx::Ref::*SEL_Query)() const;

    static constexpr int kNewMarkTag = 231316;
    static constexpr int kHighlightTag = 231319;
    static constexpr int kStoreOverlayZOrder = 16;
    static constexpr int kStoreZOrder = 17;
    static constexpr int kBlackDiamondOverlayZOrder = 22;
    static constexpr int kBlackDiamondStoreZOrder = 23;
    static constexpr int kShowerCoinZOrder = 11;
    static constexpr int kShowerCoins = 50;
    static constexpr const char* kStage = "vip_lounge";
    static constexpr const char* kCoinsSource = "vip_lounge_more_coins_button";
    static constexpr const char* kGemsSource = "vip_lounge_more_gems_button";
    static constexpr const char* kStoreButtonSource = "vip_lounge_store_button";

    // The lounge's nodes the block works on (held while it lives); any may be missing (the block then leaves
    // that part out).
    struct Nodes {
        qx::MenuItem* coinsButton = nullptr;
        qx::MenuItem* gemsButton = nullptr;
        qx::MenuItem* blackDiamondButton = nullptr;
        // Carries the "new" mark (tag kNewMarkTag) until the first press.
        qx::MenuItem* storeButton = nullptr;
        // Where the shower's coins land.
        qx::Node* balanceBackground = nullptr;
        // Where they start from: its height.
        qx::Node* collectButton = nullptr;
    };

    // Added to the lounge by this call, which also highlights the buy buttons. The lounge's steps: isBusy,
    // disableTouches (its grid's touches off, busy set) and enableTouches (the reverse). Nothing (logged)
    // without the lounge or one of the steps.
    static VipLoungeStores* createWithLounge(qx::Layer* lounge, const Nodes& nodes, SEL_Query isBusy,
                                             qx::SEL_CallFunc disableTouches, qx::SEL_CallFunc enableTouches);

    void onBuyMoreCoinsPressed(qx::Ref* sender = nullptr);
    void onBuyGemsPressed(qx::Ref* sender = nullptr);
    void onBuyBlackDiamonds(qx::Ref* sender = nullptr);
    void onBuyMoreCoins(qx::Ref* sender = nullptr);
    void onBuyGems(qx::Ref* sender = nullptr);
    // The locked-machine alert's way to the gem store.
    void openGemStore();
    void onBuyFromBtnStore(qx::Ref* sender = nullptr);
    void onBuyFromSource(const std::string& source);
    // The coin or gem store closed: a Bool object, true when it closes to switch to the other store.
    void removeStore(qx::Ref* keepOverlay);
    void onFailedToOpenStore(qx::Ref* object = nullptr);
    void dispBlackDiamondStore();
    void removeBlackDiamondStore();
    void onFailedToOpenBlackDiamondStore();
    void highlightBuyButtons();

    // The hourly collect's payout (ComponentHourlyCollect's callback). True when it paid.
    bool payHourlyCollect();
    void onCollect() { payHourlyCollect(); }
    void shootCoinsAtBalance(int count);
    // A shower coin has landed.
    void removeSprite(qx::Node* coin);

    bool isGemStoreWanted() const { return m_isGemStoreWanted; }
    CShadowLayer* getStoreOverlay() const { return m_storeOverlay; }
    CShadowLayer* getBlackDiamondStoreOverlay() const { return m_blackDiamondStoreOverlay; }
    CoinStoreLayer* getCoinStore() const { return m_coinStore; }
    BlackDiamondStoreLayer* getBlackDiamondStore() const { return m_blackDiamondStore; }

    ~VipLoungeStores() override;

private:
    VipLoungeStores() = default;
    // The lounge's nodes, held while the block lives: a later call never finds one freed.
    std::vector<qx::Node*> heldNodes() const;
    bool loungeBusy() const;
    void disableLounge();
    void enableLounge();
    void removeCoinStoreOverlay();
    void removeCoinStoreLayer();
    void takeDownBlackDiamondStore();

    qx::Layer* m_lounge = nullptr;
    Nodes m_nodes;
    qx::PicturesAhead m_coinPicture;
    SEL_Query m_isBusy = nullptr;
    qx::SEL_CallFunc m_disableTouches = nullptr;
    qx::SEL_CallFunc m_enableTouches = nullptr;
    bool m_isGemStoreWanted = false;
    CShadowLayer* m_storeOverlay = nullptr;
    CShadowLayer* m_blackDiamondStoreOverlay = nullptr;
    CoinStoreLayer* m_coinStore = nullptr;
    BlackDiamondStoreLayer* m_blackDiamondStore = nullptr;
};

#pragma once
// Video poker's game layer, as far as the offers need it: the running game (Instance) that VIP sliding tabs
// are shown over (z 5) and that keeps the tab it was given, its total bet and the world positions of its
// balance labels (where bought currency flies), its leaving flag (set by onBackHome), the button state it
// announces with "BASESTAGE_SET_BTN_STATES", and the out-of-coins popup (DynamicNoMoneyLayer::showOnScreen,
// the plain one tagged 6546441 at z 21). Nothing on it is for the player to tap yet. Game thread only.

#include "nodes/Layer.h"

class VipSlidingPromoLayer;

class VideoPokerLayer : public qx::Layer {
public:
    static constexpr int kVipSlidingPromoZOrder = 5;
    static constexpr int kNoMoneyLayerZOrder = 21;

    static VideoPokerLayer* create();
    // The game built last, while it is alive; nullptr otherwise.
    static VideoPokerLayer* Instance();

    // Keeps the tab shown over the game (a reference while the game lives), replacing one kept before.
    void registerVipSlidingPromoLayer(VipSlidingPromoLayer* layer);
    VipSlidingPromoLayer* getVipSlidingPromoLayer() const { return vipSlidingPromoLayer; }

    double getBetSum() const { return betSum; }
    void setBetSum(double bet) { betSum = bet; }
    // The balance labels' world positions (a label not set: the top left of the window, one row each).
    qx::Vec2 getGlobalLabelBalancePosition();
    qx::Vec2 getGlobalLabelGemsPosition();
    qx::Vec2 getBlackDiamondsBalanceLabelGlobalPosition();
    void setBalanceLabels(qx::Node* coins, qx::Node* gems, qx::Node* blackDiamonds);

    // The player goes back to the lobby: the leaving flag is set.
    virtual void onBackHome(qx::Ref* sender = nullptr);
    bool isLeaving() const { return leaving; }
    // The game's touches go off or on: posts "BASESTAGE_SET_BTN_STATES" with the bool "state".
    virtual void setButtonsEnabled(bool enabled);

    // A hand the balance cannot pay: the out-of-coins popup, one at a time, and "not_enough_coins".
    virtual void onNoMoreCoins();
    virtual void onNoMoneyLayerClosed();
    // The buy button: the popup goes (the game's store grows with it).
    virtual void onNoMoneyOpenStore();
    qx::Node* getNoMoneyLayer() const { return noMoneyLayer.get(); }

protected:
    VideoPokerLayer() = default;
    ~VideoPokerLayer() override;

private:
    qx::Vec2 labelPosition(qx::Node* label, int row) const;

    VipSlidingPromoLayer* vipSlidingPromoLayer = nullptr;
    double betSum = 0.0;
    bool leaving = false;
    qx::Node* balanceLabels[3] = {nullptr, nullptr, nullptr};
    qx::RefPtr<qx::Node> noMoneyLayer;
};

#pragma once
// What the promotions ask of the video poker screen (VideoPokerLayer, in casino_games/ above the stores): the
// balance labels a bought offer's currency flies to, whether it is on its way back to the lobby, its bet for
// the sliding offer's report, and taking the VIP sliding offer in. The screen implements this interface; the
// one on screen is found through PromotionsScreenHooks::get().videoPoker(). Rendering thread only.

#include "base/Types.h"

namespace qx {
class Node;
}  // namespace qx
class VipSlidingPromoLayer;

class VideoPokerScreen {
public:
    // The sliding offer's z order over the screen.
    static constexpr int kVipSlidingPromoZOrder = 5;

    // The node as the screen, when it is one; nullptr otherwise.
    static VideoPokerScreen* of(qx::Node* node);

    virtual ~VideoPokerScreen() = default;

    // The screen's own node, which the sliding offer is added to.
    virtual qx::Node* screenNode() = 0;
    virtual bool isLeaving() const = 0;
    virtual double getBetSum() const = 0;
    virtual qx::Vec2 getGlobalLabelBalancePosition() = 0;
    virtual qx::Vec2 getGlobalLabelGemsPosition() = 0;
    virtual qx::Vec2 getBlackDiamondsBalanceLabelGlobalPosition() = 0;
    // Keeps the tab shown over the game.
    virtual void registerVipSlidingPromoLayer(VipSlidingPromoLayer* layer) = 0;
};

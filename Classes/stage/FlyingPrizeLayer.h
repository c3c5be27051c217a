#pragma once
// A prize that crosses the machine during a spin (the flying diamond): it flies from its
// start point across the play area and, when the player taps it, pays its potential win once and flies
// back to the wallet. When it has left (collected or flown off) it tells the open stage, which removes it.
//
// Without a responder it pays through the open stage's wallet operations itself: a gem item with
// addToGemsAndSave; a money item with addToBalanceAndSave, or addToBlackDiamondsAndSave on a machine that
// bets black diamonds, and then into the spin's win meter (addToCurrentWin). With a responder it pays
// nothing: it hands itself to the node callback when tapped and calls the callback when it has left.
//
// A child of the stage, touch priority -258 (above the machine's controls); it swallows only a touch on
// the item. Game thread only.

#include <string>

#include "base/Selectors.h"
#include "nodes/Layer.h"

namespace qx {
class Sprite;
}  // namespace qx

class FlyingPrizeLayer : public qx::Layer {
public:
    static constexpr int kTouchPriority = -258;
    // Seconds across the play area, and back to the wallet once collected.
    static constexpr float kFlightDuration = 6.f;
    static constexpr float kCollectDuration = 0.8f;

    bool initWithResponder(qx::Ref* target, qx::SEL_CallFunc callback, qx::SEL_CallFuncN nodeCallback,
                           const qx::Vec2& startPoint, bool isGem);

    // In the item's currency. A double: a coin prize of a large total bet has more whole coins than a float.
    virtual void setPotentialWin(double win) { m_dPotentialWin = win; }
    double getPotentialWin() const { return m_dPotentialWin; }
    bool isGem() const { return m_bIsGem; }
    bool isCollected() const { return m_bCollected; }
    // The item's node (its picture, or a blank stand-in of kItemSize when the picture cannot be loaded).
    qx::Sprite* getItem() const { return m_pItem; }
    // The item's centre in world coordinates (where a tap collects it).
    qx::Vec2 getItemWorldPosition() const;

    // Pays and flies to the wallet; a second call does nothing.
    virtual void collect();

    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

protected:
    static constexpr float kItemSize = 120.f;

    virtual std::string itemImageName() const = 0;
    // "BASESTAGE_FLYING_SACK_COLLECT_EVENT" and the like.
    virtual std::string collectNotificationName() const = 0;
    // "FLYING_SACK_COLLECTED" and the like.
    virtual std::string collectedReportName() const = 0;
    // The stage's remove operation of this item.
    virtual void tellStageItHasLeft() = 0;

    void payWithoutResponder();
    void onFlownAway();
    void onLeft();

    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_pCallback = nullptr;
    qx::SEL_CallFuncN m_pNodeCallback = nullptr;
    qx::Vec2 m_startPoint;
    bool m_bIsGem = false;
    double m_dPotentialWin = 0.0;
    bool m_bCollected = false;
    bool m_bLeft = false;
    bool m_bFlightStarted = false;
    qx::Sprite* m_pItem = nullptr;
};

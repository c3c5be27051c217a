#pragma once
// A prize that crosses the machine after a spin (the flying diamond): it enters just off the right edge
// and zig-zags to the left edge, one Bezier segment of 1.25 s per 300 points, swinging up and down in turn.
// A tap on it before it leaves pays its potential win once, at the moment of the catch; then coins (or
// gems) fly from it to the balance point, and the last one's arrival ends it. Untouched, it ends when it has
// flown off, paying nothing.
//
// The opener sets the potential win before adding the layer, and places the layer at x = the left margin
// (half the window's width beyond the design width); the layer takes that margin off its own coordinates,
// so its flight spans the whole window. With a responder the layer pays nothing itself: the collected
// callback gets (no node, the prize as a qx::String "%f") at the catch, and the close callback is called
// once, 1 s after the end; the responder removes it. Without one the subclass pays the parent stage, and 1 s
// after the end (then every second, until it is gone) the layer asks its parent stage to remove it.
//
// Touches: a swallowing handler at priority 0 (below the machine's buttons) claims every touch while the
// layer's touches are on; only one inside the flying item catches it. Every timed step is an action or a
// schedule of the layer or its children, so all of them stop when the opener removes it. Game thread only.

#include <string>

#include "base/Selectors.h"
#include "nodes/Layer.h"

namespace qx {
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class FlyingPrizeLayer : public qx::Layer {
public:
    static constexpr int kTouchPriority = 0;
    // The flight's horizontal unit: each segment moves 3 steps left in kSegmentDuration.
    static constexpr float kStep = 100.f;
    static constexpr float kSegmentDuration = 1.25f;
    // How far from the top and the bottom a segment's arc reaches.
    static constexpr float kSwingMargin = 200.f;
    // The most coins a catch shoots at the balance.
    static constexpr int kMaxCoins = 20;
    // From the end to the first close call, and between the calls that ask the parent stage.
    static constexpr float kCloseInterval = 1.f;

    ~FlyingPrizeLayer() override;

    // In the item's currency. A double: a coin prize of a large total bet has more whole coins than a float.
    virtual void setPotentialWin(double win) { m_dPotentialWin = win; }
    double getPotentialWin() const { return m_dPotentialWin; }
    bool isActive() const { return m_bActive; }
    bool isGem() const { return m_bIsGem; }
    bool isCollected() const { return m_bCollected; }
    bool isEnded() const { return m_bEnded; }
    // The flying item (nullptr once the layer has ended).
    qx::Sprite* getItem() const { return m_pItem; }
    // The item's centre in world coordinates (where a tap catches it).
    qx::Vec2 getItemWorldPosition() const;
    // Where the coins fly, in the layer's coordinates.
    const qx::Vec2& getTargetPoint() const { return m_targetPoint; }
    // Segments of the flight started by the last startMoving().
    int getFlightSegments() const { return m_nFlightSegments; }
    // Close callbacks made (at most one).
    int getCloseCalls() const { return m_nCloseCalls; }

    // Starts the flight from just off the right edge; stopMoving stops it where it is (and the trail).
    virtual void startMoving();
    virtual void stopMoving();
    // Pays and animates the catch: one coin flies when not full, else the prize (whole) up to kMaxCoins.
    void collectPrize(bool full);
    void shootCoinsAtBalance(int count);
    void removeSprite(qx::Node* sprite);
    // The end: reached by the last coin after a catch (that coin given) or by the end of the flight.
    void removeLayer(qx::Node* sprite);
    void removeLayerOnDelay(float dt);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

protected:
    FlyingPrizeLayer() = default;

    // Keeps the responder, the target (a world point, less the left margin) and the kind, builds the item
    // (buildItem) and enables touches. False when the layer or the item cannot be built.
    bool initWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeCallback, qx::SEL_CallFuncND collectedCallback,
                           const qx::Vec2& balancePoint, bool isGem);

    // The subclass's item: sets m_pItem (added to the layer) and whatever travels with it.
    virtual bool buildItem() = 0;
    // Called at the start of each flight, the item in place (wings, trail).
    virtual void decorateFlight() {}
    // The catch without a responder: the parent stage is paid.
    virtual void payWithoutResponder() = 0;
    // The catch with a responder, after its collected callback: reports.
    virtual void reportToResponder(double bet, double totalBet) = 0;
    virtual void onCaught() {}
    virtual std::string coinPictureName() const = 0;
    virtual void showWinLabel() = 0;
    // The item has gone (caught or flown off): hints fade.
    virtual void onItemGone() {}
    // The parent stage's removal operation of this layer.
    virtual void askStageToRemove() = 0;

    qx::Sprite* m_pItem = nullptr;
    qx::ParticleSystemQuad* m_pTrail = nullptr;
    qx::Ref* m_pResponder = nullptr;
    qx::SEL_CallFunc m_pCloseCallback = nullptr;
    qx::SEL_CallFuncND m_pCollectedCallback = nullptr;
    qx::Vec2 m_targetPoint;
    float m_fStep = 0.f;
    bool m_bSwingUp = true;
    bool m_bCollected = false;
    double m_dPotentialWin = 0.0;
    bool m_bActive = false;
    bool m_bIsGem = false;
    bool m_bEnded = false;
    int m_nFlightSegments = 0;
    int m_nCloseCalls = 0;
};

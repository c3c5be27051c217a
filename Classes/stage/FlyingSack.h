#pragma once
// The flying sack: a winged money bag (a gem bag, or the Christmas Santa) that waves across the machine
// from right to left and pays its prize when the player touches it.
//
// The opener adds the layer over the machine (the stage at z 1000 after moving it to x = the left margin;
// the match-any machine at z 15 with its tag) and sets the prize right after creation. The flight starts in
// the factory. The touch handler (priority -128) swallows every touch while the sack's touches are on, so
// nothing below it is pressed while the sack flies; a touch on the bag catches it, once.
//
// On a catch, with a responder: the collected callback runs at once (no node, the prize as a qx::String
// "%f") and the responder pays; without one the parent stage pays (gems, black diamonds on a machine that
// bets them, else coins and the spin's surprise wins), its win meter grows, and
// "BASESTAGE_FLYING_SACK_COLLECT_EVENT" is posted (not for a gem sack). Either way "FLYING_SACK_COLLECTED" is
// reported (a gem sack in a stage reports nothing). Then coins fly to the coin target; the last one's arrival
// ends the sack. An uncaught sack ends when it has flown off. The end hands the sack back 1.0 s later: the
// responder's close callback, or the parent stage's removeFlyingSackLayer(); the opener removes it.
//
// The responder is not retained: it is the sack's parent, whose removal cancels every step still due.
// Game thread only.

#include <string>

#include "base/Selectors.h"
#include "nodes/Layer.h"

namespace qx {
class ParticleSystemQuad;
class SkeletonAnimation;
class Sprite;
}  // namespace qx

class FlyingSack : public qx::Layer {
public:
    static constexpr int kTouchPriority = -128;
    // Seconds of one hop of the flight, and its length in hop steps.
    static constexpr float kHopDuration = 1.f;
    static constexpr float kHopStep = 100.f;
    // The most coins a catch shoots at the balance.
    static constexpr int kMaxCoins = 20;
    // From the end of the flight (or the last coin) to the hand-back.
    static constexpr float kEndDelay = 1.f;

    // Autoreleased; nullptr when the layer cannot be built. The coin target is a world point; the responder
    // may be none.
    static FlyingSack* createWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeCallback,
                                           qx::SEL_CallFuncND collectedCallback, const qx::Vec2& coinTarget,
                                           bool isGem);
    // No responder, a coin sack, coins flying to the balance label's place.
    static FlyingSack* create();
    // Has the texture cache decode ahead the bag's pictures (the gem bag's too when the machine has one), and
    // the hint's while the player has not seen a sack yet.
    static void preloadPictures(bool gemBag);
    bool init() override;
    bool initWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeCallback, qx::SEL_CallFuncND collectedCallback,
                           const qx::Vec2& coinTarget, bool isGem);
    ~FlyingSack() override;

    // In the sack's currency. A double: a coin prize of a large total bet has more whole coins than a float.
    void setPotentialWin(double win) { m_dPotentialWin = win; }
    double getPotentialWin() const { return m_dPotentialWin; }
    bool isActive() const { return m_bActive; }
    bool isCollected() const { return m_bCollected; }
    bool isGem() const { return m_bIsGem; }
    bool isSantaVariant() const { return m_bIsSanta; }
    // Stops the flight where it is; the sack stays on screen and can still be caught.
    void stopMoving();

    // What a tap must hit: the bag's body or the Santa (nullptr once the sack has ended), and the centre of
    // its box in world points.
    qx::Node* getFlyingObject() const;
    qx::Vec2 getFlyingObjectWorldPosition() const;
    qx::Sprite* getHint() const { return m_pHint; }
    qx::Node* getDimmingLayer() const { return m_pDimmingLayer; }
    // In the layer's own coordinates.
    const qx::Vec2& getCoinTarget() const { return m_coinTarget; }

    void removeSceneCache() {}
    void sendPopupNotificationForDebug() {}
    void closePopupInDebug() {}

    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

protected:
    FlyingSack() = default;

    void buildFlyingObject();
    void startMoving();
    void flapWings();
    void getSackPrizeWithFullAnimation(bool full);
    void payWithoutResponder();
    void reportCollected(double bet, double totalBet);
    void showWinLabel();
    void shootCoinsAtBalance(int count);
    // The flight ran out (coin none) or the last coin arrived.
    void endOfSack(qx::Node* coin);
    void handBack();
    // The centre of the flying object in the layer's coordinates.
    qx::Vec2 flyingObjectCentre() const;

    qx::Sprite* m_pBody = nullptr;
    qx::Sprite* m_pLeftWing = nullptr;
    qx::Sprite* m_pRightWing = nullptr;
    qx::Sprite* m_pHint = nullptr;
    qx::SkeletonAnimation* m_pSanta = nullptr;
    float m_fHopStep = 0.f;
    bool m_bNextHopUp = true;
    // One reference held for the sack's whole life.
    qx::ParticleSystemQuad* m_pFlareEmitter = nullptr;
    bool m_bCollected = false;
    double m_dPotentialWin = 0.0;
    bool m_bActive = false;
    qx::Node* m_pDimmingLayer = nullptr;
    bool m_bSeenBefore = false;
    bool m_bIsGem = false;
    bool m_bIsSanta = false;
    qx::Vec2 m_coinTarget;
    qx::Ref* m_pResponder = nullptr;
    qx::SEL_CallFunc m_pCloseCallback = nullptr;
    qx::SEL_CallFuncND m_pCollectedCallback = nullptr;
    float m_fLabelScale = 1.f;
    // The end runs once, whether the flight ran out or the coins arrived.
    bool m_bEnded = false;
};

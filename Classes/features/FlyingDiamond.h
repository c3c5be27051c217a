#pragma once
// The flying diamond (or, on machines listed for it, the flying gem): a winged diamond with a sparkling trail
// that zig-zags across a machine after a spin (see FlyingPrizeLayer for the flight, the catch and the end).
// The first time a player ever sees one, a darkened backdrop and the hint "catch-the-diamond" come with it,
// until the first catch ("seenFlyingDiamond").
//
// Opened by the reel stage without a responder (BaseStage::dispFlyingDiamondLayer) and by the match-any
// machine with itself as responder. Without a responder a catch pays the parent stage: a gem diamond its gems
// (whole), and nothing more; a coin diamond the balance (with the spin's surprise wins) or, on a machine that
// bets black diamonds, whole black diamonds, then the stage's win meter, and it posts
// "BASESTAGE_FLYING_DIAMOND_COLLECT_EVENT" ({"notificationName", "symbolsCountDictionary"}) and reports
// "FLYING_DIAMOND_COLLECTED" with the stage's bets. With a responder the responder pays, and the report
// carries the responder's bets. The end goes to the stage's removeFlyingDiamondLayer() or, once, to the
// responder's close callback.

#include <string>
#include <vector>

#include "stage/FlyingPrizeLayer.h"

class FlyingDiamond : public FlyingPrizeLayer {
public:
    static constexpr const char* kCollectEvent = "BASESTAGE_FLYING_DIAMOND_COLLECT_EVENT";

    // Autoreleased; nullptr when it cannot be built. balancePoint: where the coins fly, a world point.
    // The pictures it makes sprites of as it comes, the gem's or the diamond's, for a spin to have decoded ahead.
    static std::vector<std::string> pictures(bool isGem);
    static FlyingDiamond* createWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeCallback,
                                              qx::SEL_CallFuncND collectedCallback, const qx::Vec2& balancePoint,
                                              bool isGem);
    // No responder, the stage layout point "labelBalance", a diamond.
    static FlyingDiamond* create();
    bool init() override;
    bool initWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeCallback, qx::SEL_CallFuncND collectedCallback,
                           const qx::Vec2& balancePoint, bool isGem);
    ~FlyingDiamond() override;

    void getDiamondPrizeWithFullAnimation(bool full) { collectPrize(full); }
    bool wasSeenBefore() const { return m_bSeenBefore; }
    qx::Sprite* getHint() const { return m_pHint; }
    qx::Node* getBackdrop() const { return m_pBackdrop; }
    qx::Sprite* getLeftWing() const { return m_pLeftWing; }
    qx::Sprite* getRightWing() const { return m_pRightWing; }

    void shootCoinOnDelay(qx::Ref*) {}
    void shootCoinAt(bool) {}
    void removeSceneCache() {}

protected:
    FlyingDiamond() = default;

    bool buildItem() override;
    void decorateFlight() override;
    void payWithoutResponder() override;
    void reportToResponder(double bet, double totalBet) override;
    void onCaught() override;
    std::string coinPictureName() const override;
    void showWinLabel() override;
    void onItemGone() override;
    void askStageToRemove() override;
    void report(double bet, double totalBet);

    float m_fLabelScale = 1.f;
    qx::Sprite* m_pLeftWing = nullptr;
    qx::Sprite* m_pRightWing = nullptr;
    qx::Sprite* m_pHint = nullptr;
    qx::Node* m_pBackdrop = nullptr;
    bool m_bSeenBefore = false;
};

#pragma once
// The flying diamond (or gem) of a spin: see FlyingPrizeLayer. Tapped without a responder it pays, posts
// "BASESTAGE_FLYING_DIAMOND_COLLECT_EVENT", reports "FLYING_DIAMOND_COLLECTED" and, once gone, calls the
// open stage's removeFlyingDiamondLayer().

#include "stage/FlyingPrizeLayer.h"

class FlyingDiamond : public FlyingPrizeLayer {
public:
    // Autoreleased; nullptr when it cannot be built.
    static FlyingDiamond* createWithResponder(qx::Ref* target, qx::SEL_CallFunc callback,
                                              qx::SEL_CallFuncN nodeCallback, const qx::Vec2& startPoint, bool isGem);

protected:
    std::string itemImageName() const override;
    std::string collectNotificationName() const override { return "BASESTAGE_FLYING_DIAMOND_COLLECT_EVENT"; }
    std::string collectedReportName() const override { return "FLYING_DIAMOND_COLLECTED"; }
    void tellStageItHasLeft() override;
};

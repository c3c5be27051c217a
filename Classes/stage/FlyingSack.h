#pragma once
// The flying money sack (or gem sack) of a spin: see FlyingPrizeLayer. Tapped without a responder it
// pays, posts "BASESTAGE_FLYING_SACK_COLLECT_EVENT", reports "FLYING_SACK_COLLECTED" and, once gone, calls
// the open stage's removeFlyingSackLayer().

#include "stage/FlyingPrizeLayer.h"

class FlyingSack : public FlyingPrizeLayer {
public:
    // Autoreleased; nullptr when it cannot be built.
    static FlyingSack* createWithResponder(qx::Ref* target, qx::SEL_CallFunc callback, qx::SEL_CallFuncN nodeCallback,
                                           const qx::Vec2& startPoint, bool isGem);

protected:
    std::string itemImageName() const override;
    std::string collectNotificationName() const override { return "BASESTAGE_FLYING_SACK_COLLECT_EVENT"; }
    std::string collectedReportName() const override { return "FLYING_SACK_COLLECTED"; }
    void tellStageItHasLeft() override;
};

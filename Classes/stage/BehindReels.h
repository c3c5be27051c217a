#pragma once
// The base of the overlays that stand behind the reels of a machine: the stage slides its reels off to the
// left, the overlay plays in the space they leave, and when it has ended it calls the stage back twice, in
// this order: the closed selector with no object, then the collected selector with an array
// [coin reward as a number (double), gem reward as a number (integer)]. After that it forgets the stage.
//
// The stage adds the overlay as its own child at z 0 under kStageChildTag. The overlay credits its rewards
// itself; the stage only adds the coin reward to its win meter.

#include "base/Selectors.h"
#include "base/Types.h"
#include "tools/ModalLayer.h"

namespace qx {
class Ref;
}  // namespace qx

// The spin count (g_nSpinCount) at which a behind-reels experience was last shown; not saved, 0 at start.
extern int g_nSpinsCountOnBehindReels;

class BehindReels : public ModalLayer {
public:
    // The tag the stage gives the overlay among its children.
    static constexpr int kStageChildTag = 348934857;

    // Autoreleased; nullptr when it cannot be initialised.
    static BehindReels* createWithResponder(qx::Ref* target, qx::SEL_CallFuncO closedSelector,
                                            qx::SEL_CallFuncO collectedSelector);
    // An overlay with no responder.
    bool init() override;
    virtual bool initWithResponder(qx::Ref* target, qx::SEL_CallFuncO closedSelector,
                                   qx::SEL_CallFuncO collectedSelector);
    ~BehindReels() override;

    // Works out and shoots the overlay's reward; the base has none.
    virtual void calcAndShootReward() {}

    qx::Ref* getResponderTarget() const { return m_pResponderTarget; }

protected:
    BehindReels() = default;
    // The two callbacks of the end, closed first, then collected with the rewards; the target is then
    // forgotten, so a second call does nothing.
    void notifyResponderWithRewards(double coins, int64_t gems);

    qx::Size m_sizeWindow;
    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFuncO m_pfnClosedSelector = nullptr;
    qx::SEL_CallFuncO m_pfnCollectedSelector = nullptr;
};

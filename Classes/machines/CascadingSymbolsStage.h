#pragma once
// The tumbling-reels machine: after a spin's result is built the winning symbols are to drop out and the
// symbols above fall into their places, cascade after cascade, until a grid pays nothing more.
//
// What stands so far: the class and the two notifications its neighbours observe. The factory does not open
// it yet (its machines open as the plain stage), so nothing posts these outside a test.
//  - "CASCADING_PROCESS_SPIN_END_EVENT" (no payload): the spin's result is built, before the reels stop; on
//    this stage it takes the place of "BASESTAGE_PROCESS_SPIN_END_EVENT" for the jackpot managers.
//  - "CASCADING_END_OF_SPIN_EVENT" (no payload): the last cascade of the spin has ended (onAllCascadeEnd).

#include "stage/BaseStage.h"

namespace qx {
class Scene;
}  // namespace qx

class CascadingSymbolsStage : public BaseStage {
public:
    static constexpr const char* kProcessSpinEndEvent = "CASCADING_PROCESS_SPIN_END_EVENT";
    static constexpr const char* kEndOfSpinEvent = "CASCADING_END_OF_SPIN_EVENT";

    static qx::Scene* scene();
    static CascadingSymbolsStage* create();
    ~CascadingSymbolsStage() override;

    // The base's spin, then the notification that the result is built (not for a refused spin).
    void processSpin() override;
    // The last cascade of the spin has ended.
    virtual void onAllCascadeEnd();

protected:
    CascadingSymbolsStage() = default;
};

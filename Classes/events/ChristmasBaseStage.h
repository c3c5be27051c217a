#pragma once
// The Christmas machine ("christmas"): a plain stage whose themed chest hands its bonus (29) to the
// machine's own Christmas bonus screen instead of a game. That screen, with its choice of Christmas games,
// comes with the Christmas events; until then dispChristmasBonusLayer ends the bonus as one that scored
// nothing (logged), so the machine never waits for a score that cannot come.

#include "stage/BaseStage.h"

class ChristmasBaseStage : public BaseStage {
public:
    static constexpr int kChristmasBonusKind = 29;

    static qx::Scene* scene();
    static ChristmasBaseStage* create();

    // The chest screen's hand-off of 29: removes the chest screen and opens the Christmas bonus screen.
    virtual void dispChristmasBonusLayer();

protected:
    ChristmasBaseStage() = default;
};

#pragma once
// The screens of the folders above the slot stage as the stage sets them up once they are made: each class
// implements its view (Bonus, BonusWinLayer, DoubleOrNothing, TeleportingSack, VIPLevelUp, ChristmasBaseStage),
// so the stage calls them without knowing the class. StageHooks makes them. Rendering thread only.

#include "base/Selectors.h"

namespace qx {
class Node;
class Ref;
}  // namespace qx

class BaseStage;

// A bonus game, which hands its score (an autoreleased qx::Double) to the responder when it closes.
class BonusGame {
public:
    // The node as a bonus game, when it is one; nullptr otherwise.
    static BonusGame* of(qx::Node* node);

    virtual ~BonusGame() = default;
    virtual void registerResponder(qx::Ref* target, qx::SEL_CallFuncO selector) = 0;
};

// The win screen at a bonus game's end.
class BonusWinScreen {
public:
    virtual ~BonusWinScreen() = default;
    virtual qx::Node* asNode() = 0;
    virtual void setLabel(double win) = 0;
};

// The double-or-nothing gamble.
class GambleScreen {
public:
    virtual ~GambleScreen() = default;
    virtual qx::Node* asNode() = 0;
    // The stake, once the gamble is shown.
    virtual void setInitialWin(double win) = 0;
};

// The teleporting sack: its prize range is set before it is on the stage, its jumps start once it is.
class TeleportingSackScreen {
public:
    virtual ~TeleportingSackScreen() = default;
    virtual qx::Node* asNode() = 0;
    virtual void setWinRange(double min, double max) = 0;
    virtual void startTeleporingRoutine() = 0;
};

// The VIP level-up celebration, started once it is shown.
class VipLevelUpScreen {
public:
    virtual ~VipLevelUpScreen() = default;
    virtual qx::Node* asNode() = 0;
    virtual void startUnlockExperience() = 0;
};

// The Christmas machine, which opens its own bonus choice for the chooser's Christmas chest.
class ChristmasMachine {
public:
    // The node as the Christmas machine, when it is one; nullptr otherwise.
    static ChristmasMachine* of(qx::Node* node);

    virtual ~ChristmasMachine() = default;
    virtual BaseStage* asStage() = 0;
    virtual void dispChristmasBonusLayer() = 0;
};

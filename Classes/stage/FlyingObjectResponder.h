#pragma once
// What a flying surprise reads of the owner that takes its callbacks instead of the stage: the bets its
// analytics report carries. The match-any machine is one.

class FlyingObjectResponder {
public:
    virtual ~FlyingObjectResponder() = default;
    virtual double getBet() = 0;
    virtual double getTotalBet() = 0;
};

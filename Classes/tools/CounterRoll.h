#pragma once
// How a screen's header counters roll towards the wallet, one step a frame: a thirtieth of the distance,
// the balance snapping to its target once the step is below 0.1, the counts moving at least one unit.
// The lobby's header and the VIP lounge's player panel roll this way.

#include <cstdint>

class CounterRoll {
public:
    static double nextShownBalance(double shown, double target);
    static int64_t nextShownCount(int64_t shown, int64_t target);
};

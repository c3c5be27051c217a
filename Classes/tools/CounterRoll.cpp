/*
 * Works out the next value a rolling counter shows from the shown and target values alone; the
 * caller keeps the result and passes it back in.
 */
#include "tools/CounterRoll.h"

#include "data/SmartLogger.h"

namespace {

constexpr int kRollFrames = 30;
constexpr double kBalanceSnap = 0.1;

}  // namespace

double CounterRoll::nextShownBalance(double shown, double target) {
    if (shown == target) return shown;
    const double step = (target - shown) / kRollFrames;
    const double next = shown + step;
    // From 100 to 102 the step is about 0.067, so 102 is returned at once. Without the snap the
    // shrinking steps would trail on just short of the target.
    if ((step > 0.0 && step < kBalanceSnap) || (step < 0.0 && step > -kBalanceSnap)) {
        SmartLogger::log("STOP addition");
        return target;
    }
    return next;
}

int64_t CounterRoll::nextShownCount(int64_t shown, int64_t target) {
    if (shown == target) return shown;
    int64_t step = (target - shown) / kRollFrames;
    // Integer division gives 0 for distances under 30, which would stall the count.
    if (step == 0) step = target > shown ? 1 : -1;
    return shown + step;
}

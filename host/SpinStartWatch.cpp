/*
 * Compares the game's running spin count with the last one seen, so several spins between two
 * looks are reported as one start.
 */
#include "SpinStartWatch.h"

#include "stage/BaseStage.h"

namespace host {

SpinStartWatch::SpinStartWatch() : _seen(g_nSpinCount) {}

bool SpinStartWatch::started() {
    if (g_nSpinCount == _seen) return false;
    _seen = g_nSpinCount;
    return true;
}

void SpinStartWatch::catchUp() {
    _seen = g_nSpinCount;
}

}  // namespace host

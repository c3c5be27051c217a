#pragma once
// What one spin of a slot stage keeps for itself: made new when the spin starts, all of it in one step, and
// read until the next spin starts (the scatter sounds as the reels stop, the surprise wins the win display
// adds, the free spins the flying sources still owe).
//
// A flag cleared at another moment too (the pending prizes a board roll clears, the reels' special symbols
// drawn again with each reel, the jackpot symbols a machine's info clears) is the stage's, not the spin's.
#include <vector>

namespace qx {
class Node;
}

struct SpinState {
    // Two scatters landed before the last reel: the reels after them run long and build up.
    bool scatterAnticipation = false;
    bool firstScatterSoundPlayed = false;
    int scatterReelsStopped = 0;
    bool hotMachineConsidered = false;
    double surpriseWins = 0.0;
    // Each flying source of extra free spins counts once until its spins are added.
    std::vector<qx::Node*> freeSpinSources;
};

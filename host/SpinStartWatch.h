#pragma once
// The rule of every wait on a machine that may spin by itself (the next spin of a run of free spins, auto
// spin): a spin the machine starts counts the wait's frames afresh, so a bound is each spin's, not the run's.
// The watch reads the game's count of the spins started.
//
//   SpinStartWatch spins;
//   while (!idle() && frames < kBound) {
//       runOneFrame();
//       ++frames;
//       if (spins.started()) frames = 0;
//   }

namespace host {

class SpinStartWatch {
public:
    // Begins with the spins started so far seen.
    SpinStartWatch();
    // Whether a spin started since the last look (or since the watch began); from then on it is seen.
    bool started();
    // The spins started so far seen, without a look: the player's own spin is none the machine started.
    void catchUp();

private:
    int _seen;
};

}  // namespace host

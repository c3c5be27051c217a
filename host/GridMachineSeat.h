#pragma once
// What the host's scripted player reads and taps on an open grid machine (the match-any machines and the
// diagonal machine play beside the reel stage, not on it): its spin and menu buttons, whether it waits for the
// next spin, the last spin's win and the stake.

namespace qx {
class MenuItem;
class Node;
}  // namespace qx

class DiagonalReelSquareMachine;
class MatchAnyMachine;

namespace host {

class GridMachineSeat {
public:
    // The grid machine of the running scene, or an empty seat.
    static GridMachineSeat find();

    explicit operator bool() const { return _match || _diagonal; }
    qx::Node* machine() const;
    qx::MenuItem* spinButton() const;
    qx::MenuItem* menuButton() const;
    bool spinning() const;
    // No spin runs, no popup is shown and the spin button takes a tap.
    bool waitsForTheNextSpin() const;
    // The win of the spin that ended last (in coins, or black diamonds on a black-diamond machine).
    double lastWin() const;
    double totalBet() const;
    // The match-any machine's items of a run are exploding (their animation under way).
    bool exploding() const;

private:
    MatchAnyMachine* _match = nullptr;
    DiagonalReelSquareMachine* _diagonal = nullptr;
};

}  // namespace host
